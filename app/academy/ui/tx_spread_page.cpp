/*
 * Shows a player's spread training: introduction, statistics when there are any, and a card for
 * each stage. Construction starts an asynchronous load; its result either goes to the error view
 * or is stored in m_progress, from which build() lays out the page. The cards also depend on the
 * clock handed to the constructor. Tapping a card leads to start(), which opens the shooting
 * screen.
 */
#include "academy/ui/tx_spread_page.h"

#include "academy/module_page_loads.h"
#include "academy/module_stage_cards.h"
#include "academy/ui/module_stage_card_view.h"
#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"
#include "players/player_timing_preset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tarvex::academy
{

namespace
{

// The object name makes the label reachable through findChild or a stylesheet selector; captions
// that need neither pass an empty one.
QLabel* spreadLabel(const QString& text, const QString& name, QWidget* parent, const QString& style = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

} // namespace

TxSpreadPage::TxSpreadPage(players::Player player, ModulePageClock clock, QWidget* parent)
    : ModulePageFrame(QStringLiteral("DI Vedevu"), QStringLiteral("txSpreadPage"), parent)
    , m_player(std::move(player))
    , m_clock(std::move(clock))
{
    // Must come last: load() reads m_player at once, and build() later calls m_clock, so both have
    // to be in place.
    load();
}

void TxSpreadPage::load()
{
    showLoading();
    // The coroutine gets a guarded pointer plus its own copies of the id and event, so nothing it
    // needs before the await completes depends on the page still existing.
    auto run = [](QPointer<TxSpreadPage> self, QString playerId, training::EventType event) -> QCoro::Task<> {
        const SpreadPageLoad load
            = co_await loadSpreadPageData(modes::desktopTxSpreadService(), playerId, event);
        // Checked before the error as well as the success path, since both call methods on the
        // page.
        if (!self) {
            co_return;
        }
        // Returns before m_progress is assigned, so build() never runs on a failed load.
        if (load.error) {
            self->showError(*load.error);
            co_return;
        }
        self->m_progress = load.progress;
        self->build();
    };
    run(QPointer<TxSpreadPage>(this), m_player.id, players::primaryEventType(m_player));
}

void TxSpreadPage::build()
{
    const training::EventType event = players::primaryEventType(m_player);
    QVBoxLayout* content = beginContent();
    QWidget* host = content->parentWidget();
    content->addWidget(spreadLabel(QStringLiteral("\u2316 DI Vedevu  PRO"),
        QStringLiteral("academyModuleHeader"), host, QStringLiteral("font-size: 20px; font-weight: bold;")));
    content->addWidget(spreadLabel(
        QStringLiteral("Precision Consistency Development"), QStringLiteral("academyModuleTagline"), host));
    content->addWidget(
        spreadLabel(QStringLiteral("Train shot-to-shot consistency on a blank target with no "
                                   "scoring rings. Keep your cumulative group spread below the "
                                   "threshold across all 60 shots. Any shot that breaks the "
                                   "threshold ends the match immediately."),
            QStringLiteral("academyModuleIntro"), host));
    // An empty result leaves out the whole block, heading included, so no row of blank figures
    // appears.
    if (const std::optional<SpreadStatistics> statistics = spreadStatistics(m_progress)) {
        content->addWidget(spreadLabel(QStringLiteral("\U0001F3C6 Statistics"),
            QStringLiteral("academySpreadStatistics"), host, QStringLiteral("font-weight: bold;")));
        auto* columns = new QHBoxLayout;
        // The loop pairs each figure with its caption: "12" matches gives a column with 12 in bold
        // above Total Matches. Only the figure carries an object name.
        for (const auto& [value, label, name] :
            { std::tuple { statistics->matches, QStringLiteral("Total Matches"),
                  QStringLiteral("academySpreadMatches") },
                std::tuple { statistics->wins, QStringLiteral("Wins"), QStringLiteral("academySpreadWins") },
                std::tuple { statistics->winRate, QStringLiteral("Win Rate"),
                    QStringLiteral("academySpreadWinRate") } }) {
            auto* column = new QVBoxLayout;
            column->addWidget(
                spreadLabel(value, name, host, QStringLiteral("font-size: 18px; font-weight: bold;")));
            column->addWidget(spreadLabel(label, {}, host));
            columns->addLayout(column);
        }
        content->addLayout(columns);
    }
    content->addWidget(spreadLabel(QStringLiteral("Select Your Training Level"),
        QStringLiteral("academyStagesTitle"), host, QStringLiteral("font-weight: bold;")));
    content->addWidget(spreadLabel(
        QStringLiteral("Choose a training stage to begin. Complete each level to unlock the next."), {},
        host));
    // The clock is read at every build and not stored as a time, so the cards reflect the moment
    // they are made. It is called without a test, so the constructor must be given a callable one.
    for (const ModuleStageCard& card : spreadStageCards(m_progress, event, m_clock())) {
        auto* view = new ModuleStageCardView(card, host);
        connect(view, &ModuleStageCardView::tapped, this, &TxSpreadPage::start);
        content->addWidget(view);
    }
    content->addStretch();
    revealContent();
}

// Takes no argument, so the tapped card has no influence here: the preset follows from the player,
// the fixed match mode and the primary event.
void TxSpreadPage::start()
{
    openShootingScreen(players::timingPresetForPlayer(training::MatchMode::txSpread, m_player)
                           .resolved(players::primaryEventType(m_player), 60));
}

} // namespace tarvex::academy
