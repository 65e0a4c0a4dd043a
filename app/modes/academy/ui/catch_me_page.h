#pragma once

#include "modes/academy/ui/module_page_frame.h"
#include "modes/challenges/catch_me/catch_me_progress.h"
#include "players/player.h"

#include <memory>
#include <optional>

namespace tarvex::modes
{
class CatchMeService;
} // namespace tarvex::modes

namespace tarvex::academy
{

// The Zirav Ov module page: the current stage, streak and win rate, the four level cards with their
// targets and the averages they ask for, and the match start.
class CatchMePage : public ModulePageFrame
{
    Q_OBJECT

public:
    // Without a service (no database) the page shows that its progress could not be loaded.
    CatchMePage(
        players::Player player, std::shared_ptr<modes::CatchMeService> service, QWidget* parent = nullptr);

    const std::optional<modes::CatchMeProgress>& progress() const { return m_progress; }

private:
    void load();
    void build();
    void start();

    players::Player m_player;
    std::shared_ptr<modes::CatchMeService> m_service;
    std::optional<modes::CatchMeProgress> m_progress;
};

} // namespace tarvex::academy
