#include "solo/screen/training_aid_state.h"

namespace tarvex::solo
{

void TrainingAidState::setFollowThrough(bool on)
{
    followThrough = on;
    if (on) {
        rhythm = false;
        staminaMode = StaminaMode::off;
    }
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
