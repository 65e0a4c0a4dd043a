/*
 * Leads a simulated match through its phases, with the replayer as the source of elapsed time. A
 * one-second timer tells listeners to refresh and, in the match phase, checks whether the match is
 * over. Once ended, the match cannot be started again.
 */
#include "modes/range_simulation/simulation_clock.h"

#include <algorithm>

namespace tarvex::simulation
{

SimulationClock::SimulationClock(
    AcademyCatalogEvent event, GhostReplayer& replayer, SimTickSource& ticks, QObject* parent)
    : QObject(parent)
    , m_event(std::move(event))
    , m_replayer(replayer)
    , m_timer(ticks.makeTimer(1000, [this] { everySecond(); }))
{
    // The timer runs from construction on, so listeners are refreshed during the sighters too.
    m_timer->start();
}

SimulationClock::~SimulationClock() = default;

qint64 SimulationClock::limitMsFor(const AcademyCatalogEvent& event)
{
    if (event.timeLimitMs >= 1) {
        return event.timeLimitMs;
    }
    if (event.durationMs >= 1) {
        return event.durationMs;
    }
    return kDefaultLimitMs;
}

qint64 SimulationClock::remainingMs() const
{
    // A check comes once a second, so the replayer may run past the limit before the match ends;
    // the result is held at 0 then.
    return std::max<qint64>(0, limitMsFor(m_event) - m_replayer.elapsedMs());
}

void SimulationClock::startMatch()
{
    if (m_matchEnded || m_replayer.isStarted()) {
        return;
    }
    if (m_phase == AcademyPhase::sighters) {
        m_phase = AcademyPhase::match;
    }
    m_replayer.start();
    Q_EMIT changed();
}

// Changes the phase only; the replayer stays still until startMatch, which accepts the match phase
// as well.
void SimulationClock::skipSighters()
{
    if (m_phase != AcademyPhase::sighters) {
        return;
    }
    m_phase = AcademyPhase::match;
    Q_EMIT changed();
}

void SimulationClock::abandon()
{
    if (m_matchEnded) {
        return;
    }
    m_matchEnded = true;
    m_phase = AcademyPhase::ended;
    m_replayer.stop();
    m_timer->stop();
    Q_EMIT changed();
}

// Halts the replayer only. The phase stays and the one-second timer goes on ticking.
void SimulationClock::pause()
{
    m_replayer.pause();
    Q_EMIT changed();
}

void SimulationClock::resume()
{
    m_replayer.resume();
    Q_EMIT changed();
}

void SimulationClock::dispose()
{
    m_disposed = true;
    m_timer->stop();
}

void SimulationClock::everySecond()
{
    if (m_disposed) {
        return;
    }
    if (!m_matchEnded && m_phase == AcademyPhase::match) {
        if (m_replayer.allGhostsDone() || m_replayer.elapsedMs() >= limitMsFor(m_event)) {
            endNaturally();
        }
    }
    Q_EMIT changed();
}

// Sends no signal itself: everySecond emits changed right after, when the final state is set.
void SimulationClock::endNaturally()
{
    m_reachedNaturalEnd = true;
    m_matchEnded = true;
    m_phase = AcademyPhase::ended;
    m_replayer.stop();
    m_timer->stop();
}

} // namespace tarvex::simulation

#include "moc_simulation_clock.cpp"
