#pragma once

#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/records/simulation_lineup.h"
#include "modes/range_simulation/sim_tick_source.h"
#include "modes/range_simulation/ui/simulation_services.h"
#include "range/controller/lane_state.h"
#include "shell/ui/modal_overlay.h"

#include <QPointer>
#include <QWidget>

#include <QSet>

#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QPushButton;

namespace tarvex
{
class PreferenceStore;
}
namespace tarvex::audio
{
class ShotFx;
}
namespace tarvex::range
{
class ControllerService;
class LaneManager;
class ServerLoadGauge;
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
class SimLaneGrid;
class SimLiveSidePanel;
class SimTargetControlsBar;
class SimTargetTools;

// One running championship simulation on the range: the sighters window, then the ghost field
// replayed beside the real lanes until it has fired or the time runs out; pause and resume of the
// ghosts, End Match, and leaving saved or discarded.
class ChampionshipSimLiveScreen : public QWidget
{
    Q_OBJECT

public:
    // A resume elapsed time above 0 opens the match at once at that replayed time, the real lanes
    // given back their stored shots.
    ChampionshipSimLiveScreen(SimulationLineup lineup, SimulationServices services,
        std::optional<SimResumeContext> resume = std::nullopt, QWidget* parent = nullptr,
        qint64 resumeElapsedMs = 0);
    ~ChampionshipSimLiveScreen() override;

    // The range scoreboard's caption of the run.
    static QString captionFor(const AcademyCatalogEvent& event);
    // The End Match question's text for the ghosts still firing.
    static QString endMatchQuestion(int firing);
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
    // The range's lanes, or the screen's own without a controller.
    range::LaneManager& lanes() { return *m_lanes; }
    AcademyPersistenceService* persistence() const { return m_persistence.get(); }
    int redrawCount() const { return m_redraws; }
    audio::ShotFx& shotFx() { return *m_shotFx; }
    SimTargetTools* targetTools() const { return m_tools; }

    // The side panel and its choices.
    void selectLane(std::optional<int> lane);
    void toggleTvPanel();
    void toggleDisplaysPanel();
    void toggleChecked(int lane);
    void toggleSelectAll();
    std::optional<int> selectedLane() const { return m_selectedLane; }
    const QSet<int>& selection() const { return m_selection; }
    bool tvPanelShown() const { return m_tvShown; }
    bool displaysPanelShown() const { return m_displaysShown; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SimulationServices m_services;
    void scheduleRedraw();
    void redraw();
    void endCheck();
    // The match PDFs offered once the run has ended; put off, the run stays frozen for the review.
    void offerMatchPdfs();
    // The first button is the way back (as a tap outside or Escape is), the last one the question's
    // act, drawn in the danger colour.
    void showQuestion(const QString& name, const QString& title, const QString& text,
        QList<QPair<QString, std::function<void()>>> buttons);
    void closeQuestion();
    void leave();
    // The close order: listeners off, countdown, persistence, clock, bridge, caption. Runs once.
    void closeRun();
    void resumeAtSavedTime(qint64 elapsedMs);
    void buildTitleBar(QBoxLayout* outer);
    void buildStatusBar(QBoxLayout* outer);
    int tvCount() const;
    int laneDisplayCount() const;
    QList<int> lineupLanes() const;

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
    std::unique_ptr<PreferenceStore> m_preferences;
    std::unique_ptr<audio::ShotFx> m_shotFx;
    std::optional<SimResumeContext> m_resume;
    std::optional<int> m_selectedLane;
    QSet<int> m_selection;
    bool m_autoZoom = true;
    bool m_tvShown = false;
    bool m_displaysShown = false;
    bool m_endHandled = false;
    bool m_redrawPending = false;
    bool m_closing = false;
    int m_redraws = 0;
    QLabel* m_banner = nullptr;
    QPushButton* m_startSighters = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_end = nullptr;
    QPushButton* m_skipSighters = nullptr;
    QPushButton* m_tvToggle = nullptr;
    QPushButton* m_displaysToggle = nullptr;
    range::ServerLoadGauge* m_load = nullptr;
    QLabel* m_clockText = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_remaining = nullptr;
    QBoxLayout* m_main = nullptr;
    SimLaneGrid* m_grid = nullptr;
    SimLiveSidePanel* m_side = nullptr;
    SimTargetTools* m_tools = nullptr;
    SimTargetControlsBar* m_controls = nullptr;
    // The open question: a modal dialog over the window, so nothing behind it takes a click.
    QPointer<shell::ModalOverlay> m_question;
    QScrollArea* m_fieldScroll = nullptr;
    SimFieldList* m_fieldList = nullptr;
    SimLivePlayersStrip* m_livePlayers = nullptr;
    SimTopGhostsStrip* m_topGhosts = nullptr;
};

} // namespace tarvex::simulation
