/*
 * Sorts a player's sessions into lists by mode and shows them as clickable cards that lead to
 * their match reports. The grouped map is the input of the widget, which builds its whole content
 * once in the constructor and keeps only the section titles. Each card carries its own copy of the
 * session and player, so a click needs neither the map nor the caller's objects. The click ends in
 * openSessionReport, which also serves a second report generation with its own rule for decimal
 * scores.
 */
#include "players/ui/profile_session_history.h"

#include "players/ui/match_report_slot.h"
#include "players/ui/player_profile_texts.h"
#include "players/ui/profile_services.h"
#include "shell/readable_ink.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "training/event_rules.h"
#include "training/stored_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::players
{

SessionsByMode groupSessionsByMode(QList<training::Session> sessions)
{
    SessionsByMode grouped;
    for (training::Session& session : sessions) {
        // The key is worked out before append takes over the session's content, since std::move by
        // itself moves nothing. The list is created on the first session of its mode, so the map
        // never holds an empty one.
        grouped[training::toStoredName(session.matchType)].append(std::move(session));
    }
    for (QList<training::Session>& list : grouped) {
        // Sessions starting at 09:00, 11:00 and 10:00 end up as 11:00, 10:00, 09:00. The stable
        // sort leaves sessions with the same start time in the order they came in.
        std::stable_sort(list.begin(), list.end(),
            [](const training::Session& a, const training::Session& b) { return a.startTime > b.startTime; });
    }
    return grouped;
}

ProfileSessionHistory::ProfileSessionHistory(const SessionsByMode& sessions, const Player& player,
    std::shared_ptr<const ui::MatchReportPages> reports, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profileSessionHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* headingRow = new QHBoxLayout;
    addProfileCardHeading(headingRow, shell::KitIcon::history, QStringLiteral("Recent Sessions"),
        QStringLiteral("recentSessionsHeading"), QStringLiteral("recentSessionsSign"), this);
    column->addLayout(headingRow);
    // This tests the map as handed in, before sessions without shots are left out below.
    if (sessions.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No sessions found"), this);
        none->setObjectName(QStringLiteral("noSessions"));
        none->setStyleSheet(QStringLiteral("color: #6B7280;"));
        column->addWidget(none);
        return;
    }
    QPointer<ProfileSessionHistory> self(this);
    // Walking the modes gives the sections their declared order, where the map itself would give
    // the alphabetical order of the stored names. A mode that isn't in the map yields an empty
    // list.
    for (training::MatchMode mode : training::allValues<training::MatchMode>()) {
        QList<training::Session> shown;
        for (const training::Session& session : sessions.value(training::toStoredName(mode))) {
            if (sessionHasShots(session)) {
                shown << session;
            }
        }
        // A mode with nothing to show gets no section and no entry in the titles, which keeps the
        // title list equal to the sections on screen.
        if (shown.isEmpty()) {
            continue;
        }
        const QString title = sessionSectionTitle(mode);
        m_sections << title;
        auto* section = new QLabel(title, this);
        section->setObjectName(QStringLiteral("sessionSection_") + title);
        section->setStyleSheet(QStringLiteral("font-weight: 700; color: #6B7280; margin-top: 8px;"));
        column->addWidget(section);
        for (const training::Session& session : shown) {
            auto* card = new QPushButton(this);
            card->setObjectName(QStringLiteral("sessionCard_") + session.id);
            card->setCursor(Qt::PointingHandCursor);
            card->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid #E5E7EB; "
                                               "border-radius: 10px; text-align: left; }"));
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(12, 8, 12, 8);
            // This one flag picks the face, the ink and the sign, so the three can't disagree.
            // Every status other than complete gets the timer.
            const bool complete = session.status == training::kSessionComplete;
            // The kit's painted tick or timer, in an ink that reads on the badge's face: the fonts
            // drew the picture characters as colour pictures or empty boxes.
            const QColor face = complete ? QColor(0xDC, 0xFC, 0xE7) : QColor(0xFF, 0xED, 0xD5);
            const QColor ink
                = shell::readableInkOn(complete ? QColor(0x2E, 0x7D, 0x32) : QColor(0xEA, 0x58, 0x0C), face);
            auto* badge = new QLabel(card);
            badge->setObjectName(QStringLiteral("sessionBadge"));
            badge->setProperty("complete", complete);
            badge->setProperty("ink", ink);
            // The 32 pixel square with a corner radius of 16 becomes a circle, and the 18 pixel
            // sign centred in it leaves 7 pixels on each side.
            badge->setFixedSize(32, 32);
            badge->setAlignment(Qt::AlignCenter);
            badge->setPixmap(
                shell::kitIcon(complete ? shell::KitIcon::check : shell::KitIcon::timer, ink,
                    ProfileSessionHistory::kBadgeSignSize)
                    .pixmap(ProfileSessionHistory::kBadgeSignSize, ProfileSessionHistory::kBadgeSignSize));
            badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(face.name()));
            row->addWidget(badge);
            auto* texts = new QVBoxLayout;
            auto* score = new QLabel(QStringLiteral("Score: ") + sessionScoreText(session), card);
            score->setObjectName(QStringLiteral("sessionScore"));
            score->setStyleSheet(QStringLiteral("font-weight: 700;"));
            texts->addWidget(score);
            auto* start = new QLabel(sessionStartText(session.startTime), card);
            start->setObjectName(QStringLiteral("sessionStart"));
            start->setStyleSheet(QStringLiteral("color: #6B7280;"));
            texts->addWidget(start);
            row->addLayout(texts, 1);
            // The labels cover most of the button, so they let mouse events through and a click on
            // the text counts as a click on the card. The loop has to come after the last label
            // was added, as it only finds those that exist by then.
            for (QLabel* label : card->findChildren<QLabel*>()) {
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            // A QPushButton takes its size hint from its own text and icon and not from a layout
            // inside it, so without this minimum the card would be too low for its two lines of
            // text.
            card->setMinimumHeight(row->sizeHint().height());
            column->addWidget(card);
            // Session and player are captured by value because the loop's list is gone once the
            // constructor returns. The shared pointer keeps the report pages alive as long as the
            // card can be clicked.
            connect(card, &QPushButton::clicked, this, [self, reports, session, player] {
                if (self) {
                    openSessionReport(self, reports.get(), session, player);
                }
            });
        }
    }
}

