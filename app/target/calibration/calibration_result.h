#pragma once

#include <QString>

namespace tarvex::target::calibration
{

// The outcome of one calculation. The per-sensor values are whole millimetres and
// CAL_X/CAL_Y tenths of a millimetre, both with y growing upward as the target reports.
struct CalibrationResult {
    int calX = 0;
    int calY = 0;
    int northX = 0;
    int northY = 0;
    int eastX = 0;
    int eastY = 0;
    int southX = 0;
    int southY = 0;
    int westX = 0;
    int westY = 0;
    bool sensorSpecific = false;
    double meanError = 0.0;
    QString sensorMessage;
    bool dopplerCalibrated = false;
    double currentDoppler = 0.0;
    double newDoppler = 0.0;
    double dopplerDelta = 0.0;
    QString dopplerMessage;

    int largestSensorValue() const;
    bool largeCorrection() const { return largestSensorValue() > 2; }
    bool correctionTooLarge() const { return largestSensorValue() > 5; }
    bool largeDopplerCorrection() const;
    bool dopplerCorrectionTooLarge() const;
    QString toString() const;

    bool operator==(const CalibrationResult& other) const = default;
};

} // namespace tarvex::target::calibration
