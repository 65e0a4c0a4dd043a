#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvex::range
{
class ControllerService;
class LaneManager;
class LaneSeriesGrid;
class LaneShotList;
} // namespace tarvex::range

namespace tarvex::simulation
{

class SimTargetTools;
class SimTimer;
class SimTickSource;

// One lane of the simulation: its shooter, event, score, series and shots, and for a real lane
// its motor dialog and disconnect. Redrawn on every lane change and every second while open.
class SimLaneDetailsPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 360;

    SimLaneDetailsPanel(int lane, bool ghost, range::LaneManager& lanes, range::ControllerService* controller,
        SimTargetTools* tools, SimTickSource& ticks, std::function<void()> close, QWidget* parent = nullptr);
    ~SimLaneDetailsPanel() override;

    int lane() const { return m_lane; }
    bool isGhost() const { return m_ghost; }
    void rebuild();

private:
    QLabel* addLabel(const QString& name, const QString& style);
    // A label after the kit's painted lock: a setting the running simulation holds fixed.
    QLabel* addLockedLabel(const QString& name);

    int m_lane;
    bool m_ghost;
    QPointer<range::LaneManager> m_lanes;
    QPointer<range::ControllerService> m_controller;
    QPointer<SimTargetTools> m_tools;
    std::function<void()> m_close;
    std::unique_ptr<SimTimer> m_timer;
    QVBoxLayout* m_column;
    QLabel* m_title;
    QLabel* m_status;
    QLabel* m_shooter;
    QLabel* m_role;
    QLabel* m_event;
    QLabel* m_session;
    QLabel* m_scoring;
    QLabel* m_scoreTitle;
    QLabel* m_count;
    QLabel* m_score;
    QLabel* m_sighters;
    QLabel* m_seriesTitle;
    range::LaneSeriesGrid* m_series;
    QLabel* m_shotsTitle;
    range::LaneShotList* m_shots;
    QPushButton* m_motor = nullptr;
    QPushButton* m_disconnect = nullptr;
};

} // namespace tarvex::simulation
