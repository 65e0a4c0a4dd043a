#pragma once

#include "training/shot.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvex::solo
{

// What the screen knows of a finished match that the player's performance records take in.
struct PerformanceRecordInput {
    QString sessionId {};
    QString playerId {};
    // The player's event and the match mode, by their stored value names.
    QString eventName {};
    QString modeName {};
    // The match shots of every series, undone ones left out.
    QList<training::Shot> shots {};
    // The decimal totals of the series that hold a shot, in series order.
    QList<double> seriesScores {};
    double totalScore = 0.0;
    double decimalScore = 0.0;
    QDateTime startTime {};
};

} // namespace tarvex::solo
