/*
 * Words the time between two moments, from the smallest unit up, so each test can rely on the
 * shorter spans having returned already.
 */
#include "accounts/relative_time.h"

namespace tarvex::accounts
{

QString relativeTimeText(const QDateTime& now, const QDateTime& then)
{
    const qint64 ms = then.msecsTo(now);
    if (ms < 0) {
        return QStringLiteral("just now");
    }
    const qint64 minutes = ms / 60000;
    if (minutes == 0) {
        return QStringLiteral("just now");
    }
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral("m ago");
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        return QString::number(hours) + QStringLiteral("h ago");
    }
    // Counted in elapsed hours, not calendar days: 30 hours gives "yesterday" whatever the date.
    if (hours < 48) {
        return QStringLiteral("yesterday");
    }
    static const char* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // The day is that of the local time zone.
    const QDate day = then.toLocalTime().date();
    return QString::fromLatin1(months[day.month() - 1]) + QLatin1Char(' ') + QString::number(day.day());
}

} // namespace tarvex::accounts
