/*
 * Supplies the lookups, score sums and equality tests for the plain values the finals engine works
 * on. Scores pass through whole tenths before they are added, and both state comparisons go
 * through sameLanes for their lane lists.
 */
#include "competition/finals/finals_engine_state.h"

#include <algorithm>
#include <cmath>

namespace tarvex::finals
{

const ShootOffShot* ShootOffState::shotOf(int lane) const
{
    for (const auto& [shotLane, shot] : shots) {
        if (shotLane == lane) {
            return &shot;
        }
    }
    // Null means the lane has no shot recorded in the current round.
    return nullptr;
}

const FinalsLaneState* FinalsEngineState::entryOnLane(int lane) const
{
    for (const FinalsLaneState& entry : entries) {
        if (entry.lane == lane) {
            return &entry;
        }
    }
    return nullptr;
}

qint64 scoreTenths(double score)
{
    // Rounding to the nearest integer absorbs binary error, so 10.4 becomes 104 even if the
    // product lands just beside it.
    return std::llround(score * 10.0);
}

qint64 totalTenths(const QList<FinalsLaneShot>& shots)
{
    qint64 tenths = 0;
    for (const FinalsLaneShot& shot : shots) {
        tenths += scoreTenths(shot.s);
    }
    return tenths;
}

double cumulativeOf(const QList<FinalsLaneShot>& shots)
{
    return static_cast<double>(totalTenths(shots)) / 10.0;
}

namespace
{

// Qt compares lists of numbers with memcmp, handing it the null data of an empty list: undefined,
// even for no bytes.
bool sameLanes(const QList<int>& a, const QList<int>& b)
{
    // The size test must come first, because std::equal reads as many elements from b as a holds.
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

bool sameLanes(const std::optional<QList<int>>& a, const std::optional<QList<int>>& b)
{
    // Once has_value agrees, an empty a means both are empty, so neither is dereferenced.
    return a.has_value() == b.has_value() && (!a || sameLanes(*a, *b));
}

} // namespace

bool ShootOffState::operator==(const ShootOffState& other) const
{
    return sameLanes(tiedLanes, other.tiedLanes) && shots == other.shots && round == other.round;
}

bool FinalsEngineState::operator==(const FinalsEngineState& other) const
{
    // Written out by hand, so a field added to the struct must be added here too or changes to it
    // go unnoticed.
    return stage == other.stage && pausedFrom == other.pausedFrom && isPaused == other.isPaused
        && shotNumber == other.shotNumber && pendingEliminationAfter == other.pendingEliminationAfter
        && entries == other.entries && shootOff == other.shootOff && sameLanes(armedLanes, other.armedLanes)
        && mode == other.mode && sightingClosed == other.sightingClosed
        && sameLanes(pausedArmedLanes, other.pausedArmedLanes);
}

} // namespace tarvex::finals
