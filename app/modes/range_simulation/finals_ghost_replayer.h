#pragma once

#include "modes/range_simulation/records/historical_competitor.h"
#include "modes/range_simulation/records/tx_finals_enums.h"
#include "modes/range_simulation/sim_tick_source.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarvex::simulation
{

// A ghost of the range final: its lane and its historical finalist.
struct FinalsGhostLane {
    int lane = 0;
    HistoricalCompetitor competitor;
};

// Replays, window by window, the shots each ghost fired in that window of the historical final, at
// their offsets ("t") from the window's START. STOP flushes what is left, so a ghost always
// completes its window however late its historical shots were.
class FinalsGhostReplayer
{
public:
    static constexpr int kTickMs = 100;
    using EmitStep = std::function<void(const FinalsGhostLane& ghost, const CompetitorShot& shot)>;
    // Runs after each pass that emitted at least one shot: one call per burst.
    using AfterBurst = std::function<void()>;

    FinalsGhostReplayer(std::vector<FinalsGhostLane> ghosts, EmitStep emitStep, SimTickSource& ticks,
        AfterBurst afterBurst = {});
    ~FinalsGhostReplayer();

    void startWindowReplay(AcademyFinalsWindow window, int shotNumber);
    void flushWindowReplay();
    void pause();
    void resume();
    void stop();

    bool allLanesDone() const;
    qint64 elapsedMs() const { return m_elapsedMs; }
    bool isPaused() const { return m_paused; }
    bool isEnded() const { return m_ended; }
    bool isTicking() const { return m_timer && m_timer->isActive(); }
    const std::vector<FinalsGhostLane>& ghosts() const { return m_ghosts; }

private:
    struct WindowCursor {
        QList<CompetitorShot> shots;
        int next = 0;
    };

    void tick();
    // Emits every shot due by elapsed (or every shot left); true when one was emitted.
    bool emitDue(bool everything);

    std::vector<FinalsGhostLane> m_ghosts;
    EmitStep m_emit;
    AfterBurst m_afterBurst;
    std::unique_ptr<SimTimer> m_timer;
    std::vector<WindowCursor> m_window;
    qint64 m_elapsedMs = 0;
    bool m_paused = false;
    bool m_ended = false;
};

} // namespace tarvex::simulation
