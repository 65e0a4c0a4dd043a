#pragma once

#include "platform/json.h"
#include "training/discipline_enums.h"

namespace tarvex::solo
{

// Where a three-positions match stands, as the screen's views show it.
struct Rifle3PState {
    training::RiflePosition currentPosition = training::RiflePosition::kneeling;
    training::Position3PPhase currentPhase = training::Position3PPhase::sighting;
    int shotsInPosition = 0;
    int sightingShotsInPosition = 0;
    int totalMatchShots = 0;
    bool isInitialSighting = true;
    int targetShotsPerPosition = 20;
    // Set when a position is finished, until the shooter answers the change.
    bool positionChangePending = false;
};

// The solo screen's view of the 50 m three-positions match controller; the mode framework
// supplies it through SoloModeHooks.
class SoloRifle3PController
{
public:
    virtual ~SoloRifle3PController() = default;
    // The state's map form (currentPosition, currentPhase, shotsInPosition, ...).
    virtual Json stateToMap() const = 0;
    virtual void restoreState(const Json& map) = 0;
    // Rebuilds the counts of a session saved without a three-positions state.
    virtual void reconcileCounts(int shotsFired, int shotsPerPosition) = 0;
    // In the sighting before the first position.
    virtual bool isInitialSighting() const = 0;
    // The current position is in its sighting phase.
    virtual bool isSightingPhase() const = 0;
    virtual Rifle3PState state() const = 0;
    // The shooter took the change of position: the pending flag clears, the listeners are told.
    virtual void acknowledgePositionChange() = 0;
    // The position's sighting is skipped: its sighting count becomes 0, the pending flag clears,
    // the phase becomes match (published on the phase stream) and the listeners are told.
    virtual void skipPositionSighting() = 0;
    // The match phase of the current position begins.
    virtual void startPositionMatch() = 0;
    // The screen left its sighting phase: the kneeling match begins.
    virtual void endInitialSighting() { }
    virtual void dispose() { }
};

} // namespace tarvex::solo
