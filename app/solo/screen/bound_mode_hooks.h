#pragma once

#include "training/shot.h"

#include <QCoroTask>

namespace tarvex::solo
{

class HomeScreenController;
class SoloModeHooks;

// The mode hooks bound to the screen they run for: the shot, clock and completion flows call the
// active mode through it without holding the screen themselves.
class BoundModeHooks
{
public:
    BoundModeHooks(SoloModeHooks& hooks, HomeScreenController& screen);

    // Shot gates and the late-shot rule of the finals.
    bool finalsBreakActive() const;
    bool finalsLoadActive() const;
    bool finalsTimeUp() const;
    bool rifle3PFinalsInSightingStage() const;
    bool rifle3PFinalsBreakActive() const;
    bool rifle3PFinalsLoadActive() const;
    bool rifle3PFinalsLateShot() const;

    // Per-shot steps.
    QCoro::Task<> onTxTrainerShot(const training::Shot& shot);
    QCoro::Task<> onTxSpreadShot(const training::Shot& shot);
    QCoro::Task<> onCatchMeShot(const training::Shot& shot, bool isVirtual);
    void onShadowMatchShot(const training::Shot& shot);
    void onTxFinalsShot(const training::Shot& shot);
    void onShadowFinalsShot(const training::Shot& shot);
    void onRifle3PFinalsShot(const training::Shot& shot);
    void onRifle3PMatchShot(const training::Shot& shot);
    void completeSeriesOnShot();

    // Completions.
    QCoro::Task<> completeTXTrainerSession();
    QCoro::Task<> completeCatchMeSession();
    void completeShadowMatch();
    void completeShadowFinals();
    void completeChampSim();
    void completeRankMe();
    void completeTxFinals();
    void continueToCertificate();

    // Phase changes.
    void endRifle3PInitialSighting();
    void startVirtualShotPlayback();
    void startShadowMatch();

private:
    SoloModeHooks& m_hooks;
    HomeScreenController& m_screen;
};

} // namespace tarvex::solo
