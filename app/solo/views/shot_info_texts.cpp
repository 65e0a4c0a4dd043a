/*
 * Formats the shot panel's readouts as pure functions of their arguments. Apart from shownY and
 * the limit test they return finished text, and the clock text takes its hour from shotClockLabel.
 * shotPositionText prints y as given, so the caller turns the sign with shownY first, while
 * shotClockText needs the stored y.
 */
#include "solo/views/shot_info_texts.h"

#include "solo/views/shot_clock.h"

namespace tarvex::solo
{

double shownY(double storedY)
{
    // 0 - y, not -y: a shot on the centre line reads 0, not -0.
    return 0.0 - storedY;
}

QString shotPositionText(double x, double y)
{
    return QStringLiteral("x=") + QString::number(x, 'f', 0) + QStringLiteral(", y=")
        + QString::number(y, 'f', 0);
}

QString shotDecimalDetailText(double decimalScore, bool innerTen)
{
    return QStringLiteral("(") + QString::number(decimalScore, 'f', 1)
        + (innerTen ? QStringLiteral("*") : QString()) + QStringLiteral(")");
}

QString shotCountBadgeText(int fired, int total)
{
    return QStringLiteral("Shot %1/%2").arg(fired).arg(total);
}

QString spreadReadoutText(double groupSizeMm, std::optional<double> limitMm)
{
    const QString limit = limitMm ? QString::number(*limitMm, 'f', 0) : QStringLiteral(" - ");
    return QString::number(groupSizeMm, 'f', 1) + QStringLiteral(" / ") + limit + QStringLiteral("mm");
}

bool spreadExceedsLimit(double groupSizeMm, std::optional<double> limitMm)
{
    // Only a group strictly wider is over: 15.0 against 15 is not. The unrounded size is compared,
    // so 15.04 reads as 15.0 and still counts as over.
    return limitMm && groupSizeMm > *limitMm;
}

QString shotClockText(double x, double y, bool compact)
{
    return shotClockLabel(x, y) + (compact ? QStringLiteral("o'clock") : QStringLiteral("o"));
}

QString shotTimeText(double seconds)
{
    return QString::number(seconds, 'f', 1) + QStringLiteral("s");
}

QString minScoreCaption(const QString& minimumText)
{
    return QStringLiteral("Min \u2265") + minimumText;
}

} // namespace tarvex::solo
