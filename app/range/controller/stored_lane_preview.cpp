/*
 * Fills the preview's own lane manager from stored shots, leaving a lane either waiting on a
 * paused clock or finished; a lane that was not configured beforehand is skipped.
 */
#include "range/controller/stored_lane_preview.h"

namespace tarvex::range
{

void StoredLanePreview::waitOnLane(int lane, training::MatchPhase phase, qint64 elapsedUs,
    const QList<training::Shot>& match, const QList<training::Shot>& sighters)
{
    if (!m_lanes.hasLane(lane)) {
        return;
    }
    // The session first: its start empties the lane's lists.
    m_lanes.startLaneSession(lane, phase);
    m_lanes.restoreLaneState(lane, match, sighters);
    m_lanes.restoreLaneTimer(lane, elapsedUs, phase, true);
}

void StoredLanePreview::finishLane(
    int lane, const QList<training::Shot>& match, const QList<training::Shot>& sighters)
{
    if (!m_lanes.hasLane(lane)) {
        return;
    }
    // The shots go in before the session is completed, with no session start in between.
    m_lanes.restoreLaneState(lane, match, sighters);
    m_lanes.completeLaneSession(lane);
}

} // namespace tarvex::range
