#pragma once

#include "training/shot.h"

#include <QList>
#include <QPointF>

namespace tarvex::training
{

// The geometry of a group: mean point of impact, mean radius and the smallest
// enclosing circle of the hits (shots that scored above 0). Computed once at
// construction; every number stays 0 without a hit.
class ShotGroupStats
{
public:
    ShotGroupStats() = default;
    explicit ShotGroupStats(QList<training::Shot> shots);

    // The list it was built from, misses included.
    QList<training::Shot> shots;
    double mpiX = 0.0;
    double mpiY = 0.0;
    double meanRadiusMm = 0.0;
    // A diameter: twice radiusMm.
    double groupSizeMm = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    double radiusMm = 0.0;
};

// The mean of the hits' positions; (0, 0) without a hit.
QPointF meanPointOfImpact(const QList<training::Shot>& shots);

// The diameter of the smallest circle around the shots; 0 for fewer than two
// shots (counted before the hits filter).
double groupSizeMm(const QList<training::Shot>& shots, bool onlyHits = true);

} // namespace tarvex::training
