#pragma once

#include "training/shot.h"

#include <QList>

namespace tarvex::analysis
{

// Where on the clock a session's scored shots lie.
struct DirectionAnalysis {
    QList<int> dominantZone { 1, 2, 3 };
    double dominantShare = 0.0;
    double triggerZoneShare = 0.0;
    double lowZoneShare = 0.0;
    double highZoneShare = 0.0;
    double uniformityPct = 100.0;
    bool isRightHanded = true;
};

DirectionAnalysis buildDirectionAnalysis(const QList<training::Shot>& shots, bool isRightHanded);

} // namespace tarvex::analysis
