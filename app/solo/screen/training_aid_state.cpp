/*
 * Switches the training aids so that turning one on through its setter turns the other two off,
 * while each with-variant runs the matching setter on a copy and so follows the same rule.
 */
#include "solo/screen/training_aid_state.h"

namespace tarvex::solo
{

void TrainingAidState::setFollowThrough(bool on)
{
    followThrough = on;
    // With the rhythm running, setFollowThrough(false) leaves it on and setFollowThrough(true)
    // ends it.
    if (on) {
        rhythm = false;
        staminaMode = StaminaMode::off;
    }
}

void TrainingAidState::setRhythm(bool on)
{
    rhythm = on;
    if (on) {
        followThrough = false;
        staminaMode = StaminaMode::off;
    }
}

TrainingAidState TrainingAidState::withFollowThrough(bool on) const
{
    TrainingAidState copy = *this;
    copy.setFollowThrough(on);
    return copy;
}

TrainingAidState TrainingAidState::withRhythm(bool on) const
{
    TrainingAidState copy = *this;
    copy.setRhythm(on);
    return copy;
}

TrainingAidState TrainingAidState::withStaminaMode(StaminaMode mode) const
{
    TrainingAidState copy = *this;
    copy.setStaminaMode(mode);
    return copy;
}

void TrainingAidState::setStaminaMode(StaminaMode mode)
{
    staminaMode = mode;
    if (mode != StaminaMode::off) {
        followThrough = false;
        rhythm = false;
    }
}

} // namespace tarvex::solo
