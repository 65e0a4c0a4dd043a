/*
 * Builds the English sentences the announcers speak, as pure functions without shared state. The
 * two welcome texts share a greeting and a closing sentence and differ in how they name the times
 * before the match. Shot texts combine the score with a clock direction worked out from the
 * coordinates.
 */
#include "audio/spoken_text.h"

#include <cmath>
#include <numbers>

namespace tarvex::audio
{

namespace
{

using std::chrono::milliseconds;

QString counted(qint64 count, const char* unit)
{
    QString text = QString::number(count) + QLatin1Char(' ') + QLatin1String(unit);
    // Only exactly 1 is singular, so zero reads "0 minutes".
    if (count != 1) {
        text += QLatin1Char('s');
    }
    return text;
}

// An absent time and one under a second both drop their phrase from the welcome.
bool given(const std::optional<milliseconds>& time)
{
    return time && *time >= std::chrono::seconds(1);
}

QString closingText(milliseconds matchDuration, int shotCount)
{
    // Begins with a space because the callers' texts end without one.
    return QLatin1Char(' ') + spokenDuration(matchDuration) + QStringLiteral(" to complete ")
        + QString::number(shotCount) + QStringLiteral(" shots.");
}

QString greeting(const QString& matchName, const QString& shooterName)
{
    return QStringLiteral("Welcome ") + shooterName + QStringLiteral(" to ") + matchName
        + QStringLiteral(" match.");
}

} // namespace

QString spokenDuration(milliseconds duration)
{
    const qint64 hours = std::chrono::duration_cast<std::chrono::hours>(duration).count();
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    if (hours == 0) {
        return counted(minutes, "minute");
    }
    // The minutes are the total, so the hours are taken out again: 125 minutes give 2 hours and
    // 125 - 120 = 5 minutes.
    return counted(hours, "hour") + QStringLiteral(" and ") + counted(minutes - 60 * hours, "minute");
}

QString clockPositionOf(double x, double y)
{
    // y points down, hence the minus. atan2 counts anticlockwise from three o'clock; 90 - angle
    // counts clockwise from twelve. For x = 1, y = 0 the angle is 0, which gives 90 degrees and
    // hour 3.
    const double angle = std::atan2(-y, x) * 180.0 / std::numbers::pi;
    const double fromTwelve = std::fmod(std::fmod(90.0 - angle, 360.0) + 360.0, 360.0);
    // Each hour covers 15 degrees either side: 350 / 30 rounds to 12, and the remainder 0 is read
    // as 12 below.
    const int hour = static_cast<int>(std::lround(fromTwelve / 30.0)) % 12;
    return QString::number(hour == 0 ? 12 : hour);
}

QString shotAnnouncementText(const training::Shot& shot)
{
    // Written as a negated comparison so that NaN is a miss too.
    if (!(shot.decimalScore > 0.0)) {
        return QStringLiteral("Miss");
    }
    return QString::number(shot.decimalScore, 'f', 1) + QStringLiteral(" at ")
        + clockPositionOf(shot.x, shot.y) + QStringLiteral(" o'clock");
}

QString matchWelcomeText(milliseconds matchDuration, const QString& matchName, const QString& shooterName,
    std::optional<milliseconds> sightingTime, int shotCount)
{
    QString text = greeting(matchName, shooterName);
    if (given(sightingTime)) {
        text += QStringLiteral(" You have ") + spokenDuration(*sightingTime)
            + QStringLiteral(" sighting time, then");
    } else {
        text += QStringLiteral(" You have");
    }
    return text + closingText(matchDuration, shotCount);
}

QString matchWelcomeText(milliseconds matchDuration, const QString& matchName, const QString& shooterName,
    std::optional<milliseconds> preparationTime, std::optional<milliseconds> sightingTime, int shotCount)
{
    if (!given(preparationTime)) {
        return matchWelcomeText(matchDuration, matchName, shooterName, sightingTime, shotCount);
    }
    QString text = greeting(matchName, shooterName) + QStringLiteral(" You have ")
        + spokenDuration(*preparationTime) + QStringLiteral(" preparation time");
    if (given(sightingTime)) {
        text += QStringLiteral(", followed by ") + spokenDuration(*sightingTime)
            + QStringLiteral(" sighting time");
    }
    return text + QStringLiteral(", then") + closingText(matchDuration, shotCount);
}

} // namespace tarvex::audio
