#pragma once

#include "platform/json.h"
#include "target/competition_phase_25m.h"
#include "target/stage_type_25m.h"
#include "training/discipline_enums.h"
#include "training/event_type.h"
#include "training/target_geometry.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarvex::target
{

// The 25 m course commands, each one object with its keys in the order the
// target reads them. Times are whole seconds.

// The icon a stage is drawn with.
enum class StageKind25m { precision, timer, rapid };

// "SIGHTING", "150SEC", ... "300SEC" for the 240-second precision stage.
QString stageWireName25m(StageType25m stage);
std::optional<StageType25m> stageFromWireName25m(const QString& wireName);
int stageTime25m(StageType25m stage);
// "Sighting", "150 Seconds", "Precision (4 min)", ...: dialogs and speech.
QString stageLabel25m(StageType25m stage);
// "SIG", "150s", "240s", ...: buttons and the course bar.
QString stageShortLabel25m(StageType25m stage);
StageKind25m stageKind25m(StageType25m stage);
// 0xAARRGGBB: the stage's mark wherever it is drawn.
quint32 stageColour25m(StageType25m stage);

// "SPORTS_25M", "CENTREFIRE_25M", "RAPIDFIRE_25M", else "STANDARD_25M".
QString eventCode25m(std::optional<training::EventType> event);
// "MATCH60", "MATCH30", "PRACTICE".
QString modeCode25m(training::MatchMode25m mode);
// "LOAD" -> load, ..., anything else idle.
CompetitionPhase25m phaseFromState25m(const QString& state);

Json build25mEventCommand(training::MatchMode25m mode, std::optional<training::EventType> event);
Json build25mLoadCommand();
Json build25mSightingStart(int seconds);
// Mode "CYCLE" or "SERIES".
Json send25mSeriesStart(int greenSeconds, const QString& mode, int seriesNumber);
Json stageCommandName25m(StageType25m stage);
// "RAPID" or "PRECISION".
Json send25mCourseChange(const QString& course);
Json send25mStop();

// Rapid-fire rings for rapid fire, and for sport and centre-fire pistol in
// their rapid stage; precision rings otherwise. No event is standard pistol.
std::unique_ptr<training::TargetGeometry> scoringFace25m(
    StageType25m stage, std::optional<training::EventType> event);

} // namespace tarvex::target
