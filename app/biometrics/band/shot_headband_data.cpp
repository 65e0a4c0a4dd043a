/*
 * Writes the band's focus level and blink flag onto a copy of the shot, so values the shot carried
 * before never survive.
 */
#include "biometrics/band/shot_headband_data.h"

namespace tarvex::biometrics
{

training::Shot attachShotBiometrics(training::Shot shot, bool blink, std::optional<double> focusLevel)
{
    if (focusLevel || blink) {
        shot.focusLevel = focusLevel;
        shot.eyeBlinkDetected = blink;
    } else {
        shot.focusLevel.reset();
        shot.eyeBlinkDetected = false;
    }
    return shot;
}

} // namespace tarvex::biometrics
