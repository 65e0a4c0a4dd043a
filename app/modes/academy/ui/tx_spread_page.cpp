/*
 * Shows a player's spread ladder and opens the shooting screen from it. The first load comes from
 * the constructor and later ones from the reload hook; both hand their result to a callback that
 * stores the progress and then builds the content from it. Loading, ladder and match start all
 * take the player's primary event, and must go on doing so, or the page would show one event and
 * start another.
 */
#include "modes/academy/ui/tx_spread_page.h"

#include "modes/academy/module_page_loads.h"
#include "modes/academy/module_stage_cards.h"
#include "modes/academy/ui/academy_label.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "players/player_timing_preset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::academy
{

TxSpreadPage::TxSpreadPage(players::Player player, std::shared_ptr<modes::TXSpreadService> service,
    ModulePageClock clock, QWidget* parent)
    : ModulePageFrame(QStringLiteral("DI Vedevu"), QStringLiteral("txSpreadPage"), parent)
    , m_player(std::move(player))
    , m_service(std::move(service))
    , m_clock(std::move(clock))
{
    setReloadOnReturn([this] { load(); });
    load();
}

// The service pointer may be null and is passed on as it is. The callback sets m_progress before
// build(), which reads it for both the statistics and the ladder.
void TxSpreadPage::load()
{
    applyLoad(loadSpreadPageData(m_service.get(), m_player.id, players::primaryEventType(m_player)),
        [this](const SpreadPageLoad& load) {
            m_progress = load.progress;
            build();
        });
}

void TxSpreadPage::build()
{
    // The labels below get host as their parent because they are made before their layouts are
    // attached to the page.
    const training::EventType event = players::primaryEventType(m_player);
    QVBoxLayout* content = beginContent();
    QWidget* host = content->parentWidget();
    addHeader(content, shell::KitIcon::targetCross, QStringLiteral("DI Vedevu  PRO"),
        QStringLiteral("Precision Consistency Development"),
        QStringLiteral(
            "Train shot-to-shot consistency on a blank target with no scoring rings. Keep your "
            "cumulative group spread below the threshold across all 60 shots. Any shot that breaks "
            "the threshold ends the match immediately."));
    // An empty result leaves out the heading and the figures together.
    if (const std::optional<SpreadStatistics> statistics = spreadStatistics(m_progress)) {
        content->addLayout(academySignedLine(shell::KitIcon::trophy, amber(),
            pageLabel(QStringLiteral("Statistics"), QStringLiteral("academySpreadStatistics"), host,
                QStringLiteral("font-weight: bold;"))));
        auto* columns = new QHBoxLayout;
        // A braced list needs a single element type, so the three statistics have to share one
        // type for this loop to compile.
        for (const auto& [value, label, name] :
            { std::tuple { statistics->matches, QStringLiteral("Total Matches"),
                  QStringLiteral("academySpreadMatches") },
                std::tuple { statistics->wins, QStringLiteral("Wins"), QStringLiteral("academySpreadWins") },
                std::tuple { statistics->winRate, QStringLiteral("Win Rate"),
                    QStringLiteral("academySpreadWinRate") } }) {
            auto* column = new QVBoxLayout;
            column->addWidget(
                pageLabel(value, name, host, QStringLiteral("font-size: 18px; font-weight: bold;")));
            column->addWidget(pageLabel(label, {}, host));
            columns->addLayout(column);
        }
        content->addLayout(columns);
    }
    // The clock is read on every build, so a reload computes the stage cards for the current
    // moment.
    addLadder(content, QStringLiteral("Select Your Training Level"),
        QStringLiteral("Choose a training stage to begin. Complete each level to unlock the next."),
        spreadStageCards(m_progress, event, m_clock()), [this] { start(); });
    content->addStretch();
    revealContent();
}

// The 60 agrees with the 60 shots that the page's header text names.
void TxSpreadPage::start()
{
    openShootingScreen(players::timingPresetForPlayer(training::MatchMode::txSpread, m_player)
                           .resolved(players::primaryEventType(m_player), 60));
}

} // namespace tarvex::academy

#include "moc_tx_spread_page.cpp"
