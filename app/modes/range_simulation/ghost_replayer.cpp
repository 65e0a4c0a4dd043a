/*
 * Replays whole matches of several ghosts against one shared match time. start() emits what is due
 * at once and sets the timer going; each tick then adds 100 ms and calls emitDue(), until every
 * cursor is at its end. The position of a replay is just m_elapsedMs and each cursor's nextShot.
 */
#include "modes/range_simulation/ghost_replayer.h"

#include <algorithm>
#include <utility>

namespace tarvex::simulation
{

QString toStoredName(AcademyPhase phase)
{
    return training::valueName(phase);
}

GhostReplayer::GhostReplayer(std::vector<GhostCursor> cursors, EmitStep emitStep, SimTickSource& ticks)
    : m_cursors(std::move(cursors))
    , m_emit(std::move(emitStep))
    , m_timer(ticks.makeTimer(kTickMs, [this] { tick(true); }))
{
}

GhostReplayer::~GhostReplayer() = default;

void GhostReplayer::start()
{
    if (m_started || m_ended) {
        return;
    }
    m_started = true;
    tick(false);
    if (!allGhostsDone()) {
        m_timer->start();
    }
}

void GhostReplayer::stop()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_timer->stop();
}

void GhostReplayer::pause()
{
    if (!m_started || m_ended || m_paused) {
        return;
    }
    m_paused = true;
    m_timer->stop();
}

void GhostReplayer::resume()
{
    if (!m_started || m_ended || !m_paused) {
        return;
    }
    m_paused = false;
    // If a jump during the pause emitted the last shots, the next tick finds all ghosts done and
    // stops the timer.
    m_timer->start();
}

void GhostReplayer::fastForwardReplay(qint64 elapsedMs)
{
    // Match time only moves forward; a jump to the current time or earlier is ignored.
    if (m_ended || m_elapsedMs >= elapsedMs) {
        return;
    }
    m_elapsedMs = elapsedMs;
    emitDue();
}

void GhostReplayer::cancelTimer()
{
    m_timer->stop();
}

bool GhostReplayer::allGhostsDone() const
{
    return std::all_of(m_cursors.begin(), m_cursors.end(), [](const GhostCursor& c) { return c.isDone(); });
}

int GhostReplayer::ghostsOnSeries() const
{
    return static_cast<int>(
        std::count_if(m_cursors.begin(), m_cursors.end(), [](const GhostCursor& c) { return !c.isDone(); }));
}

void GhostReplayer::tick(bool advance)
{
    if (m_ended || m_paused) {
        return;
    }
    if (advance) {
        m_elapsedMs += kTickMs;
    }
    emitDue();
    if (allGhostsDone()) {
        m_timer->stop();
    }
}

void GhostReplayer::emitDue()
{
    for (GhostCursor& cursor : m_cursors) {
        // Relies on the shots being in time order, since a shot not yet due holds back those
        // behind it.
        while (!cursor.isDone() && cursor.competitor.shots[cursor.nextShot].t <= m_elapsedMs) {
            const CompetitorShot& shot = cursor.competitor.shots[cursor.nextShot];
            // Advanced before the callback, so a ghost's first shot arrives with nextShot already
            // at 1.
            ++cursor.nextShot;
            if (m_emit) {
                m_emit(cursor, shot);
            }
        }
    }
}

} // namespace tarvex::simulation
