/*
 * Measures a result's corrections against fixed limits and renders the result as short text.
 */
#include "target/calibration/calibration_result.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvex::target::calibration
{

int CalibrationResult::largestSensorValue() const
{
    // Signs are dropped, so -6 counts as 6 and is over both sensor limits. calX and calY take no
    // part.
    return std::max({ std::abs(northX), std::abs(northY), std::abs(eastX), std::abs(eastY),
        std::abs(southX), std::abs(southY), std::abs(westX), std::abs(westY) });
}

bool CalibrationResult::largeDopplerCorrection() const
{
    // The limit itself is still within bounds: a change of 10.0 is not large, one of -10.1 is.
    return std::abs(dopplerDelta) > 10.0;
}

bool CalibrationResult::dopplerCorrectionTooLarge() const
{
    return std::abs(dopplerDelta) > 25.0;
}

QString CalibrationResult::toString() const
{
    QString text = QStringLiteral("CalibrationResult(sensorSpecific=%1, meanError=%2mm")
                       .arg(sensorSpecific ? QStringLiteral("true") : QStringLiteral("false"))
                       .arg(meanError, 0, 'f', 2);
    if (dopplerCalibrated) {
        text += QStringLiteral(", doppler=%1->%2")
                    .arg(currentDoppler, 0, 'f', 1)
                    .arg(newDoppler, 0, 'f', 1);
    }
    return text + QLatin1Char(')');
}

} // namespace tarvex::target::calibration
