#pragma once

#include "modes/academy/ui/module_page_frame.h"
#include "modes/challenges/catch_me/catch_me_progress.h"
#include "players/player.h"

#include <optional>

namespace tarvex::academy
{

// The Zirav Ov module page: the current stage, streak and win rate, the four level cards with their
// targets and the averages they ask for, and the match start.
class CatchMePage : public ModulePageFrame
{
    Q_OBJECT

public:
    explicit CatchMePage(players::Player player, QWidget* parent = nullptr);

    const std::optional<modes::CatchMeProgress>& progress() const { return m_progress; }

private:
    void load();
    void build();
    void start();

    players::Player m_player;
    std::optional<modes::CatchMeProgress> m_progress;
};

} // namespace tarvex::academy
