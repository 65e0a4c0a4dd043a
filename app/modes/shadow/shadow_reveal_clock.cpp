/*
 * Times the medalist's reveals from two triggers, a timer after a user shot and the appearance of
 * LOAD.
 */
#include "modes/shadow/shadow_reveal_clock.h"

namespace tarvex::shadow
{

ShadowRevealClock::ShadowRevealClock(modes::ModeTimerSource& timers, std::function<void()> reveal)
    : m_timers(timers)
    , m_reveal(std::move(reveal))
{
}

void ShadowRevealClock::afterShot(const ShadowFinalsShotOutcome& outcome)
{
    // The fifth shot of a stage starts no timer, and neither does any shot from the third stage
    // on.
    if ((outcome.stageIndex == 0 || outcome.stageIndex == 1) && outcome.shotInStage < 5) {
        m_timer = m_timers.after(std::chrono::seconds(1), [this] {
            // Dropping the timer inside its own call would end the call.
            std::unique_ptr<modes::ModeTimer> fired = std::move(m_timer);
            m_reveal();
            (void)fired;
        });
    }
}

void ShadowRevealClock::onFinalsState(const modes::SoloFinalsState& state)
{
    const bool open = (state.phase == modes::SoloFinalsPhase::firstStage
                          || state.phase == modes::SoloFinalsPhase::secondStage)
        && state.loadShown;
    // Only the change from closed to open reveals a shot; further state changes while LOAD stays
    // shown do not.
    if (open && !m_loadEdge) {
        m_reveal();
    }
    m_loadEdge = open;
}

void ShadowRevealClock::cancel()
{
    m_timer.reset();
}

} // namespace tarvex::shadow
