#pragma once

#include "modes/historical/historical_competitor_source.h"
#include "modes/range_simulation/records/tx_finals_lineup.h"
#include "modes/range_simulation/ui/simulation_services.h"

#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tarvex::target
{
class NetworkScan;
}

namespace tarvex::simulation
{

// Who races the chosen final: 1 to 3 real lanes, each with its target and player, beside the
// bracket of the historical finalists that keep their seats; START FINAL opens the live final.
class TxFinalsLineupScreen : public QWidget
{
    Q_OBJECT

public:
    TxFinalsLineupScreen(AcademyCatalogEvent event, SimulationServices services, QWidget* parent = nullptr);
    ~TxFinalsLineupScreen() override;

    const AcademyCatalogEvent& event() const { return m_event; }
    const HistoricalField& field() const { return m_field; }
    const QList<players::Player>& players() const { return m_players; }
    const QList<target::DiscoveredDevice>& availableTargets() const { return m_available; }
    int realLaneCount() const { return static_cast<int>(m_targets.size()); }
    const QList<std::optional<target::DiscoveredDevice>>& laneTargets() const { return m_targets; }
    const QList<std::optional<players::Player>>& lanePlayers() const { return m_lanePlayers; }
    bool isReady() const;

    void setRealLaneCount(int count);
    void setLaneTarget(int index, std::optional<target::DiscoveredDevice> device);
    void setLanePlayer(int index, std::optional<players::Player> player);
    void pickTargetForLane(int index);
    void pickPlayerForLane(int index);
    void rescanTargets();
    // Numbers the lanes, checks the lineup and opens the live final; a failure is shown for 4 s.
    void startRangeFinal();
    // The lanes' numbers as the start gives them: the target's lane number when free, else the
    // lowest free number.
    static QList<int> numberLanes(const QList<std::optional<target::DiscoveredDevice>>& targets);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SimulationServices m_services;
    void loadLineupData();
    void refreshTargets();
    void refreshScanState();
    void rebuildLanes();
    void showFailure(const QString& text);

    AcademyCatalogEvent m_event;
    std::shared_ptr<target::NetworkScan> m_scan;
    historical::HistoricalCompetitorSource m_source;
    HistoricalField m_field;
    QList<players::Player> m_players;
    QList<target::DiscoveredDevice> m_available;
    QList<std::optional<target::DiscoveredDevice>> m_targets;
    QList<std::optional<players::Player>> m_lanePlayers;
    std::optional<QString> m_error;
    QWidget* m_lanesPanel = nullptr;
    QBoxLayout* m_panels = nullptr;
    QFrame* m_divider = nullptr;
    // The panels and the footer; a failed load shows its error in their place.
    QWidget* m_body = nullptr;
    QLabel* m_loadError = nullptr;
    QVBoxLayout* m_laneLayout = nullptr;
    QVBoxLayout* m_bracketSlot = nullptr;
    QWidget* m_bracket = nullptr;
    QPushButton* m_scanButton = nullptr;
    QProgressBar* m_scanning = nullptr;
    QLabel* m_ready = nullptr;
    QLabel* m_ghosts = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_start = nullptr;
    QList<QPushButton*> m_countChips;
};

// Opens the lineup of a catalogue final over the screen's navigator (also for a para final).
void openTxFinalsLineup(QWidget* from, const AcademyCatalogEvent& event, const SimulationServices& services);

} // namespace tarvex::simulation
