#pragma once

#include "training/shot.h"

#include <QString>

#include <chrono>
#include <optional>

namespace tarvex::audio
{

// "0 minutes", "1 minute", "1 hour and 0 minutes", "2 hours and 5 minutes":
// whole hours and minutes, seconds dropped.
QString spokenDuration(std::chrono::milliseconds duration);

// The clock hour "1" to "12" of a shot's direction from the centre (x to the
// right, y downward in millimetres).
QString clockPositionOf(double x, double y);

// "Miss" for a score of 0 or less, else "10.4 at 3 o'clock".
QString shotAnnouncementText(const training::Shot& shot);

// The welcome of a match on the solo screen.
QString matchWelcomeText(std::chrono::milliseconds matchDuration, const QString& matchName,
    const QString& shooterName, std::optional<std::chrono::milliseconds> sightingTime, int shotCount);

// The welcome of the lane display's announcer, which also names a preparation time.
QString matchWelcomeText(std::chrono::milliseconds matchDuration, const QString& matchName,
    const QString& shooterName, std::optional<std::chrono::milliseconds> preparationTime,
    std::optional<std::chrono::milliseconds> sightingTime, int shotCount);

inline constexpr const char* goodLuckText = "All the best for your match.";

} // namespace tarvex::audio
