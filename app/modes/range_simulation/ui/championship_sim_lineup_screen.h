#pragma once

#include "modes/historical/historical_competitor_source.h"
#include "modes/range_simulation/records/simulation_lineup.h"
#include "modes/range_simulation/ui/simulation_services.h"

#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLayout;
class QLabel;
class QProgressBar;
class QScrollArea;
class QPushButton;
class QVBoxLayout;

namespace tarvex::target
{
class NetworkScan;
}

namespace tarvex::simulation
{

// Who shoots where in a championship simulation: the range's targets as chips, the real lanes
// with their shooters, the ghost field of the chosen event, and "Start Match".
class ChampionshipSimLineupScreen : public QWidget
{
    Q_OBJECT

public:
    ChampionshipSimLineupScreen(
        AcademyCatalogEvent event, SimulationServices services, QWidget* parent = nullptr);
    ~ChampionshipSimLineupScreen() override;

    const QList<RealLaneAssignment>& lanes() const { return m_lanes; }
    const QList<target::DiscoveredDevice>& targets() const { return m_targets; }
    const HistoricalField& field() const { return m_field; }
    const AcademyCatalogEvent& catalogEvent() const { return m_event; }
    const QList<players::Player>& players() const { return m_players; }

    // The lowest lane number from 1 that no lane of the lineup uses.
    static int lowestFreeLaneNumber(const QList<RealLaneAssignment>& lanes);
    // The ghost field's names as the pick sheet compares them: trimmed and upper case.
    static QStringList ghostNameKeys(const HistoricalField& field);

    void addTargetLane(const target::DiscoveredDevice& device);
    void addAllAvailableTargets();
    void addManualLane();
    void setLanePlayer(int index, const players::Player& player);
    // The lane keeps its number and target and has no player.
    void clearLanePlayer(int index);
    void startMatch();
    // Starts a scan for more targets unless one runs already.
    void rescanTargets();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayoutPanels();
    void refreshLaneHeader();
    SimulationServices m_services;
    void loadLineupData();
    void refreshTargets();
    void rebuildLanes();
    QWidget* laneRow(int index);
    void pickLanePlayer(int index);
    bool targetUsed(const target::DiscoveredDevice& device) const;
    void fillGhostField();
    void refreshFooter();

    AcademyCatalogEvent m_event;
    std::shared_ptr<target::NetworkScan> m_scan;
    historical::HistoricalCompetitorSource m_source;
    HistoricalField m_field;
    QList<players::Player> m_players;
    QList<target::DiscoveredDevice> m_targets;
    QList<RealLaneAssignment> m_lanes;
    std::optional<QString> m_error;
    QBoxLayout* m_panels = nullptr;
    QFrame* m_divider = nullptr;
    QProgressBar* m_scanning = nullptr;
    QPushButton* m_scanMore = nullptr;
    QLabel* m_availableLine = nullptr;
    QPushButton* m_addAll = nullptr;
    QLabel* m_emptyLanes = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QPushButton* m_scanAgain = nullptr;
    QPushButton* m_manual = nullptr;
    QHBoxLayout* m_actions = nullptr;
    QScrollArea* m_laneScroll = nullptr;
    QWidget* m_chips = nullptr;
    QLayout* m_chipLayout = nullptr;
    QWidget* m_laneList = nullptr;
    QVBoxLayout* m_laneLayout = nullptr;
    QLabel* m_ghostSummary = nullptr;
    // The panels and the footer; a failed load shows its error in their place.
    QWidget* m_body = nullptr;
    QLabel* m_loadError = nullptr;
    QLabel* m_competitionLine = nullptr;
    QWidget* m_ghostList = nullptr;
    QVBoxLayout* m_ghostLayout = nullptr;
    QLabel* m_assigned = nullptr;
    QLabel* m_queued = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_start = nullptr;
};

} // namespace tarvex::simulation
