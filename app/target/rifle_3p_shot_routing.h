#pragma once

#include "training/discipline_enums.h"

namespace tarvex::target
{

// What the solo screen's shot intake reads of the three-position controller.
struct Rifle3PState {
    bool isInitialSighting = false;
    training::Position3PPhase currentPhase = training::Position3PPhase::sighting;
    training::RiflePosition currentPosition = training::RiflePosition::kneeling;
};

// The three-position controller as the shot intake sees it; the mode
// framework's controller implements it.
class Rifle3PShotRecorder
{
public:
    virtual ~Rifle3PShotRecorder() = default;

    virtual Rifle3PState rifle3PState() const = 0;
    virtual void recordInitialSightingShot() = 0;
    virtual void recordPositionSightingShot() = 0;
    // True when the shot completed a position and the next one starts its sighting.
    virtual bool recordMatchShot(double score) = 0;
};

// The controller's own state decides what the shot counts as, not the
// screen's phase; only match shots pass their (decimal) score.
bool recordShotScore(Rifle3PShotRecorder& controller, double score);

// Every shot the solo screen takes in, in a three-position match only.
void routeRifle3PShot(bool isRifle3PMatch, Rifle3PShotRecorder* controller, double decimalScore);

} // namespace tarvex::target
