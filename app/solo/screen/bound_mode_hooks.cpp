/*
 * Passes each call on to the mode hooks with the stored screen put in front of the caller's own
 * arguments. It keeps two references and no state of its own, so answers come fresh from the hooks
 * on every call. A new hook that needs the screen can follow the same pattern.
 */
#include "solo/screen/bound_mode_hooks.h"

#include "solo/screen/solo_mode_hooks.h"

namespace tarvex::solo
{

// Neither object is owned, and both must outlive this one. The references cannot be changed later,
// so another screen needs another instance.
BoundModeHooks::BoundModeHooks(SoloModeHooks& hooks, HomeScreenController& screen)
    : m_hooks(hooks)
    , m_screen(screen)
{
}

// Const covers only the references here, not the objects behind them: the hook still receives the
// screen as non-const.
bool BoundModeHooks::finalsBreakActive() const
{
    return m_hooks.finalsBreakActive(m_screen);
}

bool BoundModeHooks::finalsLoadActive() const
{
    return m_hooks.finalsLoadActive(m_screen);
}

bool BoundModeHooks::finalsTimeUp() const
{
    return m_hooks.finalsTimeUp(m_screen);
}

bool BoundModeHooks::rifle3PFinalsInSightingStage() const
{
    return m_hooks.rifle3PFinalsInSightingStage(m_screen);
}

bool BoundModeHooks::rifle3PFinalsBreakActive() const
{
    return m_hooks.rifle3PFinalsBreakActive(m_screen);
}

bool BoundModeHooks::rifle3PFinalsLoadActive() const
{
    return m_hooks.rifle3PFinalsLoadActive(m_screen);
}

bool BoundModeHooks::rifle3PFinalsLateShot() const
{
    return m_hooks.rifle3PFinalsLateShot(m_screen);
}

// Not a coroutine itself: it hands back the hook's own task, so awaiting it waits for the hook's
// work and receives its exceptions.
QCoro::Task<> BoundModeHooks::onTxTrainerShot(const training::Shot& shot)
{
    return m_hooks.onTxTrainerShot(m_screen, shot);
}

QCoro::Task<> BoundModeHooks::onTxSpreadShot(const training::Shot& shot)
{
    return m_hooks.onTxSpreadShot(m_screen, shot);
}

QCoro::Task<> BoundModeHooks::onCatchMeShot(const training::Shot& shot, bool isVirtual)
{
    return m_hooks.onCatchMeShot(m_screen, shot, isVirtual);
}

// With no task to return, the caller has nothing to await; it goes on once the hook call returns.
void BoundModeHooks::onShadowMatchShot(const training::Shot& shot)
{
    m_hooks.onShadowMatchShot(m_screen, shot);
}

void BoundModeHooks::onTxFinalsShot(const training::Shot& shot)
{
    m_hooks.onTxFinalsShot(m_screen, shot);
}

void BoundModeHooks::onShadowFinalsShot(const training::Shot& shot)
{
    m_hooks.onShadowFinalsShot(m_screen, shot);
}

void BoundModeHooks::onRifle3PFinalsShot(const training::Shot& shot)
{
    m_hooks.onRifle3PFinalsShot(m_screen, shot);
}

void BoundModeHooks::onRifle3PMatchShot(const training::Shot& shot)
{
    m_hooks.onRifle3PMatchShot(m_screen, shot);
}

// Unlike the other per-shot steps, this one passes no shot, only the screen.
void BoundModeHooks::completeSeriesOnShot()
{
    m_hooks.completeSeriesOnShot(m_screen);
}

// The caller gets the hook's task here too and must await it if later steps depend on the session
// being complete.
QCoro::Task<> BoundModeHooks::completeTXTrainerSession()
{
    return m_hooks.completeTXTrainerSession(m_screen);
}

QCoro::Task<> BoundModeHooks::completeCatchMeSession()
{
    return m_hooks.completeCatchMeSession(m_screen);
}

void BoundModeHooks::completeShadowMatch()
{
    m_hooks.completeShadowMatch(m_screen);
}

void BoundModeHooks::completeShadowFinals()
{
    m_hooks.completeShadowFinals(m_screen);
}

void BoundModeHooks::completeChampSim()
{
    m_hooks.completeChampSim(m_screen);
}

void BoundModeHooks::completeRankMe()
{
    m_hooks.completeRankMe(m_screen);
}

void BoundModeHooks::completeTxFinals()
{
    m_hooks.completeTxFinals(m_screen);
}

void BoundModeHooks::continueToCertificate()
{
    m_hooks.continueToCertificate(m_screen);
}

void BoundModeHooks::endRifle3PInitialSighting()
{
    m_hooks.endRifle3PInitialSighting(m_screen);
}

void BoundModeHooks::startVirtualShotPlayback()
{
    m_hooks.startVirtualShotPlayback(m_screen);
}

void BoundModeHooks::startShadowMatch()
{
    m_hooks.startShadowMatch(m_screen);
}

} // namespace tarvex::solo
