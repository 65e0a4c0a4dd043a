/*
 * Lists an athlete's sessions as rows and opens a bottom sheet for the one pressed. The list is
 * built once in the constructor from the sessions handed in and is not fetched again.
 * openSession() reads the notes, shows the sheet and acts on its answer: a string list carries a
 * new note to store, a plain string asks for the full report. Since it waits several times, it
 * works on copies of the services and the session, and tests a QPointer before it touches the
 * screen again.
 */
#include "accounts/clubs/ui/coach_athlete_sessions_screen.h"

#include "accounts/clubs/coach_notes_service.h"
#include "accounts/clubs/ui/club_title.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/ui/profile_session_history.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "training/match_mode_titles.h"
#include "training/session_repository.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

// The sheet's answer for the full report. It is sent as a plain string while a note travels in a
// string list, so a note whose text is "review" is still stored as a note.
const QString kReview = QStringLiteral("review");

QString sessionTimeLine(const training::Session& session)
{
    return session.startTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// The score is rounded to one decimal: 97.34 is shown as "97.3" and 98 as "98.0".
QString CoachAthleteSessionsScreen::sessionLabel(const training::Session& session)
{
    return training::matchModeTitle(session.matchType) + QStringLiteral(" — ")
        + QString::number(session.totalScore, 'f', 1);
}

CoachAthleteSessionsScreen::CoachAthleteSessionsScreen(ClubScreenServices services, players::Player athlete,
    QList<training::Session> sessions, QString coachProfileId, QWidget* parent)
    : QWidget(parent)
    , m_athlete(std::move(athlete))
    , m_sessions(std::move(sessions))
    , m_coachProfileId(std::move(coachProfileId))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("coachAthleteSessions"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("←"), this);
    back->setObjectName(QStringLiteral("coachSessionsBack"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, [this] {
        // The navigator is looked up at the click, not in the constructor, where the screen may
        // not yet be placed inside one.
        if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    bar->addWidget(back);
    auto* title = new QLabel(m_athlete.name, this);
    title->setObjectName(QStringLiteral("coachSessionsTitle"));
    styleClubTitle(title);
    bar->addWidget(title, 1);
    layout->addLayout(bar);
    // With no sessions the constructor ends here: a centred text takes the room and no scroll area
    // is made.
    if (m_sessions.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No sessions yet."), this);
        none->setObjectName(QStringLiteral("coachSessionsNone"));
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none, 1);
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(16, 16, 16, 16);
    column->setAlignment(Qt::AlignTop);
    for (const training::Session& session : std::as_const(m_sessions)) {
        auto* row = new QPushButton(sessionLabel(session) + QLatin1Char('\n') + sessionTimeLine(session), list);
        row->setObjectName(QStringLiteral("coachSession_") + session.id);
        // Room on the right for the chevron that says the row opens something.
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 36px 8px 8px;"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 0, 8, 0);
        rowLayout->addStretch();
        auto* chevron = new QLabel(row);
        chevron->setObjectName(QStringLiteral("coachSessionChevron"));
        // Lets presses on the chevron through to the row button beneath it; otherwise the label
        // would be the widget under the pointer there.
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        chevron->setPixmap(
            shell::kitIcon(shell::KitIcon::chevronRight, row->palette().buttonText().color(), 20)
                .pixmap(20, 20));
        rowLayout->addWidget(chevron);
        // Each row holds its own copy of the session, which openSession() in turn takes by value,
        // so the data lasts through its waits.
        connect(row, &QPushButton::clicked, this, [this, session] { openSession(session); });
        column->addWidget(row);
    }
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
}

QCoro::Task<> CoachAthleteSessionsScreen::openSession(training::Session session)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<CoachAthleteSessionsScreen> self(this);
    // Held in a local so that the service outlives the waits below, even if the screen does not.
    auto notes = held.notes();
    try {
        // The notes are read before the sheet is built, because the builder cannot wait. A failure
        // here goes to the catch below and no sheet opens.
        const QList<CoachSessionNote> written = co_await notes->notesForSession(session.id);
        if (!self) {
            co_return;
        }
        const QString label = sessionLabel(session);
        const QString timeLine = sessionTimeLine(session);
        // Captures finished texts and the notes by value and not the screen, so the sheet's
        // content does not depend on the screen's members.
        shell::ModalBuilder sheet = [label, timeLine, written](shell::ModalOverlay* overlay) -> QWidget* {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("coachNoteSheet"));
            auto* layout = new QVBoxLayout(content);
            layout->setContentsMargins(16, 16, 16, 16);
            auto* heading = new QLabel(label, content);
            styleClubTitle(heading, QFont::DemiBold);
            layout->addWidget(heading);
            layout->addWidget(new QLabel(timeLine, content));
            layout->addSpacing(12);
            // Without earlier notes the heading and the list are left out, and the field follows
            // the time line directly.
            if (!written.isEmpty()) {
                layout->addWidget(new QLabel(QStringLiteral("Coach notes"), content));
                QStringList lines;
                for (const CoachSessionNote& note : written) {
                    lines << QStringLiteral("• ") + note.note;
                }
                auto* shown = new QLabel(lines.join(QLatin1Char('\n')), content);
                shown->setObjectName(QStringLiteral("coachNoteLines"));
                shown->setWordWrap(true);
                layout->addWidget(shown);
                layout->addSpacing(8);
            }
            auto* field = new QLineEdit(content);
            field->setObjectName(QStringLiteral("coachNoteField"));
            field->setPlaceholderText(QStringLiteral("Add a note for this session"));
            layout->addWidget(field);
            layout->addSpacing(12);
            auto* buttons = new QHBoxLayout;
            auto* save = new QPushButton(QStringLiteral("SAVE NOTE"), content);
            save->setObjectName(QStringLiteral("coachNoteSave"));
            auto* review = new QPushButton(QStringLiteral("FULL REVIEW"), content);
            review->setObjectName(QStringLiteral("coachNoteReview"));
            buttons->addWidget(save);
            buttons->addSpacing(12);
            buttons->addWidget(review);
            buttons->addStretch();
            layout->addLayout(buttons);
            QObject::connect(save, &QPushButton::clicked, overlay, [overlay, field] {
                const QString text = field->text().trimmed();
                // A blank note leaves the sheet open, so an answer that is a list holds a text
                // that is not empty.
                if (!text.isEmpty()) {
                    overlay->close(QStringList { text });
                }
            });
            QObject::connect(review, &QPushButton::clicked, overlay, [overlay] { overlay->close(kReview); });
            return content;
        };
        const std::optional<QVariant> answer = co_await shell::showThemedBottomSheet(this, std::move(sheet));
        // Covers a sheet dismissed without an answer and a screen destroyed while it was up;
        // m_athlete must not be read in the second case.
        if (!self || !answer) {
            co_return;
        }
        // The type of the answer, not its text, tells saving from reviewing. After saving, the
        // sheet stays closed; the new note shows when the session is opened again, since the notes
        // are read on each opening.
        if (answer->userType() == QMetaType::QStringList) {
            co_await notes->addNote(m_athlete.id, m_coachProfileId, answer->toStringList().value(0), session.id);
            co_return;
        }
        // Reads the session afresh by its id for the report instead of using the row's copy; if
        // the repository no longer has it, nothing opens.
        const std::optional<training::Session> stored = co_await held.sessions()->getSession(session.id);
        if (self && stored) {
            // An unset playerViews gives null reports instead of the exception that calling an
            // empty std::function throws. The local shared pointer keeps the pages alive during
            // the call that takes the raw pointer.
            const std::shared_ptr<const players::ui::MatchReportPages> reports
                = held.playerViews ? held.playerViews().reports : nullptr;
            players::openSessionReport(self, reports.get(), *stored, m_athlete);
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[CoachWorkspace] session notes failed: ") + errorText(e));
    }
}

} // namespace tarvex::clubs

#include "moc_coach_athlete_sessions_screen.cpp"
