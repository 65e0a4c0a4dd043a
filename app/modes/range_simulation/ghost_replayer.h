#pragma once

#include "modes/range_simulation/records/historical_competitor.h"
#include "modes/range_simulation/sim_tick_source.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarvex::simulation
{

// One ghost lane and the index of its next historical shot.
struct GhostCursor {
    int lane = 0;
    HistoricalCompetitor competitor;
    int nextShot = 0;

    bool isDone() const { return nextShot >= competitor.shots.size(); }
};

// Replays every ghost's shots at the match time they were fired. Match time moves only by 100 ms
// ticks (never while paused); each tick looks only at each ghost's next shot, and a lane's due shots
// go out before the next lane's.
class GhostReplayer
{
public:
    static constexpr int kTickMs = 100;
    using EmitStep = std::function<void(const GhostCursor& cursor, const CompetitorShot& shot)>;

    GhostReplayer(std::vector<GhostCursor> cursors, EmitStep emitStep, SimTickSource& ticks);
    ~GhostReplayer();

    // Runs one tick without advancing, then ticks every 100 ms; nothing once started or ended.
    void start();
    void stop();
    void pause();
    void resume();
    // Jumps to elapsedMs and emits everything due by then; the timer is left as it is.
    void fastForwardReplay(qint64 elapsedMs);
    // Stops the timer without ending (a closing screen).
    void cancelTimer();

    bool allGhostsDone() const;
    // The ghosts whose next shot index is below their shot count.
    int ghostsOnSeries() const;
    qint64 elapsedMs() const { return m_elapsedMs; }
    bool isStarted() const { return m_started; }
    bool isEnded() const { return m_ended; }
    bool isPaused() const { return m_paused; }
    bool isTicking() const { return m_timer && m_timer->isActive(); }
    const std::vector<GhostCursor>& cursors() const { return m_cursors; }

private:
    void tick(bool advance);
    void emitDue();

    std::vector<GhostCursor> m_cursors;
    EmitStep m_emit;
    std::unique_ptr<SimTimer> m_timer;
    bool m_started = false;
    bool m_ended = false;
    bool m_paused = false;
    qint64 m_elapsedMs = 0;
};

} // namespace tarvex::simulation
