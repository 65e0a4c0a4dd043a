#pragma once

#include "modes/range_simulation/academy_phase.h"
#include "modes/range_simulation/ghost_replayer.h"
#include "modes/range_simulation/records/academy_catalog_event.h"

#include <QObject>

namespace tarvex::simulation
{

// The phases of a simulated match (sighters, match, ended) and its end: at the time limit of the
// event or once every ghost has fired (a natural end), or abandoned by the operator.
class SimulationClock : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kDefaultLimitMs = 4500000;

    SimulationClock(AcademyCatalogEvent event, GhostReplayer& replayer, SimTickSource& ticks,
        QObject* parent = nullptr);
    ~SimulationClock() override;

    // "time_limit_ms" when at least 1, else "duration_ms" when at least 1, else 75 minutes.
    static qint64 limitMsFor(const AcademyCatalogEvent& event);

    void startMatch();
    void skipSighters();
    void abandon();
    void pause();
    void resume();
    // Cancels the timer; nothing is told any more.
    void dispose();

    AcademyPhase phase() const { return m_phase; }
    bool matchEnded() const { return m_matchEnded; }
    bool reachedNaturalEnd() const { return m_reachedNaturalEnd; }
    qint64 elapsedMs() const { return m_replayer.elapsedMs(); }
    qint64 remainingMs() const;
    bool isRunning() const { return m_replayer.isStarted(); }
    bool isPaused() const { return m_replayer.isPaused(); }
    GhostReplayer& replayer() { return m_replayer; }

Q_SIGNALS:
    void changed();

private:
    void everySecond();
    void endNaturally();

    AcademyCatalogEvent m_event;
    GhostReplayer& m_replayer;
    std::unique_ptr<SimTimer> m_timer;
    AcademyPhase m_phase = AcademyPhase::sighters;
    bool m_matchEnded = false;
    bool m_reachedNaturalEnd = false;
    bool m_disposed = false;
};

} // namespace tarvex::simulation
