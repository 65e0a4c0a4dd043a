#pragma once

#include "solo/views/finals_phase.h"

#include <QString>

namespace tarvex::solo
{

// What the finals banner shows of an ISSF final.
struct IssfFinalsStage {
    FinalsPhase phase = FinalsPhase::sighting;
    int seriesIndex = 0;
    bool inBreak = false;
    int shotsInSeries = 0;
};

// What it shows of a 3-positions final.
enum class Finals3PPhase {
    kneelingSighting,
    kneelingProneMatch,
    standingSeries,
    standingElimination,
    completed
};
enum class KneelingProneStep { kneelingMatch, proneSighting, proneMatch, standingSighting };

struct Finals3PStage {
    Finals3PPhase phase = Finals3PPhase::kneelingSighting;
    KneelingProneStep step = KneelingProneStep::kneelingMatch;
    int kneelingMatchShots = 0;
    int proneMatchShots = 0;
    int standingSeriesIndex = 0;
    int standingSeriesShots = 0;
    int eliminationShots = 0;
    bool inBreak = false;
    bool loadActive = false;
};

// "Sighting", "Series 2", the second stage's label or "Completed".
QString issfFinalsBannerText(const IssfFinalsStage& stage);
// "Break before Series 4" or "Elimination - Series 4 Shot 1".
QString finalsStageLabel(const IssfFinalsStage& stage);
// "Kneeling Match  -  4/10", "Standing Series 2  -  3/5", ...
QString finals3PStageLabel(const Finals3PStage& stage);

} // namespace tarvex::solo
