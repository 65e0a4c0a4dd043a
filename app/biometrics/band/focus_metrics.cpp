/*
 * Formats focus results as one-line texts. Band shares, high-focus seconds and the duration are
 * not printed, so equal texts do not prove equal values.
 */
#include "biometrics/band/focus_metrics.h"

namespace tarvex::biometrics
{

namespace
{

QString oneDecimalText(double value)
{
    // QString::number ignores the user's locale, so the decimal separator stays a point.
    return QString::number(value, 'f', 1);
}

} // namespace

QString FocusMetrics::toString() const
{
    return QStringLiteral("FocusMetrics(focus: ") + oneDecimalText(focus) + QStringLiteral("%, distraction: ")
        + oneDecimalText(distraction) + QStringLiteral("%)");
}

QString FocusSessionMetrics::toString() const
{
    return QStringLiteral("FocusSessionMetrics(avg: ") + oneDecimalText(avg) + QStringLiteral("%, high: ")
        + oneDecimalText(high) + QStringLiteral("%, low: ") + oneDecimalText(low) + QStringLiteral("%, stability: ")
        + oneDecimalText(stability) + QStringLiteral("%, blinks: ") + QString::number(blinks) + QLatin1Char(')');
}

} // namespace tarvex::biometrics
