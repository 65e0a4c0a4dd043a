/*
 * Turns shot, series, lane and grid data into the texts, counts and drawable shots of a lane
 * display. The functions keep no state and work from their arguments, apart from the current time
 * stamped on drawable shots. Raw JSON is read through two tolerant helpers, so a missing or
 * mistyped value becomes a default or no result instead of an exception. Where there is nothing to
 * show, the optional results are empty and the caller can leave that element out.
 */
#include "tv/ui/tv_single_lane_rules.h"

#include "tv/tv_lane_focus.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace tarvex::tv
{

namespace
{

// Empty for a value that is not an object, a missing key or a non-number such as the string "10";
// the caller picks the fallback.
std::optional<double> laneNumberAt(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) {
        return std::nullopt;
    }
    return found->get<double>();
}

// Strict on type: a 1 or the string "true" counts as false.
bool laneTrueAt(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return false;
    }
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

} // namespace

TvSeriesChip tvSeriesChip(const Json& shot, bool useDecimal)
{
    const double decimal = laneNumberAt(shot, "score").value_or(0.0);
    const std::optional<double> whole = laneNumberAt(shot, "scoreInt");
    // A given scoreInt is cut to its whole part; without one the decimal score is rounded, so a
    // lone score of 9.4 reads "9 (9.4)".
    const long long integer = whole ? static_cast<long long>(std::trunc(*whole)) : std::llround(decimal);
    TvSeriesChip chip;
    // Either sign is enough: the explicit flag, or a score of 10.5 and above.
    chip.innerTen = laneTrueAt(shot, "isInnerTen") || decimal >= 10.5;
    chip.text = useDecimal ? QString::number(decimal, 'f', 1)
                           : QStringLiteral("%1 (%2)").arg(integer).arg(QString::number(decimal, 'f', 1));
    return chip;
}

QString tvSeriesTotalText(const display_protocol::TvSeries& series, bool useDecimal)
{
    const QString score = QString::number(series.score, 'f', 1);
    if (useDecimal) {
        return score;
    }
    // The whole-ring total is summed from the shots, while the decimal one comes from the series:
    // shots of 10, 9 and 10 with a series score of 30.7 read "29 (30.7)". A shot without scoreInt
    // adds nothing.
    long long sum = 0;
    for (const Json& shot : series.shots) {
        sum += static_cast<long long>(std::trunc(laneNumberAt(shot, "scoreInt").value_or(0.0)));
    }
    return QStringLiteral("%1 (%2)").arg(sum).arg(score);
}

TvLaneCounts tvLaneCounts(const display_protocol::TvLaneFocusData& lane)
{
    // Sighting and match shots are never mixed: the phase decides which list is counted.
    const QList<display_protocol::TvShot>& counted
        = isSightingPhase(lane) ? lane.sightingShots : lane.matchShots;
    TvLaneCounts counts;
    counts.shots = static_cast<int>(counted.size());
    for (const display_protocol::TvShot& shot : counted) {
        // The two counts are independent, so an inner ten scoring 10 or more raises both.
        counts.tens += shot.score >= 10 ? 1 : 0;
        counts.innerTens += shot.isInnerTen ? 1 : 0;
    }
    return counts;
}

int tvLaneEarlierShots(const display_protocol::TvLaneFocusData& lane)
{
    if (isSightingPhase(lane) || isCompleteStatus(lane)) {
        return 0;
    }
    // With 23 match shots, of which tvSeriesShots returns 3, the result is 20. The lower bound
    // keeps a longer series list from giving a negative count.
    return std::max(0, static_cast<int>(lane.matchShots.size() - tvSeriesShots(lane).size()));
}

std::optional<QString> tvLanePositionText(const display_protocol::TvLaneFocusData& lane)
{
    // Both numbers must be positive, so a lane without a rank shows no "POS 0 / 0".
    if (lane.rank <= 0 || lane.totalShooters <= 0) {
        return std::nullopt;
    }
    return QStringLiteral("POS %1 / %2").arg(lane.rank).arg(lane.totalShooters);
}

