/*
 * Splits the shots into a sensor group and a Doppler group and turns the gap between reported and
 * marked positions into corrections. The error of the CENTER shot is taken as the bias all sensors
 * share; what the other sensor shots show beyond it decides whether each sensor gets a correction
 * of its own on top. The same centre error then goes to computeDopplerCalibration(), which
 * compares reported with marked radii.
 */
#include "target/calibration/calibration_calculator.h"

#include <algorithm>
#include <cmath>

namespace tarvex::target::calibration
{

namespace
{

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, so mirrored errors give mirrored corrections.
int roundAway(double value)
{
    return static_cast<int>(std::lround(value));
}

// What is left of a sensor shot's error once the centre's error is taken off.
struct SensorResidual {
    QString point;
    double rx = 0.0;
    double ry = 0.0;
    double length() const { return std::hypot(rx, ry); }
};

// The correction of one sensor for an error (dx, dy) in the wizard frame; the target's
// sensors sit on the diagonals and its y grows upward.
std::pair<int, int> diagonalCorrection(double dx, double dy)
{
    // For an error of (3, 1), p is 2.121 and q is -0.707, so the pair is -1.414 and 2.828, rounded
    // to -1 and 3.
    const double p = CalibrationCalculator::axisFactor * dx;
    const double q = CalibrationCalculator::axisFactor * (-dy);
    return { roundAway(-(p + q)), roundAway(p - q) };
}

} // namespace

CalibrationResult CalibrationCalculator::computeSensorCalibration(
    const QList<CalibrationShot>& shots, double currentDoppler) const
{
    QList<CalibrationShot> sensorShots;
    QList<CalibrationShot> dopplerShots;
    for (const CalibrationShot& shot : shots) {
        (shot.type == CalibrationShotType::sensorOffset ? sensorShots : dopplerShots).append(shot);
    }

    // Without a CENTER shot the shared bias stays zero, and the whole error of the other shots
    // counts as residual.
    double a = 0.0;
    double b = 0.0;
    const auto center = std::find_if(sensorShots.cbegin(), sensorShots.cend(),
        [](const CalibrationShot& shot) { return shot.point == QLatin1String("CENTER"); });
    if (center != sensorShots.cend()) {
        a = center->errorX();
        b = center->errorY();
    }

    CalibrationResult result;
    // Tenths of a millimetre, with y turned to grow upward: a centre error of (1.24, -0.5) gives
    // calX 12 and calY 5.
    result.calX = roundAway(10.0 * a);
    result.calY = roundAway(10.0 * (-b));

    QList<SensorResidual> residuals;
    for (const CalibrationShot& shot : sensorShots) {
        if (shot.point != QLatin1String("CENTER")) {
            // With a centre error of (1.0, 0.0), a NORTH error of (1.5, 0.4) leaves (0.5, 0.4), a
            // length of about 0.64 mm.
            residuals.append({ shot.point, shot.errorX() - a, shot.errorY() - b });
        }
    }
    double residualSum = 0.0;
    for (const SensorResidual& residual : residuals) {
        residualSum += residual.length();
    }
    // With no residuals the mean is set to zero instead of dividing by zero, which leads to the
    // global branch.
    const double meanResidual = residuals.isEmpty() ? 0.0 : residualSum / residuals.size();
    result.sensorSpecific = meanResidual >= sensorSpecificThreshold;

    // Each sensor starts from the shared correction; the sensor-specific branch below adds to
    // these values, so they must be set first.
    const auto [gX, gY] = diagonalCorrection(a, b);
    result.northX = result.eastX = result.southX = result.westX = gX;
    result.northY = result.eastY = result.southY = result.westY = gY;

    if (!result.sensorSpecific) {
        result.sensorMessage = QStringLiteral("Global bias detected (%1mm residual). All sensors are "
                                              "consistent  -  global correction applied to all sensors.")
                                   .arg(meanResidual, 0, 'f', 2);
    } else {
        // This branch needs a mean above zero, hence at least one residual, so the pointer is set
        // by the time the message reads it.
        const SensorResidual* largest = nullptr;
        for (const SensorResidual& residual : residuals) {
            // The residual part is rounded apart from the shared part, so the sum can differ from
            // rounding once: 1.4 and 1.4 give 1 + 1 = 2, not 3.
            const auto [dx, dy] = diagonalCorrection(residual.rx, residual.ry);
            int* xValue = nullptr;
            int* yValue = nullptr;
            if (residual.point == QLatin1String("NORTH")) {
                xValue = &result.northX;
                yValue = &result.northY;
            } else if (residual.point == QLatin1String("EAST")) {
                xValue = &result.eastX;
                yValue = &result.eastY;
            } else if (residual.point == QLatin1String("SOUTH")) {
                xValue = &result.southX;
                yValue = &result.southY;
            } else if (residual.point == QLatin1String("WEST")) {
                xValue = &result.westX;
                yValue = &result.westY;
            }
            if (xValue != nullptr) {
                *xValue += dx;
                *yValue += dy;
            }
            if (largest == nullptr || residual.length() > largest->length()) {
                largest = &residual;
            }
        }
        result.sensorMessage
            = QStringLiteral("%1 sensor offset detected (%2mm). Per-sensor corrections will be applied.")
                  .arg(largest->point)
                  .arg(largest->length(), 0, 'f', 1);
    }

    double errorSum = 0.0;
    for (const CalibrationShot& shot : sensorShots) {
        errorSum += shot.errorMm();
    }
    result.meanError = sensorShots.isEmpty() ? 0.0 : errorSum / sensorShots.size();

    result.currentDoppler = currentDoppler;
    // All four shots must be there and marked, since computeDopplerCalibration() reads their marks
    // without testing them.
    const bool dopplerComplete = dopplerShots.size() == 4
        && std::all_of(dopplerShots.cbegin(), dopplerShots.cend(),
            [](const CalibrationShot& shot) { return shot.isMarked(); });
    if (dopplerComplete) {
        const DopplerAdjustment adjustment = computeDopplerCalibration(dopplerShots, a, b, currentDoppler);
        result.dopplerCalibrated = true;
        result.newDoppler = adjustment.newDoppler;
        result.dopplerDelta = adjustment.delta;
        result.dopplerMessage = adjustment.message;
    } else {
        // The value in force is carried over, and dopplerCalibrated stays false, so
        // calibrationCommands() sends no DOPPLER.
        result.newDoppler = currentDoppler;
    }
    return result;
}

DopplerAdjustment CalibrationCalculator::computeDopplerCalibration(const QList<CalibrationShot>& dopplerShots,
    double centerErrorX, double centerErrorY, double currentDoppler) const
{
    double radialSum = 0.0;
    double trueSum = 0.0;
    for (const CalibrationShot& shot : dopplerShots) {
        const double trueRadius = std::hypot(*shot.markedX, *shot.markedY);
        // The centre's error carries a reported position onto the real hole (error = marked -
        // reported), so it is added: a biased but round target then reads round. Taking it off
        // would count the bias twice.
        const double reportedRadius = std::hypot(shot.x + centerErrorX, shot.y + centerErrorY);
        radialSum += reportedRadius - trueRadius;
        trueSum += trueRadius;
    }
    // At least one, so that an empty list gives zero means and no adjustment instead of a division
    // by zero.
    const auto count = static_cast<double>(std::max<qsizetype>(dopplerShots.size(), 1));
    const double meanRadial = radialSum / count;
    const double meanTrue = trueSum / count;
    // The radial error is scaled by the square of the radius in units of 100 mm: 0.5 mm at a mean
    // radius of 55 mm gives 0.5 / 0.3025, about 1.65. A radius of 10 mm or less gives no
    // adjustment, because the small divisor would blow up a tiny error a hundredfold or more.
    const double adjustment = meanTrue > 10.0 ? meanRadial / std::pow(meanTrue / 100.0, 2) : 0.0;

    DopplerAdjustment result;
    result.meanRadialError = meanRadial;
    result.newDoppler = std::clamp(currentDoppler + adjustment, minimumDoppler, maximumDoppler);
    // Taken after the clamp, so it is the change that really results: 118 with an adjustment of 5
    // ends at 120, a delta of 2.
    result.delta = result.newDoppler - currentDoppler;
    // A smaller change still stands in newDoppler and delta; only the message says that none is
    // needed.
    if (std::abs(result.delta) >= minimumDopplerChange) {
        result.message = result.delta > 0
            ? QStringLiteral("Shots reading too far out by %1mm avg. Increasing DOPPLER by %2.")
                  .arg(std::abs(meanRadial), 0, 'f', 1)
                  .arg(result.delta, 0, 'f', 1)
            : QStringLiteral("Shots reading too close in by %1mm avg. Decreasing DOPPLER by %2.")
                  .arg(std::abs(meanRadial), 0, 'f', 1)
                  .arg(std::abs(result.delta), 0, 'f', 1);
    } else {
        result.message = QStringLiteral("Doppler is well-calibrated. No adjustment needed.");
    }
    return result;
}

} // namespace tarvex::target::calibration
