#pragma once

#include "modes/range_simulation/academy_finals_session_service.h"
#include "modes/range_simulation/ui/simulation_services.h"
#include "modes/range_simulation/records/tx_finals_lineup.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tarvex
{
class PreferenceStore;
}
namespace tarvex::audio
{
class BreakMusicPlayer;
class CrowdFx;
class ShotFx;
} // namespace tarvex::audio
namespace tarvex::finals
{
class Announcer;
}
namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::simulation
{

class SimTargetTools;
class TxFinalsClockBar;
class TxFinalsCompleteSummary;
class TxFinalsPersistenceService;
class TxFinalsWindowView;

// The range officer's screen of a running range final: the clock and command line, the standings,
// the shoot-off and review banners, the questions of held windows, shoot-offs, eliminations and
// End Now, the controls and each real lane's panel.
class TxFinalsLiveScreen : public QWidget
{
    Q_OBJECT

public:
    TxFinalsLiveScreen(TxFinalsLineup lineup, SimulationServices services, QWidget* parent = nullptr);
    ~TxFinalsLiveScreen() override;

    AcademyFinalsSessionService& engine() { return *m_engine; }
    TxFinalsPersistenceService* persistence() const { return m_persistence.get(); }
    bool isStarted() const { return m_started; }
    const QString& startError() const { return m_startError; }
    // The screen's close: the engine is disposed (aborting an unfinished final), the rows let go.
    void closeFinal();
    // A real seat's reshoot, correction and target tools; nothing for a ghost's lane.
    void openLanePanel(int lane);

private:
    SimulationServices m_services;
    QCoro::Task<> start();
    void buildControls(QVBoxLayout* outer);
    void buildLaneTools();
    void redraw();
    // The clock bar and the window's targets and standings, which also follow the lanes' shots.
    void redrawViews();
    void redrawBanners();
    void showElimination();
    void resolveTie(int loserLane);
    void askCorrection(int lane);
    void applyCorrection(int lane, double value);
    void reshoot(int lane);
    void raiseExpiryDialog();
    void raiseShootOffDialog();
    void raiseEndFinalDialog();
    void raiseEliminationSheet(int lane);
    // Runs after the current frame, only while the screen is open.
    void afterFrame(std::function<void()> step);
    shell::ModalOverlay* raised(shell::ModalOverlay* overlay);
    void snack(const QString& text, int ms);

    TxFinalsLineup m_lineup;
    std::shared_ptr<SimTickSource> m_ticks;
    std::shared_ptr<range::ControllerService> m_controller;
    std::unique_ptr<range::LaneManager> m_ownLanes;
    range::LaneManager* m_lanes = nullptr;
    std::unique_ptr<PreferenceStore> m_preferences;
    std::unique_ptr<audio::ShotFx> m_shotFx;
    std::unique_ptr<audio::BreakMusicPlayer> m_music;
    std::unique_ptr<AcademyFinalsSessionService> m_engine;
    std::unique_ptr<TxFinalsPersistenceService> m_persistence;
    bool m_started = false;
    bool m_closed = false;
    QString m_startError;
    std::optional<TxFinalsEliminationResult> m_shownElimination;
    QHash<int, SimTargetTools*> m_laneTools;
    QPointer<shell::ModalOverlay> m_lanePanel;
    QPointer<shell::ModalOverlay> m_expiryDialog;
    QPointer<shell::ModalOverlay> m_shootOffDialog;
    QPointer<shell::ModalOverlay> m_endFinalDialog;
    // Every sheet and dialog the screen raised, taken down when it closes.
    QList<QPointer<shell::ModalOverlay>> m_raised;
    bool m_expiryShowing = false;
    bool m_shootOffShowing = false;
    bool m_endFinalShowing = false;

    TxFinalsClockBar* m_clockBar = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_banners = nullptr;
    QVBoxLayout* m_bannerLayout = nullptr;
    TxFinalsWindowView* m_windowView = nullptr;
    TxFinalsCompleteSummary* m_complete = nullptr;
    QWidget* m_controlBar = nullptr;
    QLabel* m_finalComplete = nullptr;
    QPushButton* m_pacing = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_gate = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_skipSighting = nullptr;
    QPushButton* m_endNow = nullptr;
    std::shared_ptr<finals::Announcer> m_announcer;
    std::shared_ptr<audio::CrowdFx> m_crowd;
    bool m_confirmEnd = false;
    bool m_gateOn = false;
};

} // namespace tarvex::simulation
