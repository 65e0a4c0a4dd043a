/*
 * Sends each routed shot to one of three recorder calls by the controller's own state, testing
 * initial sighting before the phase.
 */
#include "target/rifle_3p_shot_routing.h"

namespace tarvex::target
{

bool recordShotScore(Rifle3PShotRecorder& controller, double score)
{
    // Taken before recording, so changes the record call makes cannot reclassify this shot.
    const Rifle3PState state = controller.rifle3PState();
    if (state.isInitialSighting) {
        controller.recordInitialSightingShot();
        return false;
    }
    if (state.currentPhase == training::Position3PPhase::sighting) {
        controller.recordPositionSightingShot();
        return false;
    }
    return controller.recordMatchShot(score);
}

void routeRifle3PShot(bool isRifle3PMatch, Rifle3PShotRecorder* controller, double decimalScore)
{
    if (!isRifle3PMatch || controller == nullptr) {
        return;
    }
    recordShotScore(*controller, decimalScore);
}

} // namespace tarvex::target
