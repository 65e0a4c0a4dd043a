/*
 * Runs the lane side of a stage challenge and leaves the actual work to a subclass. beginRun
 * queues the start work and sets up a repeating clock watch; shots then go through the same serial
 * queue, so a shot's work can't overtake the start. Whichever path ends the run first goes through
 * publish, and m_finished turns the later ones away. m_tracked, m_finished and m_disposed gate
 * both the shot path and the clock path.
 */
#include "modes/challenges/spread_trainer/tx_lane_adapter.h"

#include "lane_display/display_state.h"
#include "modes/challenges/lane_time_expiry.h"

#include <QDateTime>

namespace tarvex::modes
{

namespace
{

constexpr std::chrono::milliseconds kAdapterLaneWatchPeriod { 1000 };

} // namespace

std::optional<TXTrainerCertificate> outcomeCertificateOf(const Json& json)
{
    if (const Json* certificate = jsonMember(json, "certificate"); certificate && certificate->is_object()) {
        try {
            return certificateFromMap(*certificate);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The error handler captures the tag itself because m_queue is built before m_tag. Both keep the
// bare pointer, so the text must outlive the adapter.
TxLaneAdapter::TxLaneAdapter(const char* tag, ModeTimerSource& timers)
    : m_timers(timers)
    , m_queue([tag](const QString& error) { debugLog(tag, QStringLiteral("queued work failed: ") + error + QLatin1Char('\n')); })
    , m_tag(tag)
{
}

TxLaneAdapter::~TxLaneAdapter()
{
    retire();
}

// Suspended start work holds its own reference to the flag and can still read it once the adapter
// is gone. The second call, from the base destructor, changes nothing.
void TxLaneAdapter::retire()
{
    *m_alive = false;
    m_watchTimer.reset();
}

void TxLaneAdapter::log(const QString& text) const
{
    debugLog(m_tag, text);
}

void TxLaneAdapter::beginRun(const lane_display::SoloModeStartContext& context, int shotLimit)
{
    m_eventType = context.event;
    m_shotLimit = shotLimit;
    if (!context.playerId) {
        log(QStringLiteral("guest session — progression is not tracked"));
        return;
    }
    const QString playerId = *context.playerId;
    m_queue.enqueue([this, playerId] { return startWork(playerId); });
    m_watchTimer = m_timers.every(kAdapterLaneWatchPeriod, [this] { onWatchTick(); });
}

void TxLaneAdapter::onShot(const training::Shot& shot, bool isSighting)
{
    if (isSighting || !m_tracked || m_finished || m_disposed) {
        return;
    }
    m_queue.enqueue([this, shot] { return shotWork(shot); });
}

QCoro::Task<> TxLaneAdapter::continueAfterShot(int processed, int streakBefore)
{
    if (processed < m_shotLimit) {
        if (m_host != nullptr) {
            m_host->notifyChanged();
        }
        co_return;
    }
    co_await completionWork(streakBefore);
}

void TxLaneAdapter::onWatchTick()
{
    if (!m_tracked || m_finished || m_disposed || m_host == nullptr) {
        return;
    }
    const std::optional<int> ranOut
        = laneTimeRanOutAt(m_host->displayStateOf(), QDateTime::currentMSecsSinceEpoch(), m_shotLimit);
    // Tests for a value, not for its size: time that ran out with 0 shots fired still fails the
    // run.
    if (!ranOut) {
        return;
    }
    const int fired = *ranOut;
    log(QStringLiteral("AUTO-FAIL: timer expired — %1/%2 shots fired").arg(fired).arg(m_shotLimit));
    timeRanOut(fired);
}

void TxLaneAdapter::publish(const QString& line, const Json& outcome)
{
    if (m_finished || m_disposed) {
        return;
    }
    // Set before anything is announced, so a call back into the adapter from a listener can't
    // publish a second time.
    m_finished = true;
    m_watchTimer.reset();
    if (m_host != nullptr && !line.isEmpty()) {
        m_host->announce(line);
    }
    m_outcome.set(outcome);
    if (m_host != nullptr) {
        m_host->finishSession();
    }
}

void TxLaneAdapter::stop(lane_display::SoloModeStopReason reason)
{
    Q_UNUSED(reason);
    m_watchTimer.reset();
}

void TxLaneAdapter::dispose()
{
    m_disposed = true;
    m_watchTimer.reset();
    disposeRun();
}

} // namespace tarvex::modes
