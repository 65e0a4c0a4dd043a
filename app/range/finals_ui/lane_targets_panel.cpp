/*
 * Shows a two-column grid with one tile for each lane that has a finalist still in, and opens the
 * lane view when a tile is tapped. Changes in the session or the lane manager both lead to
 * refresh, which first brings the set and order of tiles in line with the engine state and then
 * gives the tiles their new inputs. The lane view is filled from the same laneTargetInputs as the
 * tiles, so the two agree at the moment of opening. The services are optional: a missing one
 * leaves its member empty, and the code that uses it tests for that.
 */
#include "range/finals_ui/lane_targets_panel.h"

#include "competition/finals/finals_session_service.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/ui/lane_biometrics_panel.h"
#include "range/display_link/ui/lane_headband_chip.h"
#include "range/finals_ui/finals_lane_view.h"
#include "range/finals_ui/finals_screens.h"
#include "range/finals_ui/lane_target_model.h"
#include "range/finals_ui/lane_target_tile.h"
#include "range/registry/range_registry.h"
#include "range/setup/ui/lane_hardware_dialogs.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::finals_ui
{

namespace
{

constexpr int kColumns = 2;
constexpr int kTileGap = 8;

// The search starts at the widget itself and climbs the parents; the result is null when no
// overlay encloses it.
shell::ModalOverlay* overlayOf(QWidget* widget)
{
    for (QWidget* up = widget; up; up = up->parentWidget()) {
        if (auto* overlay = qobject_cast<shell::ModalOverlay*>(up)) {
            return overlay;
        }
    }
    return nullptr;
}

} // namespace

// Collects whatever is registered at the time of the call. Without a running controller just the
// lanes and the biometrics hub can be set, since the three actions below are added after that
// check.
LaneTargetsServices LaneTargetsServices::registered(shell::ServiceLocator& locator)
{
    LaneTargetsServices services;
    services.lanes = shell::registeredOrNull<range::LaneManager>(locator).get();
    if (range::ControllerDisplayLink* link = range::runningDisplayLink()) {
        services.biometricsHub = link->biometricsHub();
    }
    const std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
    if (!controller) {
        return services;
    }
    // The closures hold the controller weakly, so a panel that stays open does not keep it alive.
    // Each one locks it per call and does nothing, or returns false, once it is gone.
    std::weak_ptr<range::ControllerService> weak = controller;
    services.sendToLane = [weak](int lane, const Json& command) {
        const auto service = weak.lock();
        return service && service->links().sendToLane(lane, command);
    };
    if (services.lanes) {
        // The range dashboard's motor settings entry, as it opens it.
        services.motorSettings = [weak](QWidget* context, int lane) {
            const auto service = weak.lock();
            if (!service) {
                return;
            }
            // A lane the controller does not know opens no settings.
            if (const std::optional<range::LaneState> state = service->lanes().getLane(lane)) {
                range::openLaneMotorSettings(context, *service, { *state });
            }
        };
    }
    if (locator.isRegistered<range::CompSession>()) {
        // The locator is captured by reference and must outlive this closure. The services are
        // looked up anew on each call, and the result is 0 when the controller or the session is
        // missing.
        services.reconcileLane = [&locator](int lane) -> QCoro::Task<int> {
            // Taken before the first wait: the closure may be gone by the end.
            shell::ServiceLocator& where = locator;
            if (!range::runningControllerService()) {
                co_return 0;
            }
            // This pointer lives in the coroutine's frame and keeps the session alive until the
            // awaited call has finished.
            const std::shared_ptr<range::CompSession> session
                = shell::registeredOrNull<range::CompSession>(where);
            if (!session) {
                co_return 0;
            }
            co_return co_await session->reconcileLane(lane);
        };
    }
    return services;
}

LaneTargetsPanel::LaneTargetsPanel(
    std::shared_ptr<finals::FinalsSessionService> session, LaneTargetsServices services, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("finalsLaneTargetsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = new QLabel(QStringLiteral("LANE TARGETS"), this);
    caption->setObjectName(QStringLiteral("laneTargetsCaption"));
    caption->setStyleSheet(QStringLiteral("color: #9e9e9e; font-weight: bold; letter-spacing: 1px;"));
    column->addWidget(caption);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(scroll);
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setSpacing(kTileGap);
    holderColumn->addLayout(m_grid);
    // Takes up the spare height, so a few tiles stay at the top and are not spread down the panel.
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    m_holder = holder;
    // The tiles' height follows the holder's width, which also changes when the vertical scroll
    // bar comes or goes; eventFilter then calls fitTiles.
    holder->installEventFilter(this);

    if (m_session) {
        connect(m_session.get(), &finals::FinalsSessionService::changed, this, &LaneTargetsPanel::refresh);
    }
    if (m_services.lanes) {
        connect(m_services.lanes.data(), &range::LaneManager::changed, this, &LaneTargetsPanel::refresh);
    }
    // The signals tell of later changes only, so the first set of tiles is built here.
    refresh();
}

LaneTargetsPanel::~LaneTargetsPanel() = default;

void LaneTargetsPanel::setAutoZoom(bool on)
{
    if (on == m_autoZoom) {
        return;
    }
    m_autoZoom = on;
    // The zoom setting reaches the tiles through setInputs, which treats a change of it as a
    // reason to redraw the face.
    refresh();
}

QList<LaneTargetTile*> LaneTargetsPanel::tiles() const
{
    // Goes by m_order, so the list has the order of the grid: by rising lane.
    QList<LaneTargetTile*> out;
    for (int lane : m_order) {
        out.append(m_tiles.value(lane));
    }
    return out;
}

LaneTargetTile* LaneTargetsPanel::tileForLane(int lane) const
{
    return m_tiles.value(lane, nullptr);
}

// Works in steps that rely on their order: collect the finalists still in, drop tiles whose lane
// is gone, rebuild the grid if the lanes differ, then feed the tiles. The pointers to the state
// and its entries are borrowed from the engine and used only within this call.
void LaneTargetsPanel::refresh()
{
    QList<const finals::FinalsLaneState*> finalists;
    const finals::FinalsEngineState* state
        = m_session && m_session->engine() ? &m_session->engine()->state() : nullptr;
    if (state) {
        for (const finals::FinalsLaneState& entry : state->entries) {
            if (!entry.eliminated) {
                finalists.append(&entry);
            }
        }
    }
    // Stable, so finalists with the same lane number keep the order they have in the engine's
    // entries.
    std::stable_sort(finalists.begin(), finalists.end(),
        [](const finals::FinalsLaneState* a, const finals::FinalsLaneState* b) { return a->lane < b->lane; });

    // Each lane number is taken once, as it is the key of a tile: lanes 3, 3, 5 give 3, 5.
    QList<int> order;
    for (const finals::FinalsLaneState* entry : std::as_const(finalists)) {
        if (!order.contains(entry->lane)) {
            order.append(entry->lane);
        }
    }
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (!order.contains(it.key())) {
            m_grid->removeWidget(it.value());
            // Deletion waits for the event loop, so a tile that is still handling an event when
            // refresh runs is not destroyed under it. It leaves the map at once, so later steps do
            // not see it.
            it.value()->deleteLater();
            // erase returns the next position, which is why the loop header does not advance the
            // iterator.
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    // Most refreshes bring new shots but the same lanes, and then the layout is left alone.
    if (order != m_order) {
        for (LaneTargetTile* tile : std::as_const(m_tiles)) {
            // This takes a tile out of the layout but does not delete it, so lanes that stay keep
            // their tile and its picture while they move to another cell.
            m_grid->removeWidget(tile);
        }
        for (qsizetype i = 0; i < order.size(); ++i) {
            const int lane = order.at(i);
            LaneTargetTile* tile = m_tiles.value(lane, nullptr);
            if (!tile) {
                tile = new LaneTargetTile(m_grid->parentWidget());
                connect(tile, &LaneTargetTile::tapped, this, [this](int tapped) { openLaneView(tapped); });
                if (range::LaneBiometricsHub* hub = m_services.biometricsHub) {
                    auto* chip = new range::LaneHeadbandChip(*hub, lane, tile);
                    // The hub is not owned here and may go away before the chip is tapped, so the
                    // handler tests the guard first.
                    QPointer<range::LaneBiometricsHub> guard(hub);
                    chip->onTap = [this, guard, lane] {
                        if (!guard) {
                            return;
                        }
                        // The name is looked up at the time of the tap, so it is the current one;
                        // it stays unset when no entry has this lane.
                        std::optional<QString> name;
                        for (const finals::FinalsEntry& entry : m_session->entries()) {
                            if (entry.lane == lane) {
                                name = entry.name;
                            }
                        }
                        range::showLaneBiometricsPanel(this, *guard, lane, name);
                    };
                }
                m_tiles.insert(lane, tile);
            }
            // Cells fill row by row: index 3 goes to row 1, column 1.
            m_grid->addWidget(tile, int(i / kColumns), int(i % kColumns));
        }
        for (int c = 0; c < kColumns; ++c) {
            // Equal stretch gives the equal column widths that fitTiles counts on.
            m_grid->setColumnStretch(c, 1);
        }
        m_order = order;
        // A new tile has no fixed height yet, and the holder need not resize when tiles are added,
        // so the heights are set here as well.
        fitTiles();
    }
    // Without an engine the order is empty, so the old tiles have been removed above and there is
    // nothing to fill.
    if (!state) {
        return;
    }
    const training::EventType event
        = finalsEventOf(m_session->final() ? m_session->final()->weapon : QString());
    for (const finals::FinalsLaneState* entry : std::as_const(finalists)) {
        if (LaneTargetTile* tile = m_tiles.value(entry->lane, nullptr)) {
            // Called for the tiles on each refresh; setInputs itself returns early when nothing
            // differs.
            tile->setInputs(laneTargetInputs(*state, *entry, event, m_services.lanes.data()), m_autoZoom);
        }
    }
}

bool LaneTargetsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_holder && event->type() == QEvent::Resize) {
        fitTiles();
    }
    return QWidget::eventFilter(watched, event);
}

// One column is the holder's width less the gap, halved: 336 gives (336 - 8) / 2 = 164. The lower
// bound of 1 covers a holder not laid out yet.
void LaneTargetsPanel::fitTiles()
{
    const int width = std::max(1, (m_holder->width() - kTileGap * (kColumns - 1)) / kColumns);
    for (LaneTargetTile* tile : std::as_const(m_tiles)) {
        tile->setFixedHeight(tile->heightForWidth(width));
    }
}

// Builds a copy of the lane's state for the view. With no engine, or no entry on the lane, just
// autoZoom is set.
FinalsLaneViewInputs LaneTargetsPanel::laneViewInputs(int lane) const
{
    FinalsLaneViewInputs inputs;
    inputs.autoZoom = m_autoZoom;
    if (!m_session || !m_session->engine()) {
        return inputs;
    }
    const finals::FinalsEngineState& state = m_session->engine()->state();
    const finals::FinalsLaneState* entry = state.entryOnLane(lane);
    if (!entry) {
        return inputs;
    }
    const training::EventType event
        = finalsEventOf(m_session->final() ? m_session->final()->weapon : QString());
    const LaneTargetInputs tile = laneTargetInputs(state, *entry, event, m_services.lanes.data());
    inputs.finalist = *entry;
    inputs.eventType = event;
    inputs.isPreShooting = tile.preShooting;
    inputs.windowRunning = tile.windowRunning;
    inputs.sightingShots = tile.sightingShots;
    inputs.shownShots = tile.stageShots;
    inputs.hiddenEarlier = tile.hiddenEarlier;
    inputs.offline = tile.offline;
    inputs.sendToLane = m_services.sendToLane;
    // The action is left empty when it could not work, and the view receives it that way.
    if (m_services.motorSettings && m_services.lanes) {
        // The action is handed to another widget and may run after the panel is gone, so it holds
        // the panel through a QPointer and the callback by copy.
        QPointer<const LaneTargetsPanel> self(this);
        const auto motor = m_services.motorSettings;
        inputs.motorAction = [self, motor, lane](QWidget* view) {
            // The settings open on the console's navigator, so the view above it steps aside.
            if (shell::ModalOverlay* overlay = overlayOf(view)) {
                overlay->close(QVariant());
            }
            // Tested after the overlay has been closed, as that may have side effects. The
            // const_cast is needed because this method is const while the callback takes a plain
            // QWidget pointer.
            if (self) {
                motor(const_cast<LaneTargetsPanel*>(self.data()), lane);
            }
        };
    }
    // Syncing is offered only when commands can also be sent to the lane.
    if (m_services.reconcileLane && m_services.sendToLane) {
        const auto reconcile = m_services.reconcileLane;
        inputs.syncAction = [reconcile, lane]() -> QCoro::Task<int> { co_return co_await reconcile(lane); };
    }
    for (const Json& row : m_session->shootOffRows()) {
        // The checks run from left to right, so a row that is no object, or has no numeric lane,
        // is skipped before get<int> could throw on it.
        if (row.is_object() && row.contains("lane") && row.at("lane").is_number()
            && row.at("lane").get<int>() == lane) {
            inputs.laneShootOffRows.append(row);
        }
    }
    return inputs;
}

shell::ModalOverlay* LaneTargetsPanel::openLaneView(int lane)
{
    // A lane whose finalist has gone out has no tile, so no view opens for it and the caller gets
    // null.
    if (!tileForLane(lane)) {
        return nullptr;
    }
    return FinalsLaneView::open(this, laneViewInputs(lane));
}

} // namespace tarvex::range::finals_ui

#include "moc_lane_targets_panel.cpp"
