/*
 * Compares display records field by field, without keeping state or changing what it is given. The
 * lane and ranking comparisons check their plain fields first and hand the shot lists, series
 * lists and biometrics to the smaller comparisons. A field left out of a chain does not count as a
 * change, so one that a tile starts to show has to be added here too.
 */
#include "tv/ui/tv_tile_records.h"

#include <algorithm>

namespace tarvex::tv
{

bool sameTvShots(const QList<display_protocol::TvShot>& a, const QList<display_protocol::TvShot>& b)
{
    // With both ends given, lists of different lengths are unequal: three shots against the same
    // three and a fourth give false. Order counts as well, since shots are compared place by
    // place.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const display_protocol::TvShot& x, const display_protocol::TvShot& y) {
            return x.x == y.x && x.y == y.y && x.score == y.score && x.decimalScore == y.decimalScore
                && x.isInnerTen == y.isInnerTen;
        });
}

bool sameTvSeries(
    const QList<display_protocol::TvSeriesScore>& a, const QList<display_protocol::TvSeriesScore>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const display_protocol::TvSeriesScore& x, const display_protocol::TvSeriesScore& y) {
            return x.score == y.score && x.scoreInt == y.scoreInt && x.durationSecs == y.durationSecs;
        });
}

bool sameLaneBio(const std::optional<display_protocol::LaneBioStatus>& a,
    const std::optional<display_protocol::LaneBioStatus>& b)
{
    // A reading on one side only is a change. Past this check both are set or both are empty, so
    // testing a alone is enough before either is read, and two empty ones count as the same.
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->focus == b->focus && a->bpm == b->bpm && a->ok == b->ok && a->blinks == b->blinks);
}

bool sameGridLane(const display_protocol::TvGridLane& a, const display_protocol::TvGridLane& b)
{
    return a.lane == b.lane && a.shooter == b.shooter && a.event == b.event && a.eventType == b.eventType
        && a.score == b.score && a.scoreInt == b.scoreInt && a.useDecimal == b.useDecimal
        && a.lastShot == b.lastShot && a.lastShotInt == b.lastShotInt && a.shotsInSeries == b.shotsInSeries
        && a.shotCount == b.shotCount && a.status == b.status && a.isSighting == b.isSighting
        && sameTvShots(a.shots, b.shots) && sameTvSeries(a.seriesScores, b.seriesScores)
        && sameLaneBio(a.bio, b.bio);
}

bool sameGridLanes(const QList<display_protocol::TvGridLane>& a, const QList<display_protocol::TvGridLane>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameGridLane);
}

bool sameRankingEntry(const display_protocol::TvRankingEntry& a, const display_protocol::TvRankingEntry& b)
{
    return a.lane == b.lane && a.name == b.name && a.club == b.club && a.bibNumber == b.bibNumber
        && a.score == b.score && a.scoreInt == b.scoreInt && a.useDecimal == b.useDecimal
        && a.innerTens == b.innerTens && a.status == b.status && a.eventType == b.eventType
        && a.shotCount == b.shotCount && a.shotsInSeries == b.shotsInSeries && a.isSighting == b.isSighting
        && sameTvShots(a.shots, b.shots) && sameTvSeries(a.seriesScores, b.seriesScores)
        && sameLaneBio(a.bio, b.bio);
}

} // namespace tarvex::tv
