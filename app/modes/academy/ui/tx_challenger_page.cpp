/*
 * Loads one player's progress and certificates and turns them into a page: a header, a strip of
 * certificate cards if there are any, and the ladder of training stages. Loading starts in the
 * constructor and again when the page is returned to; each result is kept in members, from which
 * the whole content is built anew. The strip and card members refer to the latest content only and
 * are fitted again on every resize. A tapped card opens its certificate, a tapped stage starts a
 * match.
 */
#include "modes/academy/ui/tx_challenger_page.h"

#include "modes/academy/certificate_texts.h"
#include "modes/academy/module_page_loads.h"
#include "modes/academy/module_stage_cards.h"
#include "modes/academy/ui/academy_certificate_screen.h"
#include "modes/academy/ui/academy_label.h"
#include "modes/academy/ui/certificate_card.h"
#include "modes/challenges/challenge_stage_colour.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "players/player_timing_preset.h"
#include "shell/ui/navigator.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::academy
{

TxChallengerPage::TxChallengerPage(players::Player player, std::shared_ptr<modes::TXTrainerService> service,
    ModulePageClock clock, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : ModulePageFrame(QStringLiteral("VE Divodavodo"), QStringLiteral("txChallengerPage"), parent)
    , m_player(std::move(player))
    , m_service(std::move(service))
    , m_actions(std::move(actions))
    , m_clock(std::move(clock))
{
    // A match played on top of this page can change the progress or add a certificate, so coming
    // back loads everything again.
    setReloadOnReturn([this] { load(); });
    load();
}

void TxChallengerPage::load()
{
    // The service goes in as a plain pointer, kept alive by the member. With a null one the page
    // ends in its error text and build() is not reached. The members are set before build(), which
    // reads them.
    applyLoad(loadChallengerPageData(m_service.get(), m_player.id, players::primaryEventType(m_player)),
        [this](const ChallengerPageLoad& load) {
            m_progress = load.progress;
            m_certificates = load.certificates;
            build();
        });
}

void TxChallengerPage::resizeEvent(QResizeEvent* event)
{
    // The frame handles the event first. A resize can arrive before the first load is done; there
    // is no strip then, and the next call returns at once.
    ModulePageFrame::resizeEvent(event);
    sizeAchievements();
}

void TxChallengerPage::sizeAchievements()
{
    // Null until a build has made a strip, and afterwards too when the player has no certificates.
    if (!m_strip) {
        return;
    }
    // A fifth of the view high and a third of it wide per card, within their bounds; built before
    // the page has its final size, they follow it from then on.
    const int cardWidth = std::clamp(qRound(width() * 0.35), 240, 400);
    for (const CertificateCard& each : std::as_const(m_cards)) {
        if (!each.card || !each.title) {
            continue;
        }
        each.card->setFixedWidth(cardWidth);
        // Measured in the font the title is drawn in (its style sheet's), at most two lines: a
        // longer title ends in an ellipsis.
        each.title->ensurePolished();
        const QFontMetrics metrics(each.title->font());
        // The room is two lines of the card's width less its side margins of 10 each, minus three
        // average characters for what word wrapping leaves unused. With a card of 350 and
        // characters of 7 that is 660 - 21 = 639 pixels. The cut starts from the full title each
        // time, so a wider card gets its words back.
        each.title->setText(metrics.elidedText(
            each.fullTitle, Qt::ElideRight, 2 * (cardWidth - 20) - 3 * metrics.averageCharWidth()));
        each.title->setMaximumHeight(2 * metrics.lineSpacing() + 2);
        // Taken last, as the layout's height depends on the title just set.
        each.card->setMinimumHeight(each.card->layout()->sizeHint().height());
    }
    // A height of 900 gives 180; 600 would give 120 and is raised to 140, and 1500 would give 300
    // and is cut to 280.
    m_strip->setFixedHeight(std::clamp(qRound(height() * 0.2), 140, 280));
}

void TxChallengerPage::build()
{
    const training::EventType event = players::primaryEventType(m_player);
    // The previous build's widgets are forgotten before new content begins, so a resize during the
    // rebuild finds no strip to work on.
    m_strip = nullptr;
    m_cards.clear();
    QVBoxLayout* content = beginContent();
    QWidget* host = content->parentWidget();
    addHeader(content, shell::KitIcon::psychology, QStringLiteral("VE Divodavodo  PRO"),
        QStringLiteral("Performance Development Training System"),
        QStringLiteral(
            "Elevate your shooting performance through progressive skill mastery. Each level builds "
            "upon the previous, developing consistency, precision, and competitive confidence."));

    if (!m_certificates.isEmpty()) {
        auto* heading = new QHBoxLayout;
        heading->addWidget(pageLabel(QStringLiteral("Your Achievements"),
            QStringLiteral("academyAchievementsTitle"), host, QStringLiteral("font-weight: bold;")));
        heading->addStretch();
        const qsizetype n = m_certificates.size();
        QLabel* count = pageLabel(QStringLiteral("%1 %2").arg(n).arg(n == 1 ? QStringLiteral("Certificate")
                                                                            : QStringLiteral("Certificates")),
            QStringLiteral("academyAchievementsCount"), host);
        count->setWordWrap(false);
        heading->addLayout(academySignedLine(shell::KitIcon::trophy, amber(), count));
        content->addLayout(heading);
        auto* strip = new QScrollArea(host);
        strip->setObjectName(QStringLiteral("academyAchievementsStrip"));
        // The row takes the height of the viewport and there is no vertical scroll bar, so
        // whatever does not fit into the strip's height cannot be scrolled to.
        strip->setWidgetResizable(true);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        // A fixed locale keeps dates in the form "Apr 1, 2026" whatever language the system uses.
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        for (const modes::TXTrainerCertificate& certificate : m_certificates) {
            auto* card = new QPushButton(row);
            card->setObjectName(QStringLiteral("academyCertificateRow"));
            // The stage's numeric value is the index of its colour, 0 for beginner and 3 for
            // champion, so the order of the enum matters here.
            const QColor colour = modes::challengeStageColour(static_cast<std::size_t>(certificate.stage));
            // The card draws on a face of its own: the style's orange button face would swallow the
            // stage colours and the date.
            card->setStyleSheet(
                QStringLiteral("QPushButton { text-align: left; background: #161B22; border: 1px solid %1; "
                               "border-radius: 10px; padding: 0; }"
                               "QPushButton:hover { background: #1C2330; }"
                               "QPushButton:pressed { background: #21262D; }")
                    .arg(colour.name()));
            auto* lines = new QVBoxLayout(card);
            lines->setContentsMargins(10, 6, 10, 6);
            lines->setSpacing(2);
            const QString tinted = QStringLiteral("color: %1; font-weight: bold;").arg(colour.name());
            // Adds one text line to the card. The label lets the mouse through, so a tap on the
            // text counts as a tap on the button under it.
            const auto line = [&](const QString& text, const QString& name, const QString& style) {
                QLabel* label = pageLabel(text, name, card, style);
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
                lines->addWidget(label);
                return label;
            };
            // The type icon leads the stage name on one line, so the card keeps its date inside the
            // strip's lowest height.
            auto* top = new QHBoxLayout;
            top->setSpacing(6);
            lines->addLayout(top);
            for (QLabel* label :
                { academySignLabel(certificateSign(certificateIcon(certificate.certificateType)), colour, 22,
                      card, QStringLiteral("academyCertificateIcon")),
                    pageLabel(certificateStageName(certificate.stage).toUpper(),
                        QStringLiteral("academyCertificateStage"), card, tinted) }) {
                label->setWordWrap(false);
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
                top->addWidget(label);
            }
            top->addStretch();
            line(certificateTypeLabel(certificate.certificateType), QStringLiteral("academyCertificateType"),
                QStringLiteral("color: #F0F6FC;"));
            // Left empty here: sizeAchievements() writes the shortened title from the full one
            // kept in m_cards.
            QLabel* title = line({}, QStringLiteral("academyCertificateTitle"),
                QStringLiteral("color: #F0F6FC; font-weight: bold;"));
            title->setWordWrap(true);
            m_cards.append(CertificateCard { card, title, certificateTitle(certificate) });
            line(english.toString(certificate.achievementDate.date(), QStringLiteral("MMM d, yyyy"))
                    + QStringLiteral("  \u203A"),
                QStringLiteral("academyCertificateDate"), QStringLiteral("color: #C9D1D9;"));
            // The certificate is captured by value, because a reload replaces the list the loop is
            // walking through.
            connect(card, &QPushButton::clicked, this, [this, certificate] {
                if (shell::Navigator* navigator = shell::Navigator::of(this)) {
                    openAcademyCertificate(*navigator, certificate, m_actions);
                }
            });
            rowLayout->addWidget(card);
        }
        rowLayout->addStretch();
        strip->setWidget(row);
        // Set once all cards are in place, and sized at once, since a reload need not be followed
        // by a resize.
        m_strip = strip;
        sizeAchievements();
        content->addWidget(strip);
    }

    // The clock is read at each build, so ages are counted from the latest load. All stages share
    // one callback, which is not told which card was tapped.
    addLadder(content, QStringLiteral("Select Your Training Level"),
        QStringLiteral("Choose a training stage to begin. Complete each level to unlock the next."),
        challengerStageCards(m_progress, event, m_clock()), [this] { start(); });
    content->addStretch();
    revealContent();
}

// Takes the player's timing preset for this match mode and settles it for the same primary event
// that load() and build() use, so the match and the page concern the same event.
void TxChallengerPage::start()
{
    // The match runs at the record's current stage whichever unlocked card was tapped.
    openShootingScreen(players::timingPresetForPlayer(training::MatchMode::txAcademy, m_player)
                           .resolved(players::primaryEventType(m_player), 60));
}

} // namespace tarvex::academy

#include "moc_tx_challenger_page.cpp"
