/*
 * Carries a solo mode's requests to the display state service. Calls that act on the service first
 * ask it whether this host is still valid and do nothing if not, while the reading calls skip that
 * question. Clock, badge and phase changes are applied before changed() is emitted, so listeners
 * find the new values.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/lane_solo_session.h"
#include "training/solo_session_recorder.h"

namespace tarvex::lane_display
{

namespace
{

// The match time of a 60-shot match, which a lane without a config reports.
constexpr int kUnconfiguredMatchSeconds = 4500;

} // namespace

// The key is read from the adapter once, here; without an adapter it is empty.
SoloModeHost::SoloModeHost(DisplayStateService& service, LaneModeAdapter* adapter)
    : m_service(service)
    , m_adapter(adapter)
    , m_key(adapter != nullptr ? adapter->soloModeKey() : QString())
{
}

bool SoloModeHost::guard(const char* operation) const
{
    // The host identifies itself by its address and names the operation; the service decides
    // whether it may still act.
    return m_service.isModeHostValid(this, QString::fromLatin1(operation));
}

void SoloModeHost::announce(const QString& text)
{
    if (!guard("announce")) {
        return;
    }
    // The text is copied into the callback, which therefore doesn't depend on the caller's string.
    m_service.runWhenReady(
        [text](audio::SoloAnnouncer& announcer) -> QCoro::Task<> { co_await announcer.announce(text); });
}

void SoloModeHost::injectShot(const training::Shot& shot)
{
    if (!guard("injectShot")) {
        return;
    }
    m_service.applyShot(shot, false, true);
}

void SoloModeHost::publishClockBadge(const QString& text, int seconds)
{
    if (!guard("publishClockBadge")) {
        return;
    }
    m_service.updateDisplayState([&text, seconds](DisplayState& s) {
        s.finalsTimerLabel = text;
        s.finalsTimerRemaining = seconds;
    });
    Q_EMIT m_service.changed();
}

void SoloModeHost::finishSession()
{
    if (!guard("finishSession")) {
        return;
    }
    finishSoloSession(m_service);
}

// The phase argument is ignored: the service is put into the match phase with the given duration
// each time.
void SoloModeHost::changePhase(training::MatchPhase phase, qint64 durationMs)
{
    Q_UNUSED(phase);
    if (!guard("changePhase")) {
        return;
    }
    m_service.changePhase(training::MatchPhase::match, durationMs);
    // Clears the call-outs marked as announced, so marks from before the change don't carry over.
    m_service.clearAnnouncedCallOuts();
    Q_EMIT m_service.changed();
}

void SoloModeHost::pauseTimer()
{
    if (!guard("pauseTimer")) {
        return;
    }
    m_service.pauseClock();
    Q_EMIT m_service.changed();
}

void SoloModeHost::resumeTimer()
{
    if (!guard("resumeTimer")) {
        return;
    }
    m_service.resumeClock();
    Q_EMIT m_service.changed();
}

void SoloModeHost::setPhaseElapsed(qint64 elapsedMs)
{
    if (!guard("setPhaseElapsed")) {
        return;
    }
    // The current pause state is passed back in, so moving the clock neither starts nor stops it.
    m_service.setElapsed(elapsedMs, m_service.state().isPaused);
    Q_EMIT m_service.changed();
}

void SoloModeHost::notifyChanged()
{
    if (!guard("notifyChanged")) {
        return;
    }
    // Emits both signals without changing anything in the service, stateChanged() before
    // changed().
    Q_EMIT m_service.stateChanged();
    Q_EMIT m_service.changed();
}

void SoloModeHost::setShowSightingShots(bool show)
{
    if (!guard("setShowSightingShots")) {
        return;
    }
    m_service.setShowSightingShots(show);
}

std::optional<QString> SoloModeHost::currentSessionIdOf() const
{
    training::SoloSessionRecorder* recorder = m_service.recorder();
    // There is no id in two cases: the service has no recorder, or the recorder has no recording.
    if (recorder == nullptr || !recorder->recording()) {
        return std::nullopt;
    }
    return recorder->recording()->sessionId;
}

QCoro::Task<> SoloModeHost::awaitSessionRecorded() const
{
    // Without a recorder there is nothing to wait for and the task completes at once.
    QPointer<training::SoloSessionRecorder> recorder(m_service.recorder());
    if (recorder) {
        co_await recorder->settled();
    }
}

const DisplayState& SoloModeHost::displayStateOf() const
{
    return m_service.state();
}

int SoloModeHost::matchDurationOf() const
{
    const DisplayState& state = m_service.state();
    // With a session its own match duration is used; without one the result is 4500 seconds, which
    // is 75 minutes.
    return state.session ? state.session->matchDuration : kUnconfiguredMatchSeconds;
}

} // namespace tarvex::lane_display
