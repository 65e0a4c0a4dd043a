#pragma once

#include "modes/academy/module_page_texts.h"
#include "modes/academy/ui/module_page_frame.h"
#include "modes/challenges/spread_trainer/tx_spread_session.h"
#include "players/player.h"

#include <memory>
#include <optional>

namespace tarvex::modes
{
class TXSpreadService;
} // namespace tarvex::modes

namespace tarvex::academy
{

// The DI Vedevu module page: the statistics once a match was played, the four-stage ladder with its
// spread limits, personal best and Olympic Grouper progress, and the match start.
class TxSpreadPage : public ModulePageFrame
{
    Q_OBJECT

public:
    // Without a service (no database) the page shows that its progress could not be loaded.
    TxSpreadPage(players::Player player, std::shared_ptr<modes::TXSpreadService> service,
        ModulePageClock clock = systemModulePageClock(), QWidget* parent = nullptr);

    const std::optional<modes::TXSpreadProgress>& progress() const { return m_progress; }

private:
    void load();
    void build();
    void start();

    players::Player m_player;
    std::shared_ptr<modes::TXSpreadService> m_service;
    ModulePageClock m_clock;
    std::optional<modes::TXSpreadProgress> m_progress;
};

} // namespace tarvex::academy
