/*
 * Swaps the one panel shown beside the lane grid. showKind compares the request with the stored
 * kind and lane, deletes the old panel, builds the new one from the stored inputs and adds it to
 * the layout. The inputs stay for the life of the widget because each switch builds from them
 * again.
 */
#include "modes/range_simulation/ui/sim_live_side_panel.h"

#include "modes/range_simulation/ui/sim_lane_details_panel.h"
#include "range/dashboard/ui/lane_displays_panel.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_sync_checker.h"
#include "range/display_link/ws_server.h"
#include "range/display_link/ui/tv_displays_panel.h"

#include <QVBoxLayout>

namespace tarvex::simulation
{

namespace
{

constexpr int kTvBoxWidth = 320;
constexpr int kDisplaysBoxWidth = 360;

} // namespace

SimLiveSidePanel::SimLiveSidePanel(SimLiveSidePanelInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("simSidePanel"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void SimLiveSidePanel::showKind(Kind kind, int lane, bool ghost)
{
    // The lane number counts for Kind::lane alone: lane 4 after lane 3 rebuilds, while tv after tv
    // returns here whatever lane is passed.
    if (kind == m_kind && (kind != Kind::lane || lane == m_lane)) {
        return;
    }
    // An immediate delete takes the old panel out of the layout and turns the QPointer null, so
    // for Kind::none the check after the switch finds nothing to add.
    if (m_content) {
        delete m_content.data();
    }
    m_kind = kind;
    m_lane = lane;
    range::ControllerDisplayLink* link = m_inputs.displayLink;
    switch (kind) {
    case Kind::none:
        break;
    case Kind::lane:
        // lanes and ticks are dereferenced, so both must be set before a lane is asked for.
        m_content = new SimLaneDetailsPanel(lane, ghost, *m_inputs.lanes, m_inputs.controller, m_inputs.tools,
            *m_inputs.ticks, m_inputs.closeLane, this);
        setFixedWidth(SimLaneDetailsPanel::kWidth);
        break;
    case Kind::tv:
        m_content = new range::TvDisplaysPanel(link != nullptr ? &link->server() : nullptr, this);
        setFixedWidth(kTvBoxWidth);
        break;
    case Kind::displays: {
        range::LaneDisplaysPanelInputs displays;
        if (link != nullptr) {
            displays.registry = link->registry();
            displays.syncChecker = link->syncChecker();
            displays.biometrics = link->biometricsHub();
            // The clock callback keeps a plain pointer to the link's server, which must therefore
            // live as long as the panel can call it.
            range::WsServer* server = &link->server();
            displays.nowMs = [server] { return server->nowMs(); };
        }
        displays.laneManager = m_inputs.lanes;
        displays.onClose = m_inputs.closeDisplays;
        m_content = new range::LaneDisplaysPanel(std::move(displays), this);
        setFixedWidth(kDisplaysBoxWidth);
        break;
    }
    }
    if (m_content) {
        m_layout->addWidget(m_content);
    }
}

} // namespace tarvex::simulation

#include "moc_sim_live_side_panel.cpp"
