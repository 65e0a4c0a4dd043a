#include "shell/shared_formatters.h"

namespace tarvex::shell
{

QString formatDurationHms(std::chrono::microseconds duration)
{
    const qint64 micros = duration.count();
    const qint64 hours = micros / 3'600'000'000LL;
    const qint64 totalMinutes = micros / 60'000'000LL;
    const qint64 minutes = totalMinutes - 60 * hours;
    const qint64 seconds = micros / 1'000'000LL - 60 * totalMinutes;
    return QStringLiteral("%1h %2m %3s").arg(hours).arg(minutes).arg(seconds);
}

QString formatScoreLabel(int score, bool decimalOnly, double decimalScore)
{
    const QString decimal = QString::number(decimalScore, 'f', 1);
    if (decimalOnly) {
        return decimal;
    }
    return QString::number(score) + QStringLiteral(" (") + decimal + QLatin1Char(')');
}

QString formatCountOfTotal(int total, int count)
{
    if (total >= 999) {
        return QString::number(count);
    }
    return QString::number(count) + QLatin1Char('/') + QString::number(total);
}

} // namespace tarvex::shell
