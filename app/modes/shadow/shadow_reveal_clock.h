#pragma once

#include "modes/mode_timers.h"
#include "modes/shadow/shadow_finals.h"
#include "modes/solo_finals.h"

#include <functional>
#include <memory>

namespace tarvex::shadow
{

// When the medalist's next shot shows, the same in both hosts: one second after the user's shots
// 1-4 and 6-9 (a newer shot replaces the pending reveal), and on every rising LOAD of the final's
// first and second stage.
class ShadowRevealClock
{
public:
    ShadowRevealClock(modes::ModeTimerSource& timers, std::function<void()> reveal);

    // After a counted user shot.
    void afterShot(const ShadowFinalsShotOutcome& outcome);
    // On every change of the final's state.
    void onFinalsState(const modes::SoloFinalsState& state);
    void cancel();
    void clearLoadEdge() { m_loadEdge = false; }

private:
    modes::ModeTimerSource& m_timers;
    std::function<void()> m_reveal;
    std::unique_ptr<modes::ModeTimer> m_timer;
    bool m_loadEdge = false;
};

} // namespace tarvex::shadow
