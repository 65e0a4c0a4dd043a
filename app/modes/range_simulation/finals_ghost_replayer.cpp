/*
 * Plays back the ghosts' recorded shots one window at a time. startWindowReplay() picks and sorts
 * each ghost's shots for the window, tick() moves the elapsed time on, and flushWindowReplay()
 * sends whatever remains. All of them emit through emitDue(), which advances one cursor per ghost.
 * A new window resets time and pause, but nothing undoes stop().
 */
#include "modes/range_simulation/finals_ghost_replayer.h"

#include "modes/range_simulation/finals_clock_schedule.h"

#include <algorithm>

namespace tarvex::simulation
{

FinalsGhostReplayer::FinalsGhostReplayer(
    std::vector<FinalsGhostLane> ghosts, EmitStep emitStep, SimTickSource& ticks, AfterBurst afterBurst)
    : m_ghosts(std::move(ghosts))
    , m_emit(std::move(emitStep))
    , m_afterBurst(std::move(afterBurst))
{
    m_timer = ticks.makeTimer(kTickMs, [this] { tick(); });
}

FinalsGhostReplayer::~FinalsGhostReplayer()
{
    m_timer->stop();
}

void FinalsGhostReplayer::startWindowReplay(AcademyFinalsWindow window, int shotNumber)
{
    if (m_ended) {
        return;
    }
    m_timer->stop();
    m_paused = false;
    m_elapsedMs = 0;
    const std::optional<QString> tag = finalsWindowTag(window, shotNumber);
    // m_window runs parallel to m_ghosts, so the same index means the same ghost. Without a tag
    // the lists stay empty and the timer is not started.
    m_window.assign(m_ghosts.size(), {});
    for (std::size_t i = 0; i < m_ghosts.size(); ++i) {
        if (!tag) {
            continue;
        }
        QList<CompetitorShot>& shots = m_window[i].shots;
        for (const CompetitorShot& shot : m_ghosts[i].competitor.shots) {
            if (shot.w == tag) {
                shots.append(shot);
            }
        }
        // emitDue() stops at the first shot not yet due, so the list must be in time order.
        std::stable_sort(shots.begin(), shots.end(),
            [](const CompetitorShot& a, const CompetitorShot& b) { return a.t < b.t; });
    }
    // Shots at offset 0 go out now, before the first tick.
    if (emitDue(false) && m_afterBurst) {
        m_afterBurst();
    }
    // The callbacks may have called stop(), so the end is checked again before the timer starts.
    if (!m_ended && !allLanesDone()) {
        m_timer->start();
    }
}

void FinalsGhostReplayer::tick()
{
    if (m_ended || m_paused) {
        return;
    }
    // Time moves in steps of 100 ms, so a shot at 250 goes out when the elapsed time reaches 300.
    m_elapsedMs += kTickMs;
    if (emitDue(false) && m_afterBurst) {
        m_afterBurst();
    }
    if (allLanesDone()) {
        m_timer->stop();
    }
}

void FinalsGhostReplayer::flushWindowReplay()
{
    if (m_ended) {
        return;
    }
    m_timer->stop();
    const bool emitted = emitDue(true);
    // Cleared before the burst callback, so a window started from there is not wiped. With no
    // cursors allLanesDone() is true, and resume() leaves the timer off.
    m_window.clear();
    if (emitted && m_afterBurst) {
        m_afterBurst();
    }
}

bool FinalsGhostReplayer::emitDue(bool everything)
{
    bool emitted = false;
    for (std::size_t i = 0; i < m_window.size() && i < m_ghosts.size(); ++i) {
        WindowCursor& cursor = m_window[i];
        // Goes ghost by ghost, not by time across ghosts: in a flush, all of the first ghost's
        // shots precede the second's.
        while (cursor.next < cursor.shots.size()
            && (everything || cursor.shots.at(cursor.next).t <= m_elapsedMs)) {
            const CompetitorShot shot = cursor.shots.at(cursor.next++);
            emitted = true;
            if (m_emit) {
                m_emit(m_ghosts[i], shot);
            }
        }
    }
    return emitted;
}

void FinalsGhostReplayer::pause()
{
    if (m_ended || m_paused) {
        return;
    }
    m_paused = true;
    m_timer->stop();
}

void FinalsGhostReplayer::resume()
{
    if (m_ended || !m_paused) {
        return;
    }
    m_paused = false;
    if (!allLanesDone()) {
        m_timer->start();
    }
}

void FinalsGhostReplayer::stop()
{
    m_ended = true;
    m_timer->stop();
}

bool FinalsGhostReplayer::allLanesDone() const
{
    return std::all_of(m_window.begin(), m_window.end(),
        [](const WindowCursor& cursor) { return cursor.next >= cursor.shots.size(); });
}

} // namespace tarvex::simulation
