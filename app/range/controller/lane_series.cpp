/*
 * Splits a lane's match shots into series and keeps each series' totals in step with the shots it
 * holds. rebuildSeries walks a flat shot list, asks laneSeriesSize how many shots the next series
 * takes, and feeds them one by one through addShotToSeries, which copies, numbers and totals them.
 * Nothing is remembered between calls: event and session type are passed in each time, so the same
 * shots group differently when either changes.
 */
#include "range/controller/lane_series.h"

#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "training/decimal_score.h"
#include "training/event_rules.h"

namespace tarvex::range
{

int laneSeriesSize(
    std::optional<training::EventType> event, std::optional<SessionType> sessionType, qint64 seriesIndex)
{
    // Decided before the event is looked at, so a final groups its shots the same way whatever the
    // event, or with none set.
    if (sessionType == SessionType::finals) {
        return seriesIndex < 2 ? 5 : 2;
    }
    return event ? training::shotsPerSeriesForEvent(*event) : 10;
}

void addShotToSeries(training::Series& series, const training::Shot& shot, bool isSighting)
{
    // Read once for the whole call; while logging is off, no message text is built for a shot.
    const bool logging = debugLogEnabled();
    if (logging) {
        debugPrint((isSighting ? QStringLiteral("Adding sighting shot to series ")
                               : QStringLiteral("Adding match shot to series "))
            + series.id);
    }
    QList<training::Shot>& target = isSighting ? series.sightingShots : series.shots;
    // Positions are compared exactly and only within the chosen list, so the same shot can stand
    // once among the sighting shots and once among the match shots.
    for (const training::Shot& held : std::as_const(target)) {
        if (held.timestamp == shot.timestamp && held.x == shot.x && held.y == shot.y) {
            if (logging) {
                debugPrint(QStringLiteral("Shot already exists in series, skipping"));
            }
            return;
        }
    }
    training::Shot copy = shot;
    // Taken before the append, so the first shot gets 0 and the index counts within this series,
    // not within the match.
    copy.index = static_cast<int>(target.size());
    copy.radius = 0.0;
    copy.angle = 0.0;
    copy.miss = false;
    copy.wasUndone = false;
    target.append(copy);
    // Sighting shots are held but leave both totals alone.
    if (!isSighting) {
        series.totalScore += shot.score;
        // Kept in tenths: a drifted sum is what every board and store would carry.
        series.decimalTotalScore
            = training::decimalTotalInTenths(series.decimalTotalScore + shot.decimalScore);
        if (logging) {
            debugPrint(QStringLiteral("Series %1 updated: totalScore=%2, shots=%3")
                           .arg(series.id)
                           .arg(series.totalScore)
                           .arg(series.shots.size()));
        }
    }
}

// count must not be negative, as the cast would turn it into a huge reservation. Zero gives a list
// with no series, unlike rebuildSeries, which returns at least one.
SeriesList emptySeries(int count)
{
    std::vector<SeriesPtr> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto series = std::make_shared<training::Series>();
        series->index = i;
        items.push_back(std::move(series));
    }
    return SeriesList(std::move(items));
}

SeriesList rebuildSeries(const std::vector<training::Shot>& matchShots,
    std::optional<training::EventType> event, std::optional<SessionType> sessionType)
{
    std::vector<SeriesPtr> items;
    std::size_t next = 0;
    while (next < matchShots.size()) {
        auto series = std::make_shared<training::Series>();
        series->index = static_cast<int>(items.size());
        const auto size = static_cast<std::size_t>(laneSeriesSize(event, sessionType, series->index));
        // Twelve shots of a final fill runs of 5, 5 and 2. The size must be at least 1, or next
        // would never advance and the outer loop would not end.
        for (std::size_t taken = 0; taken < size && next < matchShots.size(); ++taken, ++next) {
            addShotToSeries(*series, matchShots[next], false);
        }
        items.push_back(std::move(series));
    }
    if (!items.empty()) {
        const auto lastIndex = static_cast<qint64>(items.size() - 1);
        // The size of the last position, looked up again: finals count fives while fewer than three series
        // exist.
        const int size = sessionType == SessionType::finals ? (items.size() < 3 ? 5 : 2)
                                                            : laneSeriesSize(event, sessionType, lastIndex);
        // A full last series gets an empty successor, so the list ends with a series that has
        // room: those twelve shots give four series, the fourth empty.
        if (items.back()->shots.size() >= size) {
            auto empty = std::make_shared<training::Series>();
            empty->index = static_cast<int>(items.size());
            items.push_back(std::move(empty));
        }
    } else {
        auto empty = std::make_shared<training::Series>();
        empty->index = 0;
        items.push_back(std::move(empty));
    }
    return SeriesList(std::move(items));
}

} // namespace tarvex::range
