#pragma once

#include "platform/json.h"

namespace tarvex::solo
{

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
    virtual void dispose() { }
};

} // namespace tarvex::solo
