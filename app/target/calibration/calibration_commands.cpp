/*
 * Turns a finished calculation into JSON objects of one setting each, which CalibrationCapture
 * sends one after another, and words the confirmation.
 */
#include "target/calibration/calibration_commands.h"

#include "target/calibration/calibration_calculator.h"

#include <cmath>
#include <utility>

namespace tarvex::target::calibration
{

QList<Json> calibrationCommands(const CalibrationResult& result)
{
    const std::pair<const char*, int> sensorValues[] = {
        { "NORTH_X", result.northX },
        { "NORTH_Y", result.northY },
        { "EAST_X", result.eastX },
        { "EAST_Y", result.eastY },
        { "SOUTH_X", result.southX },
        { "SOUTH_Y", result.southY },
        { "WEST_X", result.westX },
        { "WEST_Y", result.westY },
    };
    QList<Json> commands;
    // Zero values are sent too, so a sensor that needs no correction still has its setting
    // written.
    for (const auto& [key, value] : sensorValues) {
        commands.append(Json { { key, value } });
    }
    // The threshold is tested on the unrounded change and includes 0.5 itself. The value sent is
    // rounded to one decimal, so 61.23 goes out as 61.2.
    if (result.dopplerCalibrated
        && std::abs(result.dopplerDelta) >= CalibrationCalculator::minimumDopplerChange) {
        // A double keeps its decimal point on the wire ({"DOPPLER":60.0}).
        commands.append(Json { { "DOPPLER", std::round(result.newDoppler * 10.0) / 10.0 } });
    }
    return commands;
}

QString calibrationAppliedMessage(const CalibrationResult& result)
{
    return result.dopplerCalibrated ? QStringLiteral("Sensor and Doppler calibration applied")
                                    : QStringLiteral("Sensor calibration applied");
}

} // namespace tarvex::target::calibration