std::optional<QString> tvLanePhaseText(const display_protocol::TvLaneFocusData& lane)
{
    if (!lane.phase) {
        return std::nullopt;
    }
    const QString phase = lane.phase->toUpper();
    // Compared after upper-casing, so the sender's spelling of the phase does not matter. A
    // sighting phase with a duration of zero gets no text.
    if (phase == QLatin1String("SIGHTING") && lane.sightingDurationSecs == 0) {
        return std::nullopt;
    }
    return phase;
}

std::optional<QString> tvAutoZoomCaption(double zoom)
{
    // The caption has one decimal, so a zoom of 1.02 would read "1.0x"; values this close to no
    // zoom get no caption.
    if (zoom <= 1.05) {
        return std::nullopt;
    }
    return QStringLiteral("Auto-zoom %1x").arg(QString::number(zoom, 'f', 1));
}

QList<double> tvTriggerCurvePercent(const QList<double>& curve)
{
    const auto largest = std::max_element(curve.begin(), curve.end());
    // An empty curve has no largest element and must be caught before the dereference. A peak of
    // zero or less returns the curve unchanged, which avoids dividing by zero.
    if (largest == curve.end() || *largest <= 0) {
        return curve;
    }
    QList<double> scaled;
    scaled.reserve(curve.size());
    for (double value : curve) {
        // The peak becomes 100 and the rest follow in proportion: 1, 2, 4 gives 25, 50, 100.
        scaled.append(value / *largest * 100.0);
    }
    return scaled;
}

QList<training::Shot> tvLaneDrawableShots(const QList<display_protocol::TvShot>& shots)
{
    QList<training::Shot> drawn;
    drawn.reserve(shots.size());
    // Read once, so that all shots carry the same time; their order is given by the list, not by
    // the stamps.
    const QDateTime now = QDateTime::currentDateTime();
    for (const display_protocol::TvShot& from : shots) {
        training::Shot shot;
        shot.x = from.x;
        shot.y = from.y;
        shot.score = from.score;
        shot.decimalScore = from.decimalScore;
        shot.isInnerTen = from.isInnerTen;
        shot.timestamp = now;
        // Never a sighter: the face numbers every shot.
        shot.type = training::ShotType::match;
        drawn.append(shot);
    }
    return drawn;
}

// Empty when there is no filter, when it is not an object or when "lane" is not a number; a
// fraction is cut off.
std::optional<int> tvFilterLane(const std::optional<Json>& filter)
{
    if (!filter) {
        return std::nullopt;
    }
    const std::optional<double> lane = laneNumberAt(*filter, "lane");
    if (!lane) {
        return std::nullopt;
    }
    return static_cast<int>(std::trunc(*lane));
}

// Builds focus data from the first grid row with this lane number, or returns nothing if there is
// none. Fields not assigned below, such as rank and totalShooters, keep the defaults of the data
// type.
std::optional<display_protocol::TvLaneFocusData> tvLaneFocusFromGrid(
    const display_protocol::TvGridData& grid, int lane)
{
    const auto row = std::find_if(grid.lanes.begin(), grid.lanes.end(),
        [lane](const display_protocol::TvGridLane& each) { return each.lane == lane; });
    if (row == grid.lanes.end()) {
        return std::nullopt;
    }
    display_protocol::TvLaneFocusData data;
    data.event = row->event;
    data.eventType = row->eventType;
    data.lane = row->lane;
    data.shooter = row->shooter;
    data.score = row->score;
    data.scoreInt = row->scoreInt;
    data.useDecimal = row->useDecimal;
    // A grid row has one list of shots, so the flag decides where it goes. For a match the phase
    // stays unset, and tvLanePhaseText then returns nothing.
    if (row->isSighting) {
        data.phase = QStringLiteral("SIGHTING");
        data.sightingShots = row->shots;
    } else {
        data.matchShots = row->shots;
    }
    data.status = row->status;
    return data;
}

} // namespace tarvex::tv
