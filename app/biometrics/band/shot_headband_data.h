#pragma once

#include "training/shot.h"

#include <optional>

namespace tarvex::biometrics
{

// The shot with its headband data set: the focus level and blink flag when
// either is there, none at all otherwise.
training::Shot attachShotBiometrics(training::Shot shot, bool blink, std::optional<double> focusLevel);

} // namespace tarvex::biometrics
