#pragma once

#include "platform/json.h"
#include "target/calibration/calibration_result.h"

#include <QList>
#include <QString>

namespace tarvex::target::calibration
{

// The settings objects that carry a result to the target, in the order the target takes them:
// the eight sensor values, then DOPPLER only when the change is worth sending.
QList<Json> calibrationCommands(const CalibrationResult& result);

// The confirmation shown once the commands are out.
QString calibrationAppliedMessage(const CalibrationResult& result);

} // namespace tarvex::target::calibration
