#pragma once

#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/records/simulation_lineup.h"
#include "modes/range_simulation/sim_tick_source.h"
#include "range/controller/lane_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace tarvex::range
{
class ControllerService;
class LaneManager;
} // namespace tarvex::range

namespace tarvex::simulation
{

class AcademyLaneBridge;
class AcademyPersistenceService;
class SightersCountdown;
class SimFieldList;
class SimLivePlayersStrip;
class SimTopGhostsStrip;
class SimulationClock;

// One running championship simulation on the range: the sighters window, then the ghost field
// replayed beside the real lanes until it has fired or the time runs out; pause and resume of the
// ghosts, End Match, and leaving saved or discarded.
class ChampionshipSimLiveScreen : public QWidget
{
    Q_OBJECT

public:
    ChampionshipSimLiveScreen(SimulationLineup lineup, std::optional<SimResumeContext> resume = std::nullopt,
        QWidget* parent = nullptr);
    ~ChampionshipSimLiveScreen() override;

    // The range scoreboard's caption of the run.
    static QString captionFor(const AcademyCatalogEvent& event);
    // "mm:ss".
    static QString formatMinSec(qint64 ms);

    void startSighters();
    void beginMatchAfterSighters();
    void togglePause();
    void confirmEndMatch();
    void requestExit();

    SimulationClock& clock() { return *m_clock; }
    SightersCountdown& countdown() { return *m_countdown; }
    AcademyLaneBridge& bridge() { return *m_bridge; }
    AcademyPersistenceService* persistence() const { return m_persistence.get(); }
    int redrawCount() const { return m_redraws; }

private:
    void scheduleRedraw();
    void redraw();
    void endCheck();
    void showQuestion(const QString& name, const QString& title, const QString& text,
        QList<QPair<QString, std::function<void()>>> buttons);
    void closeQuestion();
    void leave();
    // The close order: listeners off, countdown, persistence, clock, bridge, caption. Runs once.
    void closeRun();
    // The real lanes whose target is linked: what the target tools act on.
    QList<range::LaneState> targetLanes() const;

    SimulationLineup m_lineup;
    std::shared_ptr<SimTickSource> m_ticks;
    std::shared_ptr<range::ControllerService> m_controller;
    std::unique_ptr<range::LaneManager> m_ownLanes;
    range::LaneManager* m_lanes = nullptr;
    std::unique_ptr<AcademyLaneBridge> m_bridge;
    std::unique_ptr<SimulationClock> m_clock;
    std::unique_ptr<SightersCountdown> m_countdown;
    std::unique_ptr<AcademyPersistenceService> m_persistence;
    std::unique_ptr<SimTimer> m_redrawTimer;
    bool m_endHandled = false;
    bool m_redrawPending = false;
    bool m_closing = false;
    int m_redraws = 0;
    QLabel* m_banner = nullptr;
    QPushButton* m_startSighters = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_end = nullptr;
    QLabel* m_clockText = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QWidget* m_question = nullptr;
    SimFieldList* m_fieldList = nullptr;
    SimLivePlayersStrip* m_livePlayers = nullptr;
    SimTopGhostsStrip* m_topGhosts = nullptr;
};

} // namespace tarvex::simulation
