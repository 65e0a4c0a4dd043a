#pragma once

#include "range/dashboard/ui/connection_health_strip.h"
#include "range/dashboard/ui/lane_displays_panel.h"
#include "range/dashboard/ui/ops_monitor_panel.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QBoxLayout;
class QWidget;

namespace tarvex::target
{
class ConnectionHealth;
} // namespace tarvex::target

namespace tarvex::range
{

class ControllerDisplayLink;
class ControllerService;
class LaneManager;
class TestShotTracker;

// The dashboard's operations side: the Lane Displays panel with its test
// shot, the operations monitor and button, and the connection health strip.
// The panels are made and destroyed with the dashboard's flags; the test-shot
// tracker is made the first time the Lane Displays panel is built over ready
// services, and lives as long as this object.
class DashboardOperations : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        ControllerService* controller = nullptr;
        LaneManager* lanes = nullptr;
        target::ConnectionHealth* health = nullptr;
        ControllerDisplayLink* displayLink = nullptr;
        std::function<void()> closeLaneDisplays;
        std::function<void()> closeOpsMonitor;
        std::function<void()> opsPressed;
        std::function<void(const QString& text, const QColor& colour, int durationMs)> notice;
        int testShotWindowMs = 6000;
    };

    DashboardOperations(Parts parts, QWidget* screen);
    ~DashboardOperations() override;

    // Where the side panels go (in this order, after what the row holds).
    void setSideRow(QBoxLayout* row) { m_sideRow = row; }
    // The strip above the lane grid; none without a health service.
    ConnectionHealthStrip* makeHealthStrip(QWidget* parent);
    // The app bar's operations button; none without a controller.
    QWidget* makeOpsButton(QWidget* parent);

    // Shows or removes the panels by the dashboard's flags.
    void sync(bool showLaneDisplays, bool showOpsMonitor);

    LaneDisplaysPanel* laneDisplaysPanel() const { return m_laneDisplays.data(); }
    OpsMonitorPanel* opsMonitorPanel() const { return m_opsMonitor.data(); }
    OpsButton* opsButton() const { return m_opsButton.data(); }
    ConnectionHealthStrip* healthStrip() const { return m_strip.data(); }
    TestShotTracker* testShotTracker() const { return m_tracker.get(); }

private:
    void buildLaneDisplaysPanel();
    void ensureTestShotTracker();

    Parts m_parts;
    QPointer<QWidget> m_screen;
    QPointer<ControllerDisplayLink> m_displayLink;
    QBoxLayout* m_sideRow = nullptr;
    QPointer<LaneDisplaysPanel> m_laneDisplays;
    QPointer<OpsMonitorPanel> m_opsMonitor;
    QPointer<OpsButton> m_opsButton;
    QPointer<ConnectionHealthStrip> m_strip;
    std::unique_ptr<TestShotTracker> m_tracker;
};

} // namespace tarvex::range
