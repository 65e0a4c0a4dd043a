/*
 * Puts the lane displays panel and the operations monitor into the dashboard's side row and takes
 * them out again as the flags given to sync() change. setSideRow() has to come first, since
 * without a row neither panel is built. The widgets belong to their Qt parents and are held here
 * through guarded pointers, so a null pointer means that the panel is not there. The test-shot
 * tracker is owned here and fed by the display link's server.
 */
#include "range/dashboard/ui/dashboard_operations.h"

#include "range/controller/controller_service.h"
#include "range/dashboard/test_shot_tracker.h"
#include "range/dashboard/ui/connection_health_strip.h"
#include "range/dashboard/ui/lane_displays_panel.h"
#include "range/dashboard/ui/ops_monitor_panel.h"
#include "range/dashboard/ui/test_shot_dialogs.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/ws_server.h"

#include <QBoxLayout>
#include <QWidget>

namespace tarvex::range
{

DashboardOperations::DashboardOperations(Parts parts, QWidget* screen)
    : QObject(screen)
    , m_parts(std::move(parts))
    , m_screen(screen)
    , m_displayLink(m_parts.displayLink)
{
    if (m_displayLink) {
        // A panel built before the services were wired shows "not ready"; it is built again once they are.
        connect(m_displayLink, &ControllerDisplayLink::wired, this, [this] {
            if (m_laneDisplays && !m_laneDisplays->isReady()) {
                delete m_laneDisplays.data();
                buildLaneDisplaysPanel();
            }
        });
    }
}

DashboardOperations::~DashboardOperations()
{
    // A tracker exists only if the server was given a handler for it, so the handler is taken back
    // in that case alone, provided the link still lives.
    if (m_tracker && m_displayLink) {
        m_displayLink->server().setTestAckHandler({});
    }
}

ConnectionHealthStrip* DashboardOperations::makeHealthStrip(QWidget* parent)
{
    if (m_parts.health == nullptr || m_parts.lanes == nullptr) {
        return nullptr;
    }
    m_strip = new ConnectionHealthStrip(*m_parts.lanes, *m_parts.health, {}, parent);
    return m_strip;
}

QWidget* DashboardOperations::makeOpsButton(QWidget* parent)
{
    if (m_parts.controller == nullptr) {
        return nullptr;
    }
    m_opsButton = new OpsButton(m_parts.controller->opsLog(), m_parts.opsPressed, parent);
    return m_opsButton;
}

void DashboardOperations::ensureTestShotTracker()
{
    if (m_tracker || !m_displayLink) {
        return;
    }
    m_tracker = std::make_unique<TestShotTracker>(m_parts.testShotWindowMs);
    // The handler sits in the server, which this object does not own, so it checks the tracker
    // before use.
    QPointer<TestShotTracker> tracker = m_tracker.get();
    m_displayLink->server().setTestAckHandler([tracker](qint64 renderedMs) {
        if (tracker) {
            tracker->recordTestAck(renderedMs);
        }
    });
}

void DashboardOperations::buildLaneDisplaysPanel()
{
    if (m_sideRow == nullptr || !m_screen) {
        return;
    }
    LaneDisplaysPanelInputs inputs;
    if (m_displayLink) {
        inputs.registry = m_displayLink->registry();
        inputs.syncChecker = m_displayLink->syncChecker();
        inputs.biometrics = m_displayLink->biometricsHub();
        WsServer* server = &m_displayLink->server();
        inputs.nowMs = [server] { return server->nowMs(); };
    }
    inputs.laneManager = m_parts.lanes;
    inputs.onClose = m_parts.closeLaneDisplays;
    // Without both services the panel is still built, but it gets no test-shot action and no
    // tracker is made for it.
    if (inputs.registry && inputs.syncChecker) {
        ensureTestShotTracker();
        QPointer<DashboardOperations> self(this);
        inputs.onSendTestShot = [self] {
            if (self && self->m_screen && self->m_displayLink) {
                runTestShot(self->m_screen, self->m_displayLink->registry(), self->m_tracker.get());
            }
        };
    }
    m_laneDisplays = new LaneDisplaysPanel(std::move(inputs), m_sideRow->parentWidget());
    m_sideRow->addWidget(m_laneDisplays);
}

void DashboardOperations::sync(bool showLaneDisplays, bool showOpsMonitor)
{
    // From a closed panel, sync(true, false) builds it, the same call again calls rebuild() on it,
    // and sync(false, false) deletes it. The operations monitor below is just made or deleted, and
    // needs a controller.
    if (showLaneDisplays && !m_laneDisplays) {
        buildLaneDisplaysPanel();
    } else if (!showLaneDisplays && m_laneDisplays) {
        // Deleting clears the guarded pointer, which lets a later sync() build the panel afresh.
        delete m_laneDisplays.data();
    } else if (m_laneDisplays) {
        m_laneDisplays->rebuild();
    }
    if (showOpsMonitor && !m_opsMonitor && m_parts.controller != nullptr && m_sideRow != nullptr) {
        m_opsMonitor = new OpsMonitorPanel(
            m_parts.controller->opsLog(), m_parts.closeOpsMonitor, m_parts.notice, m_sideRow->parentWidget());
        m_sideRow->addWidget(m_opsMonitor);
    } else if (!showOpsMonitor && m_opsMonitor) {
        delete m_opsMonitor.data();
    }
}

} // namespace tarvex::range

#include "moc_dashboard_operations.cpp"
