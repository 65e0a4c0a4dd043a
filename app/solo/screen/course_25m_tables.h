#pragma once

#include "target/stage_type_25m.h"
#include "training/discipline_enums.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QList>

#include <optional>

namespace tarvex::solo
{

// Which course runs: the player's event, the course mode and whether the session is a rapid-fire
// final (a practice course of twelve series).
struct Course25mKey {
    std::optional<training::EventType> event;
    training::MatchMode25m mode = training::MatchMode25m::practice;
    bool rapidFireFinals = false;
};

struct SeriesRange25m {
    int first = 1;
    int last = 999;
    bool operator==(const SeriesRange25m&) const = default;
};

// The course mode a session mode runs: match40 runs the 30-shot course.
training::MatchMode25m courseModeFor(training::MatchMode mode);
// The stage a course begins with.
target::StageType25m initialStage25m(training::EventType event, bool finals);
// Sport and centre-fire pistol: the target switches between its precision and rapid courses.
bool usesRapidCourseChange(std::optional<training::EventType> event);

// The run of series of that stage: the one holding `series` when there is one, else the stage's
// first run, else the mode's first run; 1-999 in practice.
SeriesRange25m stageSeriesRange25m(const Course25mKey& key, target::StageType25m stage, int series);
// The stage of series n by the tables; courseStage where the mode has none.
target::StageType25m stageForSeries25m(const Course25mKey& key, int series, target::StageType25m courseStage);
int totalSeries25m(const Course25mKey& key);
bool isStageEndSeries25m(const Course25mKey& key, int series, target::StageType25m courseStage);
// The ISSF stages the start dialog offers for the event.
QList<target::StageType25m> issfStages25m(std::optional<training::EventType> event);

} // namespace tarvex::solo
