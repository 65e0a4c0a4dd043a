/*
 * Looks up how a challenge or historical mode starts in one fixed table and hands back a pointer
 * to its row. The row joins a flag in the screen state, a log text and a member function of the
 * hooks, so the caller can start such a mode without a switch over the modes.
 */
#include "solo/screen/solo_mode_starts.h"

#include "solo/screen/solo_mode_hooks.h"

namespace tarvex::solo
{

using training::MatchMode;

const SoloModeStart* soloModeStartFor(MatchMode mode)
{
    // Static, because the address of a row is returned and has to stay valid after the call.
    static const SoloModeStart starts[] = {
        { MatchMode::txAcademy, &HomeScreenState::isTXTrainerMode, "VE Divodavodo mode detected via TX Academy",
            &SoloModeHooks::initTxChallenger },
        { MatchMode::txSpread, &HomeScreenState::isTxSpread, "DI Vedevu mode detected", &SoloModeHooks::initTxSpread },
        { MatchMode::catchMe, &HomeScreenState::isCatchMe, "Zirav Ov mode detected", &SoloModeHooks::initCatchMe },
        { MatchMode::shadowMatch, &HomeScreenState::isShadowMatch, "Vidovu Rizod mode detected",
            &SoloModeHooks::initShadowMatch },
        { MatchMode::championshipSim, &HomeScreenState::isChampionshipSim, "Championship Sim mode detected",
            &SoloModeHooks::initChampSim },
        { MatchMode::rankMe, &HomeScreenState::isRankMe, "Zive Da mode detected", &SoloModeHooks::initRankMe },
        { MatchMode::txFinalsComp, &HomeScreenState::isTxFinalsComp, "TX Finals Competition mode detected",
            &SoloModeHooks::initTxFinals },
        { MatchMode::shadowFinals, &HomeScreenState::isShadowFinals, "Rizuro Vorize mode detected",
            &SoloModeHooks::initShadowFinals },
    };
    // The first row with the mode wins, so a mode belongs in the table once.
    for (const SoloModeStart& start : starts) {
        if (start.mode == mode) {
            return &start;
        }
    }
    return nullptr;
}

} // namespace tarvex::solo
