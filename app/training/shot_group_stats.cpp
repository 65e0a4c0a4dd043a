/*
 * Reduces a list of shots to its mean point of impact, mean radius and smallest enclosing circle.
 * The constructor filters the hits once and derives every number from that filtered list, while
 * the free functions take unfiltered lists.
 */
#include "training/shot_group_stats.h"

#include "training/enclosing_circle.h"

#include <algorithm>
#include <cmath>

namespace tarvex::training
{

namespace
{

QList<training::Shot> hitsOf(const QList<training::Shot>& shots)
{
    QList<training::Shot> hits;
    for (const training::Shot& shot : shots) {
        if (shot.score > 0 && !shot.isPlaceholder()) {
            hits.append(shot);
        }
    }
    return hits;
}

} // namespace

// The argument is moved into the member, so the body reads shots and not shotList.
ShotGroupStats::ShotGroupStats(QList<training::Shot> shotList)
    : shots(std::move(shotList))
{
    const QList<training::Shot> hits = hitsOf(shots);
    if (hits.isEmpty()) {
        return;
    }
    const QPointF mpi = meanPointOfImpact(hits);
    mpiX = mpi.x();
    mpiY = mpi.y();
    double radiusSum = 0.0;
    for (const training::Shot& hit : hits) {
        // Distances are taken from the mean point, not from the circle's centre. Hits at (0, 0)
        // and (6, 8) have their mean at (3, 4), so each lies 5 away and meanRadiusMm is 5.
        radiusSum += std::hypot(hit.x - mpiX, hit.y - mpiY);
    }
    meanRadiusMm = radiusSum / static_cast<double>(hits.size());

    // A single hit is its own circle with radius 0. The list is already filtered, so the hits
    // filter is off.
    const training::EnclosingCircle circle = hits.size() == 1 ? training::EnclosingCircle { hits.first().x, hits.first().y, 0.0 }
                                                    : minEnclosingCircle(hits, false);
    centreX = circle.centreX;
    centreY = circle.centreY;
    radiusMm = circle.radius;
    groupSizeMm = 2.0 * radiusMm;
}

QPointF meanPointOfImpact(const QList<training::Shot>& shots)
{
    double sumX = 0.0;
    double sumY = 0.0;
    int count = 0;
    for (const training::Shot& shot : shots) {
        if (shot.score > 0 && !shot.isPlaceholder()) {
            sumX += shot.x;
            sumY += shot.y;
            ++count;
        }
    }
    if (count == 0) {
        return { 0.0, 0.0 };
    }
    return { sumX / count, sumY / count };
}

double groupSizeMm(const QList<training::Shot>& shots, bool onlyHits)
{
    // Misses count here, so one hit and one miss pass the check even when onlyHits is set.
    const auto real = std::count_if(
        shots.begin(), shots.end(), [](const training::Shot& shot) { return !shot.isPlaceholder(); });
    if (real < 2) {
        return 0.0;
    }
    return 2.0 * minEnclosingCircle(shots, onlyHits).radius;
}

} // namespace tarvex::training
