/*
 * Holds the fixed order and aim points of the calibration shots and joins a reported position to
 * the plan entry of its number. The five sensor points come before the four Doppler ones, so a run
 * without Doppler ends after the fifth entry.
 */
#include "target/calibration/calibration_shot_plan.h"

#include <array>

namespace tarvex::target::calibration
{

namespace
{

const std::array<CalibrationPlanEntry, 9>& planTable()
{
    using enum CalibrationShotType;
    // Built on the first call and kept until the program ends, so spans and references to it stay
    // valid. Here y grows downward: the top-left point is (-30, -30).
    static const std::array<CalibrationPlanEntry, 9> table { {
        { QStringLiteral("NORTH"), QStringLiteral("Top-Left"), sensorOffset, -30, -30 },
        { QStringLiteral("EAST"), QStringLiteral("Top-Right"), sensorOffset, 30, -30 },
        { QStringLiteral("SOUTH"), QStringLiteral("Bottom-Right"), sensorOffset, 30, 30 },
        { QStringLiteral("WEST"), QStringLiteral("Bottom-Left"), sensorOffset, -30, 30 },
        { QStringLiteral("CENTER"), QStringLiteral("Center"), sensorOffset, 0, 0 },
        { QStringLiteral("D_NORTH"), QStringLiteral("Top (White)"), doppler, 0, -55 },
        { QStringLiteral("D_EAST"), QStringLiteral("Right (White)"), doppler, 55, 0 },
        { QStringLiteral("D_SOUTH"), QStringLiteral("Bottom (White)"), doppler, 0, 55 },
        { QStringLiteral("D_WEST"), QStringLiteral("Left (White)"), doppler, -55, 0 },
    } };
    return table;
}

} // namespace

std::span<const CalibrationPlanEntry> calibrationShotPlan()
{
    return planTable();
}

int plannedShotCount(bool includeDoppler)
{
    return includeDoppler ? 9 : 5;
}

CalibrationShot plannedShot(int number, double x, double y)
{
    // Numbers run from 1 to 9; at() throws for any other instead of reading outside the table.
    const CalibrationPlanEntry& entry = planTable().at(static_cast<std::size_t>(number - 1));
    CalibrationShot shot;
    shot.number = number;
    shot.point = entry.point;
    shot.label = entry.label;
    shot.type = entry.type;
    shot.x = x;
    shot.y = y;
    return shot;
}

} // namespace tarvex::target::calibration
