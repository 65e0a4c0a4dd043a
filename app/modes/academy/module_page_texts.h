#pragma once

#include "training/event_type.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// The figures and sentences the three training-module pages print, computed without widgets so
// that every table of them can be read through.
namespace tarvex::academy
{

// "Now" for the pages' relative dates; tests hand in a fixed one.
using ModulePageClock = std::function<QDateTime()>;
ModulePageClock systemModulePageClock();

// Whole days between the date and now, the difference truncated: "Today", "Yesterday", "3 days ago",
// "1 week ago", "4 weeks ago", "1 month ago", "2 months ago". A date after now reads "Today".
QString relativeDateText(const QDateTime& date, const QDateTime& now);

// wins / sessions × 100 without decimals and "%": 3 of 7 "43%", none played "0%".
QString moduleWinRateText(int wins, int sessions);

// The line under the personal best: at it, one win short of tying it, or above 0.7 of it; none
// otherwise.
std::optional<QString> personalBestMotivation(int best, int current);
// The sign the VE Divodavodo page leads that line with (the DI Vedevu page leads with none): a flame
// at the best, a dumbbell one win short, the target above 0.7 of it. The view paints it.
enum class MotivationSign { flame, dumbbell, target };
std::optional<MotivationSign> personalBestMotivationSign(int best, int current);

// "Every shot ≥8.0" below the champion stage; the champion's two criteria there.
struct RequirementLines {
    std::optional<QString> heading;
    QStringList lines;
};
RequirementLines challengerRequirement(int stagePosition, training::EventType event);

// "Max spread: 4mm | 6/6 series to pass": the threshold in force printed without decimals.
QString spreadRequirementLine(int stagePosition, training::EventType event);

// One decimal, a half away from zero (an exact 10.25 reads "10.3").
QString oneDecimalText(double value);

} // namespace tarvex::academy
