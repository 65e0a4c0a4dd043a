/*
 * Counts a phase down from a loaded duration and tells the rest of the program through a notifier,
 * the changed signal and two callbacks. setPhase loads a phase at rest, start or resume notes the
 * clock and starts the ticker, and onTick works out what is left until complete ends the phase.
 * Elapsed time is the sum of finished running stretches in m_accumulated plus the stretch since
 * m_startedAt. State is changed first, then published, and changed is emitted after that, so
 * listeners read the new values.
 */
#include "range/controller/timer_service.h"

#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QDateTime>

namespace tarvex::range
{

namespace
{

using std::chrono::milliseconds;

void timerLog(const QString& text)
{
    debugLog("TimerService", text);
}

} // namespace

QString timerText(milliseconds remaining)
{
    // Negative time shows as zero and part seconds are dropped: 65999 ms is 65 s and gives
    // "01:05".
    const qint64 seconds = std::max<qint64>(0, remaining.count()) / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString TimerState::toString() const
{
    return QStringLiteral("TimerState(%1, phase: %2, running: %3)")
        .arg(timerText(remaining), training::valueName(phase), boolText(isRunning));
}

TimerService::TimerService(TimerTiming timing, Clock nowMs, QObject* parent)
    : QObject(parent)
    , m_timing(timing)
    , m_now(std::move(nowMs))
{
    m_ticker.setInterval(m_timing.tickMs);
    connect(&m_ticker, &QTimer::timeout, this, &TimerService::onTick);
    timerLog(QStringLiteral("Initialized"));
}

TimerService::~TimerService()
{
    m_ticker.stop();
    m_stateNotifier.dispose();
}

qint64 TimerService::now() const
{
    // Only differences between two readings are used, so a supplied clock may start at any value
    // as long as it counts milliseconds.
    return m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
}

void TimerService::publish()
{
    m_stateNotifier.set(m_state);
}

void TimerService::setPhase(training::MatchPhase phase, milliseconds duration)
{
    // Both parts of the elapsed time are cleared, so the new duration is counted from the next
    // start.
    m_startedAt.reset();
    m_accumulated = 0;
    m_state = TimerState { duration, duration, false, false, phase, TimerMode::countDown };
    publish();
    if (m_onPhaseChanged) {
        m_onPhaseChanged(phase);
    }
    Q_EMIT changed();
}

void TimerService::start()
{
    // Starting again while running would move m_startedAt forward and give back time already
    // spent.
    if (m_state.isRunning && !m_state.isPaused) {
        return;
    }
    m_startedAt = now();
    m_state.isRunning = true;
    m_state.isPaused = false;
    publish();
    m_ticker.start();
    Q_EMIT changed();
    timerLog(QStringLiteral("Started: ") + timerText(m_state.remaining));
}

void TimerService::startMatch()
{
    // The phase has to be loaded before start, since setPhase leaves the timer not running.
    setPhase(training::MatchPhase::match, m_matchDuration);
    start();
}

void TimerService::startWith(milliseconds remaining, training::MatchPhase phase)
{
    setPhase(phase, remaining);
    start();
}

void TimerService::onTick()
{
    try {
        // What counts is whole seconds. With a total of 10000 ms and 3200 ms elapsed, 6800 ms are
        // left and shown as "00:06"; with 9100 ms elapsed, the last 900 ms count as zero and the
        // phase completes. A phase loaded with less than one second completes on its first tick.
        if (m_state.remaining.count() / 1000 > 0) {
            const qint64 elapsed = m_accumulated + (m_startedAt ? now() - *m_startedAt : 0);
            const milliseconds left = m_state.total - milliseconds(elapsed);
            if (left.count() / 1000 > 0) {
                m_state.remaining = left;
                publish();
                Q_EMIT changed();
                return;
            }
            m_state.remaining = milliseconds(0);
            publish();
        }
        complete();
    } catch (const std::exception& e) {
        timerLog(QStringLiteral("Error in _onTick: ") + errorText(e));
    }
}

void TimerService::complete()
{
    // The ticker is stopped and the state settled before the callback runs, so the callback may
    // load and start the next phase without the lines after it undoing that.
    m_ticker.stop();
    m_state.isRunning = false;
    m_state.remaining = milliseconds(0);
    publish();
    if (m_onComplete) {
        m_onComplete();
    }
    Q_EMIT changed();
    timerLog(QStringLiteral("Timer complete for phase: ") + training::valueName(m_state.phase));
}

void TimerService::pause()
{
    if (!m_state.isRunning || m_state.isPaused) {
        return;
    }
    m_ticker.stop();
    if (m_startedAt) {
        // Started at 1000 and paused at 4000, this banks 3000 ms. Resumed at 9000, a tick at 10000
        // finds 3000 + 1000 ms elapsed, so the pause costs nothing. isRunning stays true while
        // paused.
        m_accumulated += now() - *m_startedAt;
        m_startedAt.reset();
    }
    m_state.isPaused = true;
    publish();
    Q_EMIT changed();
    timerLog(QStringLiteral("Paused: ") + timerText(m_state.remaining));
}

void TimerService::resume()
{
    if (!m_state.isPaused) {
        return;
    }
    m_startedAt = now();
    m_state.isPaused = false;
    publish();
    m_ticker.start();
    Q_EMIT changed();
    timerLog(QStringLiteral("Resumed: ") + timerText(m_state.remaining));
}

void TimerService::stop()
{
    m_ticker.stop();
    m_state.isRunning = false;
    m_state.isPaused = false;
    publish();
    Q_EMIT changed();
    timerLog(QStringLiteral("Stopped"));
}

void TimerService::reset()
{
    // Listeners are told twice, first of the stop and then of the blank state. The match duration
    // and the callbacks are kept.
    stop();
    m_startedAt.reset();
    m_accumulated = 0;
    m_state = TimerState {};
    publish();
    Q_EMIT changed();
}

} // namespace tarvex::range

#include "moc_timer_service.cpp"
