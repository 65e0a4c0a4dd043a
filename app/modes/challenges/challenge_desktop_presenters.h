#pragma once

#include "modes/challenges/catch_me/catch_me_screen_flow.h"
#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"

namespace tarvex::modes
{

// How the desktop challenge runs are told and how long their steps wait. The application owns one:
// the modes' screens fill it when they are installed, and the solo screen's challenge steps, made
// from the registered engines, take what it holds when a run's screen opens.
struct ChallengeDesktopPresenters {
    CatchMeScreenPresenter catchMe;
    TxChallengeScreenPresenter txChallenges;
    TxChallengeScreenTimings txTimings;
};

} // namespace tarvex::modes
