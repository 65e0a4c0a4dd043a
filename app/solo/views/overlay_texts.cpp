/*
 * Pure text and number helpers: each result depends on the arguments alone, with no state and no
 * translation lookup.
 */
#include "solo/views/overlay_texts.h"

#include <cmath>

namespace tarvex::solo
{

QString matchCompleteScoreText(
    bool decimalScoring, double totalScore, double totalDecimalScore, int shotCount)
{
    // The best possible shot is 10 here and 10.9 below, so 60 shots give "/600" or "/654.0". Each
    // branch reads its own total and ignores the other.
    if (!decimalScoring) {
        return QString::number(static_cast<qint64>(std::round(totalScore))) + QLatin1Char('/')
            + QString::number(shotCount * 10);
    }
    return QString::number(totalDecimalScore, 'f', 1) + QLatin1Char('/')
        + QString::number(shotCount * 10.9, 'f', 1);
}

QString certificateButtonLabel(int secondsLeft)
{
    // Zero and anything below it give the plain label.
    if (secondsLeft >= 1) {
        return QStringLiteral("Continue to Certificate (%1)").arg(secondsLeft);
    }
    return QStringLiteral("Continue to Certificate");
}

QString completionCountdownText(int seconds)
{
    return QStringLiteral("Results in %1 seconds").arg(seconds);
}

QString recordCountdownText(int seconds)
{
    return QStringLiteral("RECORD SHOTS IN %1").arg(seconds);
}

QString challengeSetupShotText(int virtualShotNumber, int virtualShotCount)
{
    return QStringLiteral("Shot %1 of %2").arg(virtualShotNumber).arg(virtualShotCount);
}

QString challengeSetTotalsText(double virtualTotal, double targetTotal, training::EventType event)
{
    // Used for both totals so that they read alike; outside air rifle the fraction is dropped, so
    // 75.9 reads "75".
    const auto number = [event](double value) {
        if (event == training::EventType::airRifle10m) {
            return QString::number(value, 'f', 1);
        }
        return QString::number(static_cast<qint64>(value));
    };
    return number(virtualTotal) + QStringLiteral(" / ") + number(targetTotal);
}

int catchUpShots(int virtualShots)
{
    // With 8 virtual shots, 52 are left. Nothing is clamped, so the result lies in 0 to 60 only
    // when the argument does.
    return 60 - virtualShots;
}

QString catchUpText(int shots)
{
    return QStringLiteral("%1 shots to catch up").arg(shots);
}

QString challengeStartLogLine(int shots)
{
    return QStringLiteral("Your turn! Fire %1 shots to catch up.").arg(shots);
}

} // namespace tarvex::solo
