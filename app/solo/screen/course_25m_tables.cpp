/*
 * Answers which stage a series belongs to, where a stage's run begins and ends and how many series
 * a course has. A key of event, mode and finals flag selects one constant table or none, and the
 * stage and range lookups walk through it. Courses without a table fall back to the caller's stage
 * and an open range. Nothing here keeps state. The series totals are written apart from the
 * tables, so a change to a table's last series has to be made in both.
 */
#include "solo/screen/course_25m_tables.h"

#include <array>
#include <span>

namespace tarvex::solo
{

using target::StageType25m;
using training::EventType;
using training::MatchMode25m;

namespace
{

// Series numbers start at 1 and both ends are included. Runs within a table follow each other
// without gaps; a series in a gap would fall back to the caller's stage.
struct StageRun25m {
    int first;
    int last;
    StageType25m stage;
};

constexpr std::array<StageRun25m, 2> kPrecisionRapid60 { {
    { 1, 6, StageType25m::precision240s },
    { 7, 12, StageType25m::rapid3s },
} };
constexpr std::array<StageRun25m, 2> kPrecisionRapid30 { {
    { 1, 3, StageType25m::precision240s },
    { 4, 6, StageType25m::rapid3s },
} };
constexpr std::array<StageRun25m, 3> kStandard60 { {
    { 1, 4, StageType25m::precision150s },
    { 5, 8, StageType25m::timed20s },
    { 9, 12, StageType25m::rapid10s },
} };
constexpr std::array<StageRun25m, 3> kStandard30 { {
    { 1, 2, StageType25m::precision150s },
    { 3, 4, StageType25m::timed20s },
    { 5, 6, StageType25m::rapid10s },
} };
// Rapid fire runs the 8 s, 6 s and 4 s course its cards promise, two series each per round.
constexpr std::array<StageRun25m, 6> kRapidFire60 { {
    { 1, 2, StageType25m::rapidFire8s },
    { 3, 4, StageType25m::rapidFire6s },
    { 5, 6, StageType25m::rapidFire4s },
    { 7, 8, StageType25m::rapidFire8s },
    { 9, 10, StageType25m::rapidFire6s },
    { 11, 12, StageType25m::rapidFire4s },
} };

// The returned span points into the constant tables above, so it stays valid after the call. An
// empty span means the course has no fixed stages.
std::span<const StageRun25m> runsOf(const Course25mKey& key)
{
    if (key.rapidFireFinals || key.mode == MatchMode25m::practice || key.mode == MatchMode25m::rapidFire) {
        return {};
    }
    const bool full = key.mode == MatchMode25m::match60;
    if (usesRapidCourseChange(key.event)) {
        return full ? std::span<const StageRun25m>(kPrecisionRapid60)
                    : std::span<const StageRun25m>(kPrecisionRapid30);
    }
    if (key.event == EventType::rapidFire25m) {
        // The 30-shot course is the first three runs of the full table, series 1 to 6, so a change
        // to those runs affects both lengths.
        return full ? std::span<const StageRun25m>(kRapidFire60)
                    : std::span<const StageRun25m>(kRapidFire60).first(3);
    }
    // Serves the remaining events and also a key without an event.
    return full ? std::span<const StageRun25m>(kStandard60) : std::span<const StageRun25m>(kStandard30);
}

} // namespace

MatchMode25m courseModeFor(training::MatchMode mode)
{
    switch (mode) {
    case training::MatchMode::match60:
        return MatchMode25m::match60;
    case training::MatchMode::match40:
        return MatchMode25m::match30;
    // Finals land here too and run as practice; their opening stage comes from the finals argument
    // of initialStage25m instead.
    default:
        return MatchMode25m::practice;
    }
}

StageType25m initialStage25m(EventType event, bool finals)
{
    const bool precisionRapid = usesRapidCourseChange(event);
    // A final opens with the last stage that issfStages25m lists for the event. Otherwise the
    // course opens with the first stage of its table, and the two have to be kept in step.
    if (finals) {
        if (precisionRapid) {
            return StageType25m::rapid3s;
        }
        return event == EventType::rapidFire25m ? StageType25m::rapidFire4s : StageType25m::rapid10s;
    }
    if (event == EventType::rapidFire25m) {
        return StageType25m::rapidFire8s;
    }
    return precisionRapid ? StageType25m::precision240s : StageType25m::precision150s;
}

bool usesRapidCourseChange(std::optional<EventType> event)
{
    // An empty event equals neither value, so it gives false.
    return event == EventType::sportsPistol25m || event == EventType::centreFire25m;
}

SeriesRange25m stageSeriesRange25m(const Course25mKey& key, StageType25m stage, int series)
{
    const std::span<const StageRun25m> runs = runsOf(key);
    if (runs.empty()) {
        return {};
    }
    // A stage can have several runs, so the first match is only remembered while the search goes
    // on. In the 60-shot rapid-fire course the 8 s stage with series 7 gives 7-8, but with series
    // 3, which lies in no 8 s run, it gives 1-2.
    const StageRun25m* firstOfStage = nullptr;
    for (const StageRun25m& run : runs) {
        if (run.stage != stage) {
            continue;
        }
        if (series >= run.first && series <= run.last) {
            return { run.first, run.last };
        }
        if (!firstOfStage) {
            firstOfStage = &run;
        }
    }
    const StageRun25m& run = firstOfStage ? *firstOfStage : runs.front();
    return { run.first, run.last };
}

StageType25m stageForSeries25m(const Course25mKey& key, int series, StageType25m courseStage)
{
    // An empty table skips the loop, which leaves practice and rapid-fire finals at the stage
    // passed in.
    for (const StageRun25m& run : runsOf(key)) {
        if (series >= run.first && series <= run.last) {
            return run.stage;
        }
    }
    return courseStage;
}

int totalSeries25m(const Course25mKey& key)
{
    // Tested before the mode, because a rapid-fire final carries the practice mode and would
    // otherwise get 999 series.
    if (key.rapidFireFinals) {
        return 12;
    }
    switch (key.mode) {
    case MatchMode25m::match60:
        return 12;
    case MatchMode25m::match30:
        return 6;
    default:
        return 999;
    }
}

bool isStageEndSeries25m(const Course25mKey& key, int series, StageType25m courseStage)
{
    // In the 60-shot rapid-fire course, series 6 at the 4 s stage lies in the run 5-6 and ends it;
    // series 5 does not.
    return series == stageSeriesRange25m(key, courseStage, series).last;
}

QList<StageType25m> issfStages25m(std::optional<EventType> event)
{
    if (event == EventType::rapidFire25m) {
        return { StageType25m::rapidFire8s, StageType25m::rapidFire6s, StageType25m::rapidFire4s };
    }
    if (usesRapidCourseChange(event)) {
        return { StageType25m::precision240s, StageType25m::rapid3s };
    }
    return { StageType25m::precision150s, StageType25m::timed20s, StageType25m::rapid10s };
}

} // namespace tarvex::solo
