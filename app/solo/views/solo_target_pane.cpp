/*
 * Fills the pane with one of two views: the target display, or the rapid-fire targets beside their
 * series panel. A refresh picks the view from the preset player's event, deletes the other one and
 * hands over inputs built afresh from the controller's state. Input travels back through callbacks
 * in those inputs: zoom and panel changes are written to the controller's state and ask for an
 * update, page changes go to the display modes. The finals badge floats over the target display
 * outside the layout, so it is placed by hand after a refresh and on each resize.
 */
#include "solo/views/solo_target_pane.h"

#include "solo/views/finals_command_badge.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/frame_ticker.h"
#include "solo/screen/course_25m_flow.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo/views/display_modes.h"
#include "solo/views/rapid_fire_target_panel.h"
#include "solo/views/shot_table.h"
#include "solo/views/spread_readouts.h"
#include "target/course_25m.h"
#include "target/ui/rapid_fire_series_panel.h"
#include "target/ui/target_page_controller.h"
#include "training/event_type.h"

#include <QHBoxLayout>

#include <algorithm>

namespace tarvex::solo
{

using training::Shot;

namespace
{

// The solo screen draws its faces white (no ivory paper tint), the series panel's as the main one.
constexpr bool kSoloPaperTint = false;

} // namespace

// The row starts empty and the first refresh fills it. The controller, the modes and the screen
// are held by reference, so all three must outlive the pane.
SoloTargetPane::SoloTargetPane(HomeScreenController& controller, DisplayModes& modes,
    shell::FrameTicker* ticker, const QWidget& screen, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_modes(modes)
    , m_ticker(ticker)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("targetPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
}

void SoloTargetPane::zoomTo(double zoom)
{
    // The zoom lives in the controller's state, which both the pane and the full view read: a
    // request for 0.5 is stored as 1, one for 12 as 8.
    m_controller.state.zoom = std::clamp(zoom, 1.0, 8.0);
    m_controller.requestUpdate();
}

// Builds a full snapshot on each call. Its callbacks capture the pane, so the inputs must not be
// used once the pane is gone.
target::TargetDisplay::Inputs SoloTargetPane::targetInputs(bool fullscreen)
{
    const HomeScreenState& state = m_controller.state;
    const training::MatchMode mode = m_controller.mode();
    const QSize size = m_screen.size();
    const auto metrics = shell::ResponsiveMetrics::of(QSizeF(size));
    target::TargetDisplay::Inputs inputs;
    inputs.series = state.series;
    inputs.currentSeriesIndex = state.currentSeriesIndex;
    inputs.zoom = state.zoom;
    inputs.targetType = state.targetType;
    inputs.eventType = m_controller.event();
    inputs.showGroupOverlay = state.showAnalysis;
    inputs.showSightingPage = state.showSightingShots;
    if (state.isRifle3PMatch) {
        inputs.sightingSeriesIndex = state.currentSeriesIndex;
    }
    inputs.paperTint = kSoloPaperTint;
    inputs.matchMode = mode;
    inputs.phase = state.phase;
    // A three-positions final counts here only for the full view; in the pane finalsSighting keeps
    // its default.
    const bool issfFinal = training::isFinalsMode(mode) && (fullscreen || !state.isRifle3PFinals);
    if (issfFinal && m_controller.finalsController()) {
        inputs.finalsSighting = m_controller.finalsController()->phase() == FinalsPhase::sighting;
    }
    // Portrait goes by the width, the tighter side: a screen 800 wide gives 680. In landscape a
    // height of 1000 gives 850, and the full view 950 either way.
    inputs.fallbackSize = fullscreen ? size.height() * 0.95
                                     : (metrics.isLandscape ? size.height() * 0.85 : size.width() * 0.85);
    // The sports pistol's rapid stage is shot on the rapid-fire face, its precision stage on the
    // precision one: the face follows the course's stage.
    if (const Course25mFlow* course = m_controller.course25mFlow(); course && course->is25mEvent()) {
        inputs.courseStage = course->course().stage;
    }
    inputs.showRings = !state.isTxSpread;
    if (state.isTxSpread) {
        // Without a run its shot list is empty, so the spread falls back to the match's shots and
        // no threshold is passed.
        const auto run = m_controller.modeHooks().txSpreadState(m_controller);
        const QList<Shot> runShots = run ? run->shots : QList<Shot> {};
        const QList<Shot> spread = spreadShots(runShots, state.series);
        inputs.groupSize = currentGroupSize(spread);
        inputs.thresholdDiameter = run ? run->threshold : std::nullopt;
        // A centre needs four shots; with fewer, centreX and centreY keep their defaults while the
        // group size is still set.
        if (const auto centre = spreadCircleCentre(runShots, spread)) {
            inputs.centreX = centre->x();
            inputs.centreY = centre->y();
        }
        inputs.groupShots = spread;
    }
    inputs.opponentShotsBySeries = m_controller.modeHooks().shadowOpponentShotsBySeries(m_controller);
    inputs.headbandConnected = m_controller.serviceHooks().headbandConnected();
    inputs.shotTable = [this](const QList<Shot>& shots, bool spreadMode, bool showFocus) {
        return buildShotTable(shots, spreadMode, showFocus);
    };
    // A table built while the screen had another size (before its window placed it) keeps that
    // size's widths and compact summary until the screen's size class changes it.
    inputs.shotTableLook = shotTableLook();
    if (fullscreen) {
        // The full view borrows the pane's pager while it has none of its own.
        inputs.pageController = m_modes.fullscreenPager() ? m_modes.fullscreenPager() : m_modes.seriesPager();
        inputs.onSeriesChanged = [this](int index) { m_modes.syncSeriesFromFullscreen(index); };
        inputs.panelCollapsed = false;
        inputs.hideHeader = false;
    } else {
        inputs.pageController = m_modes.seriesPager();
        inputs.onSeriesChanged = [this](int index) { m_modes.onSeriesChanged(index); };
        inputs.panelCollapsed = state.shotTableCollapsed;
        inputs.onTogglePanel = [this] {
            // The flag is read again at the click, so a toggle works from the current state and
            // not from this snapshot.
            m_controller.state.shotTableCollapsed = !m_controller.state.shotTableCollapsed;
            m_controller.requestUpdate();
        };
        inputs.hideHeader = state.focusMode;
    }
    inputs.onZoomChanged = [this](double zoom) { zoomTo(zoom); };
    return inputs;
}

bool SoloTargetPane::compactShotTable() const
{
    const QSize size = m_screen.size();
    // The shorter side decides, so turning the screen changes nothing: 599 by 1000 is compact, 600
    // by 1000 is not.
    return std::min(size.width(), size.height()) < 600;
}

double SoloTargetPane::shotTableScale() const
{
    return shell::ResponsiveMetrics::of(QSizeF(m_screen.size())).scaleFactor();
}

QString SoloTargetPane::shotTableLook() const
{
    // Joins both values the table is sized by into one key, such as "1 0.8" for a compact table at
    // scale 0.8; a change in either gives a different key.
    return QStringLiteral("%1 %2").arg(compactShotTable()).arg(shotTableScale());
}

QWidget* SoloTargetPane::buildShotTable(const QList<Shot>& shots, bool spreadMode, bool showFocus)
{
    ShotTable::Inputs inputs;
    inputs.shots = shots;
    inputs.spreadMode = spreadMode;
    inputs.showFocus = showFocus;
    // One level per shot in the same order, so both lists share their indexes.
    for (const Shot& shot : shots) {
        inputs.focusLevels.append(shot.focusLevel);
    }
    inputs.compact = compactShotTable();
    inputs.scale = shotTableScale();
    // No parent is passed, so the caller has to take the table over.
    return new ShotTable(inputs);
}

void SoloTargetPane::refresh()
{
    // With no preset player, or one without an event, this is empty and compares unequal to rapid
    // fire, which leads to the target display.
    const std::optional<training::EventType> playerEvent
        = m_controller.presetPlayer() ? m_controller.presetPlayer()->eventType : std::nullopt;
    if (playerEvent == training::EventType::rapidFire25m) {
        showRapidFire();
        return;
    }
    // Deleting the container also deletes the series panel and the targets inside it, so their
    // pointers must be cleared with it. When nothing was built the delete does nothing.
    delete m_rapidFire;
    m_rapidFire = nullptr;
    m_seriesPanel = nullptr;
    m_rapidTargets = nullptr;
    if (!m_targetDisplay) {
        m_targetDisplay = new target::TargetDisplay(targetInputs(false), m_ticker, this);
        layout()->addWidget(m_targetDisplay);
    } else {
        m_targetDisplay->setInputs(targetInputs(false));
    }
    refreshFinalsCall();
}

void SoloTargetPane::refreshFinalsCall()
{
    const SoloFinalsController* finals = training::isFinalsMode(m_controller.mode())
            && !m_controller.state.isRifle3PFinals
        ? m_controller.finalsController()
        : nullptr;
    // The badge is hidden rather than deleted, and is reused by the next final.
    if (finals == nullptr || m_targetDisplay == nullptr) {
        if (m_finalsCall) {
            m_finalsCall->hide();
        }
        return;
    }
    if (!m_finalsCall) {
        m_finalsCall = new FinalsCommandBadge(this);
    }
    const FinalsPhase phase = finals->phase();
    m_finalsCall->setInputs({ finals->loadShown(), finals->startShown(),
        phase == FinalsPhase::sighting || phase == FinalsPhase::completed });
    // Placing comes after the inputs, since it skips a hidden badge and centres by the badge's
    // width.
    placeFinalsCall();
}

void SoloTargetPane::placeFinalsCall()
{
    if (!m_finalsCall || !m_targetDisplay || m_finalsCall->isHidden()) {
        return;
    }
    // 8 px below the top of the target area, centred across it, above the target.
    const QRect area = m_targetDisplay->geometry();
    // With an area at x 100, 600 wide, a badge 200 wide lands at x 300. Raising it matters because
    // a target display rebuilt after rapid fire would otherwise stack above an older badge.
    m_finalsCall->move(area.x() + (area.width() - m_finalsCall->width()) / 2, area.y() + 8);
    m_finalsCall->raise();
}

void SoloTargetPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFinalsCall();
}

void SoloTargetPane::showRapidFire()
{
    const HomeScreenState& state = m_controller.state;
    // The pointer is cleared as well, because a resize during rapid fire still reaches
    // placeFinalsCall, which tests it.
    if (m_targetDisplay) {
        delete m_targetDisplay;
        m_targetDisplay = nullptr;
    }
    // An index past the last series, such as 0 with no series yet, shows empty targets.
    const QList<Shot> shots = state.currentSeriesIndex < state.series.size()
        ? state.series[state.currentSeriesIndex].shots
        : QList<Shot> {};
    const bool finals = training::isFinalsMode(m_controller.mode());
    const target::Course25m* course = m_controller.course25m();
    const bool green = course != nullptr && course->state().coursePhase == target::CompetitionPhase25m::green;
    const target::RapidFireSeriesPanel::Inputs inputs { shots, kSoloPaperTint, state.zoom, finals, green };
    // The container and the series panel are built once and then only given new inputs, so the
    // panel's own state survives.
    if (!m_rapidFire) {
        m_rapidFire = new QWidget(this);
        auto* parts = new QHBoxLayout(m_rapidFire);
        const double spacing = shell::ResponsiveMetrics::of(QSizeF(m_screen.size())).spacing();
        parts->setContentsMargins(qRound(spacing), 0, qRound(spacing), 0);
        m_seriesPanel = new target::RapidFireSeriesPanel(inputs, m_rapidFire);
        parts->addWidget(m_seriesPanel, 1);
        layout()->addWidget(m_rapidFire);
    } else {
        m_seriesPanel->setInputs(inputs);
    }
    auto* parts = static_cast<QHBoxLayout*>(m_rapidFire->layout());
    // The targets are rebuilt on each refresh, and deleting the old widget also takes it out of
    // the row. Index 0 puts the new one left of the series panel, whose stretch of 1 takes the
    // spare width.
    delete m_rapidTargets;
    m_rapidTargets = new RapidFireTargetPanel(shots, finals, 1.0, m_rapidFire);
    parts->insertWidget(0, m_rapidTargets);
}

} // namespace tarvex::solo

#include "moc_solo_target_pane.cpp"
