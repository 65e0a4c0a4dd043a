/*
 * Translates between the 25 m course's enums and the words and JSON objects exchanged with the
 * target. Stage facts sit in one constant table, and the stage functions are lookups into it;
 * event, mode and phase words are chosen by comparison instead. The command builders use these
 * words but only return an object, so sending it is left to the caller. Nothing here keeps state
 * between calls, which means the functions can be called in any order. The scoring face at the end
 * follows from the same stage and event values.
 */
#include "target/course_25m_commands.h"

#include "training/ring_band_geometry.h"

#include <array>

namespace tarvex::target
{

namespace
{

// One row holds everything known about a stage, so a new stage needs one new row here besides its
// enumerator. The texts are plain literals that live as long as the program, and the lookups turn
// them into QString on each call.
struct StageRow {
    StageType25m stage;
    const char* wireName;
    int seconds;
    const char* label;
    const char* shortLabel;
    StageKind25m kind;
    quint32 colour;
};

constexpr quint32 kStageBlue = 0xFF58A6FF;
constexpr quint32 kStageAmber = 0xFFD29922;
constexpr quint32 kStageRed = 0xFFF85149;
constexpr quint32 kStagePurple = 0xFFA371F7;
constexpr quint32 kStageGreen = 0xFF3FB950;

// The row order matters in one place: rowOf falls back to index 1, so the 150-second row has to
// stay second. Wire names must be unique, because the reverse lookup returns the first row that
// matches. The wire name does not give the time: precision240s is sent as "300SEC" but lasts 240
// seconds.
constexpr std::array<StageRow, 9> kStages { {
    { StageType25m::sighting, "SIGHTING", 300, "Sighting", "SIG", StageKind25m::precision, kStageBlue },
    { StageType25m::precision150s, "150SEC", 150, "150 Seconds", "150s", StageKind25m::precision,
        kStageBlue },
    { StageType25m::timed20s, "20SEC", 20, "20 Seconds", "20s", StageKind25m::timer, kStageAmber },
    { StageType25m::rapid10s, "10SEC", 10, "10 Seconds", "10s", StageKind25m::rapid, kStageRed },
    { StageType25m::precision240s, "300SEC", 240, "Precision (4 min)", "240s", StageKind25m::precision,
        kStagePurple },
    { StageType25m::rapid3s, "3SEC", 3, "Rapid (3s)", "3s", StageKind25m::rapid, kStagePurple },
    { StageType25m::rapidFire8s, "8SEC", 8, "8 Seconds", "8s", StageKind25m::timer, kStageGreen },
    { StageType25m::rapidFire6s, "6SEC", 6, "6 Seconds", "6s", StageKind25m::timer, kStageAmber },
    { StageType25m::rapidFire4s, "4SEC", 4, "4 Seconds", "4s", StageKind25m::rapid, kStageRed },
} };

// Returns a reference into the constant table, so it stays valid for the whole run.
const StageRow& rowOf(StageType25m stage)
{
    for (const StageRow& row : kStages) {
        if (row.stage == stage) {
            return row;
        }
    }
    // A stage value without a row is treated as the 150-second precision stage, so callers get a
    // usable row and need no error path.
    return kStages[1];
}

} // namespace

QString stageWireName25m(StageType25m stage)
{
    return QString::fromLatin1(rowOf(stage).wireName);
}

std::optional<StageType25m> stageFromWireName25m(const QString& wireName)
{
    // The comparison is exact, including case: "20SEC" gives timed20s, while "20sec" or an unknown
    // word gives nothing. There is no fallback stage in this direction, so the caller decides what
    // an unknown word means.
    for (const StageRow& row : kStages) {
        if (wireName == QLatin1String(row.wireName)) {
            return row.stage;
        }
    }
    return std::nullopt;
}

int stageTime25m(StageType25m stage)
{
    return rowOf(stage).seconds;
}

QString stageLabel25m(StageType25m stage)
{
    return QString::fromLatin1(rowOf(stage).label);
}

QString stageShortLabel25m(StageType25m stage)
{
    return QString::fromLatin1(rowOf(stage).shortLabel);
}

StageKind25m stageKind25m(StageType25m stage)
{
    return rowOf(stage).kind;
}

quint32 stageColour25m(StageType25m stage)
{
    return rowOf(stage).colour;
}

QString eventCode25m(std::optional<training::EventType> event)
{
    using training::EventType;
    // An empty optional compares unequal to each event, so a missing event passes all the tests
    // and ends at the standard pistol code.
    if (event == EventType::sportsPistol25m) {
        return QStringLiteral("SPORTS_25M");
    }
    if (event == EventType::centreFire25m) {
        return QStringLiteral("CENTREFIRE_25M");
    }
    if (event == EventType::rapidFire25m) {
        return QStringLiteral("RAPIDFIRE_25M");
    }
    return QStringLiteral("STANDARD_25M");
}

QString modeCode25m(training::MatchMode25m mode)
{
    switch (mode) {
    case training::MatchMode25m::match60:
        return QStringLiteral("MATCH60");
    case training::MatchMode25m::match30:
        return QStringLiteral("MATCH30");
    case training::MatchMode25m::practice:
    case training::MatchMode25m::rapidFire:
        // The rapid-fire presets run no fixed series count: the target's practice course.
        return QStringLiteral("PRACTICE");
    }
    // Reached only by a value outside the enumerators. With no default label in the switch, a
    // compiler can still warn when a new mode is not handled.
    return QStringLiteral("PRACTICE");
}

CompetitionPhase25m phaseFromState25m(const QString& state)
{
    // Upper-casing first makes the match independent of case, so "Green" and "GREEN" both give the
    // green phase.
    const QString upper = state.toUpper();
    if (upper == QLatin1String("LOAD")) {
        return CompetitionPhase25m::load;
    }
    if (upper == QLatin1String("READY")) {
        return CompetitionPhase25m::ready;
    }
    if (upper == QLatin1String("RED")) {
        return CompetitionPhase25m::red;
    }
    if (upper == QLatin1String("GREEN")) {
        return CompetitionPhase25m::green;
    }
    if (upper == QLatin1String("COMPLETE")) {
        return CompetitionPhase25m::seriesComplete;
    }
    if (upper == QLatin1String("STAGE_COMPLETE")) {
        return CompetitionPhase25m::stageComplete;
    }
    if (upper == QLatin1String("MATCH_COMPLETE")) {
        return CompetitionPhase25m::matchComplete;
    }
    if (upper == QLatin1String("STOPPED")) {
        return CompetitionPhase25m::stopped;
    }
    return CompetitionPhase25m::idle;
}

Json build25mEventCommand(training::MatchMode25m mode, std::optional<training::EventType> event)
{
    // For example, match30 without an event gives EVENT "STANDARD_25M" and MODE "MATCH30".
    Json command = Json::object();
    command["EVENT"] = eventCode25m(event);
    command["MODE"] = modeCode25m(mode);
    return command;
}

Json build25mLoadCommand()
{
    // The doubled braces make an object with the key LOAD; a single pair would build a two-element
    // array.
    return Json { { "LOAD", 60 } };
}

Json build25mSightingStart(int seconds)
{
    Json command = Json::object();
    command["START_SIGHTING"] = true;
    command["TIME"] = seconds;
    command["RED_TIME"] = 7;
    return command;
}

Json send25mSeriesStart(int greenSeconds, const QString& mode, int seriesNumber)
{
    Json command = Json::object();
    command["START_SERIES"] = true;
    command["SERIES_NUM"] = seriesNumber;
    command["RED_TIME"] = 7;
    command["GREEN_TIME"] = greenSeconds;
    command["MODE"] = mode;
    return command;
}

Json stageCommandName25m(StageType25m stage)
{
    // Goes through the wire name, so precision240s is sent as STAGE_CHANGE "300SEC".
    return Json { { "STAGE_CHANGE", stageWireName25m(stage) } };
}

Json send25mCourseChange(const QString& course)
{
    return Json { { "COURSE_CHANGE", course } };
}

Json send25mStop()
{
    return Json { { "STOP", true } };
}

std::unique_ptr<training::TargetGeometry> scoringFace25m(
    StageType25m stage, std::optional<training::EventType> event)
{
    using training::EventType;
    const EventType shot = event.value_or(EventType::standardPistol25m);
    // Only the 3-second stage switches sport and centre-fire pistol to the rapid-fire rings; their
    // 10-second stage, for instance, keeps the precision rings. A rapid-fire event uses the
    // rapid-fire rings whatever the stage. The caller owns the new geometry.
    const bool rapidStage = (shot == EventType::sportsPistol25m || shot == EventType::centreFire25m)
        && stage == StageType25m::rapid3s;
    if (shot == EventType::rapidFire25m || rapidStage) {
        return std::make_unique<training::RapidFireGeometry>();
    }
    return std::make_unique<training::PrecisionGeometry>();
}

} // namespace tarvex::target
