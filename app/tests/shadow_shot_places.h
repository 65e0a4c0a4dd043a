#pragma once

#include "modes/historical/historical_records.h"
#include "modes/shadow/shadow_finals.h"
#include "training/shot.h"

#include <QList>
#include <QStringList>

namespace tarvex::test
{

// Where and what each shot is, its time left out: a shadow opponent's shots are stamped when revealed.
inline QStringList shadowShotPlacesOf(const QList<training::Shot>& shots)
{
    QStringList places;
    for (const training::Shot& shot : shots) {
        places << QStringLiteral("%1 %2,%3 %4").arg(shot.index).arg(shot.x).arg(shot.y).arg(shot.decimalScore);
    }
    return places;
}

// The places of the opponent's recorded shots from..to-1 as the race reveals them.
inline QStringList shadowRevealedPlacesOf(const QList<historical::HistoricalShot>& recorded, int from, int to)
{
    QList<training::Shot> shots;
    for (int i = from; i < to; ++i) {
        shots << shadow::ShadowFinals::historicalShotToShot(recorded[i], i);
    }
    return shadowShotPlacesOf(shots);
}

} // namespace tarvex::test
