/*
 * Gives the fixed duration of each stage of a solo ISSF final.
 */
#include "solo/views/finals_phase.h"

namespace tarvex::solo
{

std::chrono::seconds finalsPhaseTime(FinalsPhase phase)
{
    switch (phase) {
    case FinalsPhase::sighting:
        return std::chrono::seconds(300);
    case FinalsPhase::firstStage:
        return std::chrono::seconds(250);
    case FinalsPhase::secondStage:
        return std::chrono::seconds(50);
    case FinalsPhase::completed:
        // Leaves the switch for the shared zero below, which also covers values outside the
        // enumerators.
        break;
    }
    return std::chrono::seconds(0);
}

} // namespace tarvex::solo
