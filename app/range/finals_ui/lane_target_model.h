#pragma once

#include "competition/finals/finals_engine_state.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::range
{
class LaneManager;
}

namespace tarvex::range::finals_ui
{

enum class PipMark { fired, dnf, pending };
enum class ShotTextTone { grey, red, blue };

// What one finalist's tile shows, worked out from the engine state and the lane registry.
struct LaneTargetInputs {
    int lane = 0;
    QString name;
    double cumulative = 0.0;
    finals::FinalsStage stage = finals::FinalsStage::setup;
    training::EventType event = training::EventType::airPistol10m;
    bool registry = false;
    bool offline = false;
    bool armed = false;
    bool inShootOff = false;
    bool preShooting = false;
    // Some lane armed and the final not paused.
    bool windowRunning = false;
    std::optional<finals::ShootOffShot> shootOffShot;
    // The finalist's shots of the current stage, as the tile and the lane view show them.
    QList<finals::FinalsLaneShot> stageShots;
    // The finalist's shots before stageShots, 0..24.
    int hiddenEarlier = 0;
    // The lane's sighters on the range; empty without a lane registry.
    QList<training::Shot> sightingShots;
    // What the tile's face draws and the number its first shot carries minus one.
    QList<training::Shot> drawnShots;
    int hiddenCount = 0;
    QString shotText;
    ShotTextTone shotTone = ShotTextTone::blue;
    // One per pip, in order; empty when the tile shows none.
    QList<PipMark> pips;

    bool operator==(const LaneTargetInputs&) const = default;
};

QList<finals::FinalsLaneShot> stageShotsOf(const finals::FinalsEngineState& state, const finals::FinalsLaneState& finalist);

// lanes is null when no lane registry is registered: then nothing is offline and there are no sighters.
LaneTargetInputs laneTargetInputs(const finals::FinalsEngineState& state, const finals::FinalsLaneState& finalist,
    training::EventType event, const range::LaneManager* lanes);

// A finals shot as the faces draw it.
training::Shot drawableShot(double value, double x, double y);

} // namespace tarvex::range::finals_ui
