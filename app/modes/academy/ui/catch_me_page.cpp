/*
 * Loads one player's challenge record and builds the page from it. The constructor and the return
 * to the page both go through load(), whose callback stores the record and then calls build().
 * With a record, build() adds the header, three figures and the level cards; a tap on a card leads
 * to start(), which opens the shooting screen with the player's timing.
 */
#include "modes/academy/ui/catch_me_page.h"

#include "modes/academy/module_page_loads.h"
#include "modes/academy/module_stage_cards.h"
#include "modes/challenges/catch_me/catch_me_service.h"
#include "modes/challenges/challenge_stage_colour.h"
#include "players/player_timing_preset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::academy
{

CatchMePage::CatchMePage(
    players::Player player, std::shared_ptr<modes::CatchMeService> service, QWidget* parent)
    : ModulePageFrame(QStringLiteral("Zirav Ov"), QStringLiteral("catchMePage"), parent)
    , m_player(std::move(player))
    , m_service(std::move(service))
{
    setReloadOnReturn([this] { load(); });
    load();
}

void CatchMePage::load()
{
    // The loader gets a plain pointer that is null when the page was given no service. The record
    // is replaced before build() runs, because build() reads only m_progress and would otherwise
    // show the previous figures.
    applyLoad(loadCatchMeProgress(m_service.get(), m_player.id, players::primaryEventType(m_player)),
        [this](const CatchMePageLoad& load) {
            m_progress = load.progress;
            build();
        });
}

void CatchMePage::build()
{
    const training::EventType event = players::primaryEventType(m_player);
    QVBoxLayout* content = beginContent();
    QWidget* host = content->parentWidget();
    // Without a record the page's own header, figures and level cards are left out, so no match
    // can be started from here.
    if (m_progress) {
        const CatchMeHeader header = catchMeHeader(*m_progress, event);
        addHeader(content, shell::KitIcon::lightning, QStringLiteral("Zirav Ov If You Can  PRO"), {},
            QStringLiteral("The app fires virtual deficit shots at match start, creating a deficit you must "
                           "overcome. Complete 60 shots and beat the target score to advance."));
        auto* boxes = new QHBoxLayout;
        // The record's stage position picks this colour, while the streak and the win rate keep
        // fixed ones.
        const QString stageColour
            = modes::challengeStageColour(static_cast<std::size_t>(header.stagePosition)).name();
        // The braced list needs one tuple type for its three entries, so each value, label, object
        // name and colour goes in as a QString.
        for (const auto& [value, label, name, colour] :
            { std::tuple {
                  header.stage, QStringLiteral("Stage"), QStringLiteral("academyCatchMeStage"), stageColour },
                std::tuple { header.streak, QStringLiteral("Streak"), QStringLiteral("academyCatchMeStreak"),
                    QStringLiteral("#F5A623") },
                std::tuple { header.winRate, QStringLiteral("Win Rate"),
                    QStringLiteral("academyCatchMeWinRate"), QStringLiteral("#22D3EE") } }) {
            auto* column = new QVBoxLayout;
            column->addWidget(pageLabel(value, name, host,
                QStringLiteral("font-weight: bold; font-size: 18px; color: %1;").arg(colour)));
            column->addWidget(pageLabel(label, {}, host));
            boxes->addLayout(column);
        }
        content->addLayout(boxes);
        content->addWidget(pageLabel(header.scoringNote, QStringLiteral("academyCatchMeScoring"), host));
        addLadder(content, QStringLiteral("Select Level"), std::nullopt, catchMeLevelCards(m_progress, event),
            [this] { start(); });
    }
    content->addStretch();
    // Both paths through build() end here, the one without a record too.
    revealContent();
}

// The preset is resolved for the same primary event that load() and build() use, so the match fits
// the figures and targets on the page. Changing the event in one of the three places would break
// that match.
void CatchMePage::start()
{
    // Zirav Ov runs at the record's current stage whichever unlocked card was tapped.
    openShootingScreen(players::timingPresetForPlayer(training::MatchMode::catchMe, m_player)
                           .resolved(players::primaryEventType(m_player)));
}

} // namespace tarvex::academy

#include "moc_catch_me_page.cpp"
