#pragma once

#include "target/calibration_shot.h"

#include <QString>

#include <span>

namespace tarvex::target::calibration
{

// One entry of the fixed order in which calibration shots are asked for.
struct CalibrationPlanEntry {
    QString point;
    QString label;
    CalibrationShotType type = CalibrationShotType::sensorOffset;
    // Where the shooter aims, millimetres from the centre, y downward; only drawn.
    double aimX = 0.0;
    double aimY = 0.0;
};

// The n-th shot of every calibration is the n-th entry: five sensor shots, then four Doppler shots.
std::span<const CalibrationPlanEntry> calibrationShotPlan();

int plannedShotCount(bool includeDoppler);

// The captured shot for plan position `number` (1-based) at the reported position.
CalibrationShot plannedShot(int number, double x, double y);

} // namespace tarvex::target::calibration
