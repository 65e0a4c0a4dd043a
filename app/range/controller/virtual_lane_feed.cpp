/*
 * Turns a simulated shot into a scored lane shot and hands it to the lane manager. ghostShotToShot
 * does the scoring and keeps no state; ghostShotHandler adds its result to the lane and then plays
 * the sound. The feed holds the lane manager by reference, so the manager must outlive it.
 */
#include "range/controller/virtual_lane_feed.h"

#include "range/controller/lane_manager.h"
#include "training/decimal_score.h"
#include "training/target_geometry.h"

#include <QDateTime>

#include <cmath>

namespace tarvex::range
{

training::Shot ghostShotToShot(const GhostShot& ghost, const QString& eventCode)
{
    const training::EventType event = eventCode == QLatin1String("AR") ? training::EventType::airRifle10m
                                                                       : training::EventType::airPistol10m;
    const std::unique_ptr<training::TargetGeometry> geometry = training::targetGeometryFor(event);
    const double distance = std::sqrt(ghost.x * ghost.x + ghost.y * ghost.y);
    const double computed = geometry->decimalScoreAt(distance);
    training::Shot shot;
    // Whole rings are compared, and a tie goes to the position: 9.05 against a simulated 9.8 gives
    // 9.0, while 8.9 leaves the 9.8 standing. Only the computed score is cut to one decimal; the
    // simulated one is taken as it is.
    if (std::floor(computed) >= std::floor(ghost.decimalScore)) {
        shot.score = static_cast<int>(std::floor(computed));
        shot.decimalScore = training::truncateDecimalScore(computed);
        shot.isInnerTen = distance <= geometry->innerTenRadius();
    } else {
        shot.score = static_cast<int>(std::floor(ghost.decimalScore));
        shot.decimalScore = ghost.decimalScore;
        shot.isInnerTen = ghost.isInnerTen;
    }
    shot.x = ghost.x;
    shot.y = ghost.y;
    shot.timestamp = QDateTime::currentDateTime();
    shot.type = training::ShotType::match;
    shot.index = ghost.shotNumber - 1;
    return shot;
}

VirtualLaneFeed::VirtualLaneFeed(LaneManager& lanes, QString eventCode, ShotSound shotSound)
    : m_lanes(lanes)
    , m_eventCode(std::move(eventCode))
    , m_shotSound(std::move(shotSound))
{
}

void VirtualLaneFeed::ghostShotHandler(int lane, const GhostShot& ghost)
{
    if (m_disposed) {
        return;
    }
    const training::Shot shot = ghostShotToShot(ghost, m_eventCode);
    if (m_disposed) {
        return;
    }
    m_lanes.addShot(lane, shot, false);
    // The sound is optional, and calling an empty std::function would throw.
    if (m_shotSound) {
        m_shotSound(m_eventCode);
    }
}

} // namespace tarvex::range
