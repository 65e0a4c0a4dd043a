#pragma once

#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_rifle3p_controller.h"
#include "solo/screen/solo_rifle3p_finals_controller.h"
#include "solo/screen/solo_tx_challenge_steps.h"
#include "training/shot.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::solo
{

class HomeScreenController;
struct SoloModeEngines;

// What the solo screen calls on the challenge, historical and finals modes. Every method does
// nothing by default, so the screen runs practice and the 40- and 60-shot matches on the base
// class alone; a mode subsystem overrides what it takes part in.
class SoloModeHooks
{
public:
    // The engines and steps the default methods run on; none: every mode runs as a plain session.
    // They must outlive the hooks.
    explicit SoloModeHooks(const SoloModeEngines* engines = nullptr)
        : m_engines(engines)
    {
    }
    virtual ~SoloModeHooks() = default;

    const SoloModeEngines& engines() const;

    // Mode starts, one per mode flag.
    // The registered DI Vedevu and VE Divodavodo steps (solo_mode_engines.h) run them.
    virtual void initTxChallenger(HomeScreenController& screen);
    virtual void initTxSpread(HomeScreenController& screen);
    // The registered Zirav Ov steps (solo_mode_engines.h) run it; nothing without them.
    virtual void initCatchMe(HomeScreenController& screen);
    // The registered Vidovu Rizod steps (solo_shadow_match_steps.h) run these; nothing without them.
    virtual void initShadowMatch(HomeScreenController& screen);
    // The registered field-ranking steps (solo_field_mode_steps.h) run these; nothing without them.
    virtual void initChampSim(HomeScreenController& screen);
    virtual void initRankMe(HomeScreenController& screen);
    virtual void initTxFinals(HomeScreenController& screen);
    // The registered race steps (solo_shadow_finals_steps.h) run it; nothing without them.
    virtual void initShadowFinals(HomeScreenController& screen);

    // The controllers of the finals-type modes and the three-positions match: the registered
    // engines' (solo_mode_engines.h), none without them.
    virtual std::unique_ptr<SoloFinalsController> createFinalsController(HomeScreenController& screen);
    virtual std::unique_ptr<SoloRifle3PController> createRifle3PController(
        HomeScreenController& screen, int shotsPerPosition);
    virtual std::unique_ptr<SoloRifle3PFinalsController> createRifle3PFinalsController(
        HomeScreenController& screen);

    // The 25 m course detection at start-up.
    virtual void detect25mEvent(HomeScreenController& screen) { (void)screen; }

    // Per-shot steps of the modes; each gets the recorded match shot.
    virtual QCoro::Task<> onTxTrainerShot(HomeScreenController& screen, training::Shot shot);
    virtual QCoro::Task<> onTxSpreadShot(HomeScreenController& screen, training::Shot shot);
    virtual QCoro::Task<> onCatchMeShot(HomeScreenController& screen, training::Shot shot, bool isVirtual);
    virtual void onShadowMatchShot(HomeScreenController& screen, const training::Shot& shot);
    virtual void onTxFinalsShot(HomeScreenController& screen, const training::Shot& shot);
    virtual void onShadowFinalsShot(HomeScreenController& screen, const training::Shot& shot);

    // Completions of the modes.
    virtual QCoro::Task<> completeTXTrainerSession(HomeScreenController& screen);
    virtual QCoro::Task<> completeCatchMeSession(HomeScreenController& screen);
    virtual void completeShadowMatch(HomeScreenController& screen);
    virtual void completeShadowFinals(HomeScreenController& screen);
    virtual void completeChampSim(HomeScreenController& screen);
    virtual void completeRankMe(HomeScreenController& screen);
    virtual void completeTxFinals(HomeScreenController& screen);
    // Opens the certificate from the match-complete card.
    virtual void continueToCertificate(HomeScreenController& screen) { (void)screen; }

    // The opponent's shots per series over the target views: the registered Vidovu Rizod or
    // Rizuro Vorize steps' while their race runs, none otherwise.
    virtual std::optional<QList<QList<training::Shot>>> shadowOpponentShotsBySeries(
        HomeScreenController& screen);

    // The DI Vedevu run's shots and threshold for the group readouts; none outside a run.
    virtual std::optional<SoloTxChallengeSteps::SpreadState> txSpreadState(HomeScreenController& screen);
    // The Zirav Ov run's average still needed per remaining shot, for the series grid's fills; none
    // outside a run.
    virtual std::optional<double> catchMeRequiredAverage(HomeScreenController& screen);
    // The VE Divodavodo run's minimum for the score panel; none outside a run.
    virtual std::optional<SoloTxChallengeSteps::TrainerMinimum> txTrainerMinimum(HomeScreenController& screen);

    // Leaving the screen: the certificate timer and the Shadow modes' shot follow-up timers.
    virtual void cancelModeTimers(HomeScreenController& screen);

    // Finals windows of the shot intake and the late-shot rule: the screen's finals controller's.
    virtual bool finalsBreakActive(HomeScreenController& screen) const;
    virtual bool finalsLoadActive(HomeScreenController& screen) const;
    virtual bool finalsTimeUp(HomeScreenController& screen) const;
    // An accepted match shot of the final's first or second stage.
    virtual void completeSeriesOnShot(HomeScreenController& screen);
    // The three-positions final's windows and shots: its controller's.
    virtual bool rifle3PFinalsInSightingStage(HomeScreenController& screen) const;
    virtual bool rifle3PFinalsBreakActive(HomeScreenController& screen) const;
    virtual bool rifle3PFinalsLoadActive(HomeScreenController& screen) const;
    virtual bool rifle3PFinalsLateShot(HomeScreenController& screen) const;
    virtual void onRifle3PFinalsShot(HomeScreenController& screen, const training::Shot& shot);
    // The three-positions match: every recorded shot, and the end of its initial sighting.
    virtual void onRifle3PMatchShot(HomeScreenController& screen, const training::Shot& shot);
    virtual void endRifle3PInitialSighting(HomeScreenController& screen);
    // When match time begins.
    virtual void startVirtualShotPlayback(HomeScreenController& screen);
    // The START of the Zirav Ov Challenge Set panel.
    virtual void startCatchMeShooting(HomeScreenController& screen);
    virtual void startShadowMatch(HomeScreenController& screen);

private:
    const SoloModeEngines* m_engines;
};

} // namespace tarvex::solo
