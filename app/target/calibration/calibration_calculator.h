#pragma once

#include "target/calibration/calibration_result.h"
#include "target/calibration/doppler_adjustment.h"
#include "target/calibration_shot.h"

#include <QList>

namespace tarvex::target::calibration
{

// Turns marked calibration shots into sensor corrections and a DOPPLER proposal.
// Holds no state; every shot passed in must be marked.
class CalibrationCalculator
{
public:
    // Below this mean residual (mm) the four sensors agree and share one correction.
    static constexpr double sensorSpecificThreshold = 0.3;
    static constexpr double axisFactor = 0.707;
    static constexpr double minimumDoppler = 20.0;
    static constexpr double maximumDoppler = 120.0;
    // Below this change the target keeps its DOPPLER value.
    static constexpr double minimumDopplerChange = 0.5;

    CalibrationResult computeSensorCalibration(
        const QList<CalibrationShot>& shots, double currentDoppler) const;
    DopplerAdjustment computeDopplerCalibration(const QList<CalibrationShot>& dopplerShots,
        double centerErrorX, double centerErrorY, double currentDoppler) const;
};

} // namespace tarvex::target::calibration