// Does nothing when no navigator is found for the widget.
void openSessionReport(QWidget* from, const ui::MatchReportPages* reports, const training::Session& session,
    const Player& player, int generation)
{
    shell::Navigator* navigator = shell::Navigator::of(from);
    if (navigator == nullptr) {
        return;
    }
    players::ui::MatchReportRequest request = players::ui::matchReportRequestFor(generation, session, player);
    const training::MatchMode mode = session.matchType;
    // From the second generation on, finals read in decimals for every target, and air rifle does
    // in the other modes except the 40-shot match. So an air rifle final is decimal, an air rifle
    // 40-shot match is not, and a 40-shot match on another target is not either.
    if (generation >= 2) {
        request.decimalScoring = mode == training::MatchMode::finals
            || (request.targetType == training::TargetType::airRifle && mode != training::MatchMode::match40);
    } else {
        // An air rifle match reads in decimals, as its own documents and the newer report give it
        // (the 40-shot match aside, as there); the whole-number average contradicted them.
        request.decimalScoring
            = training::usesDecimalScoring(*request.eventType, mode, false, mode != training::MatchMode::match40);
    }
    // The scoring flag has to be settled by now, as the request goes out with this call.
    players::ui::openMatchReport(*navigator, reports, request);
}

} // namespace tarvex::players

#include "moc_profile_session_history.cpp"
