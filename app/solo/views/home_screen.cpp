/*
 * Builds the solo match screen and keeps it in step with the controller's state. User input
 * changes that state or goes to the controller or the display modes; their changed signals lead to
 * refresh(), which redraws from the state either the normal page or the fullscreen page, then the
 * floating layers above them. The widgets get snapshots of values and report back by signals, so
 * the state stays the common source. All widgets must exist before the first refresh, which is why
 * the constructor builds, connects and then refreshes. Opening other screens goes through a
 * Navigator, which may be absent.
 */
#include "solo/views/home_screen.h"
#include "biometrics/ui/headband_panel.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/screen/solo_training_aids.h"
#include "solo/views/home_screen_dialogs.h"

#include "target/connection/training_connection_actions.h"

#include "audio/announcement_service.h"
#include "audio/remote_switch_controller.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/format_clock.h"
#include "players/player_labels.h"
#include "players/player_preference_lookups.h"
#include "players/player_repository.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/match_selector_screen.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/animated_value.h"
#include "shell/ui/contact_info_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/help_guide_screen.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/real_time_ticker.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/snack_bar_messenger.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/shot_intake.h"
#include "solo/screen/shot_recorder.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/views/advanced_unlock_hold.h"
#include "solo/views/battery_critical_dialog.h"
#include "solo/views/compact_zoom_controls.h"
#include "solo/views/control_bar.h"
#include "solo/views/display_mode_button.h"
#include "solo/views/display_mode_rules.h"
#include "solo/views/focus_strip.h"
#include "solo/views/fullscreen_page.h"
#include "solo/views/fullscreen_shot_card.h"
#include "solo/views/panel_style.h"
#include "solo/views/shot_info_geometry.h"
#include "solo/views/shot_info_panel.h"
#include "solo/views/solo_body_split.h"
#include "solo/views/solo_connection_host.h"
#include "solo/views/solo_connection_menu.h"
#include "solo/views/solo_dev_tool.h"
#include "solo/views/solo_maintenance_tools.h"
#include "solo/views/solo_screen_overlays.h"
#include "solo/views/solo_side_column.h"
#include "solo/views/solo_target_pane.h"
#include "solo/views/solo_target_sheets.h"
#include "solo/views/spread_readouts.h"
#include "solo/views/title_bar.h"
#include "solo/views/zero_score_dialog.h"
#include "solo/views/zoom_speaker_block.h"
#include "target/device_info.h"
#include "training/event_type.h"
#include "training/match_mode_titles.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::solo
{

using training::MatchMode;
using training::MatchPhase;
using training::Shot;

namespace
{

const QColor kSnackError(0xF8, 0x51, 0x49);
const QColor kSnackPlain(0x32, 0x3A, 0x45);
// A header row that is shown only at times (the competition banner) says so here.
constexpr const char* kHeaderRowWanted = "headerRowWanted";

} // namespace

// Without a ticker in the options the screen makes its own as a child, which then goes when the
// screen goes. The ticker comes first because the header animation made further down the list
// already uses it.
HomeScreen::HomeScreen(HomeScreenController& controller, Options options, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_options(options)
    , m_ticker(options.ticker ? options.ticker : new shell::RealTimeTicker(this))
    , m_modes(new DisplayModes(controller.match(), controller.profileSettings(),
          controller.services().preferences, options.displayTimings, this))
    , m_header(new shell::AnimatedValue(
          m_ticker, 200, shell::curves::easeInOut, controller.state.headerValue, this))
    , m_connectionMenu(new SoloConnectionMenu(controller.match(), controller.targetLink(),
          controller.services().preferences, this, options.staSetup))
{
    setObjectName(QStringLiteral("homeScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#homeScreen { background: #0D1117; }"));
    buildPage();
    connectController();
    // The prompt is kept by the shot intake, outside this screen. The guarded pointer turns null
    // once the screen is gone, where a captured this would dangle.
    QPointer<HomeScreen> self(this);
    m_controller.shotIntake().setZeroReviewPrompt(
        [self](ZeroReviewRequest request) { return askZeroScore(self.data(), zeroShotDetailsOf(request)); });
    refresh();
}

HomeScreen::~HomeScreen()
{
    // The controller is held by reference and is still used here, so it must outlive the screen.
    // The prompt is taken out first so that the intake no longer calls into a screen being torn
    // down.
    m_controller.shotIntake().setZeroReviewPrompt({});
    m_modes->dispose();
    // The controller is told to dispose only while it still counts the screen as shown, so a
    // screen already closed on its side is not disposed again.
    if (m_controller.isShown()) {
        m_controller.disposeHomeScreen();
    }
}

bool HomeScreen::isCompact() const
{
    // Goes by the shorter side, so turning the window does not change the answer: 1280 x 580 is
    // compact, 800 x 600 is not.
    return std::min(width(), height()) < 600;
}

double HomeScreen::headerValue() const
{
    return m_header->value();
}

// Makes the widgets and wires their signals. The page's column holds the header, the focus strip
// and the content area. Inside the header clip and the content area the children are placed by
// hand, in layoutHeader() and layoutBody(), because no layout manages them there.
void HomeScreen::buildPage()
{
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("homePage"));
    auto* column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Two widgets make the header fold: the inner one keeps its full height, and the clip around
    // it is made shorter, cutting it off from below.
    m_headerClip = new QWidget(m_page);
    m_headerClip->setObjectName(QStringLiteral("collapsibleHeader"));
    m_headerInner = new QWidget(m_headerClip);
    auto* headerColumn = new QVBoxLayout(m_headerInner);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    // The link's callback holds the host rather than this screen. The host is also the context of
    // the task's end, so nothing is called back once it is gone.
    SoloConnectionHost* host = &m_connectionMenu->host();
    TitleBarLink link { m_controller.connection(), m_options.password,
        [host](const QString& address, int port) {
            QCoro::connect(target::updateConnectionSettings(host, address, port), host, [] {});
        } };
    m_titleBar = new TitleBar(m_options.battery,
        { [this] { onBatteryLow(); }, [this] { onBatteryCritical(); }, [this] { onBatteryCriticalSave(); } },
        m_ticker, m_headerInner, std::move(link));
    headerColumn->addWidget(m_titleBar);
    const SoloModeEngines& engines = m_controller.modeHooks().engines();
    // The factory may be unset, and it may return no button; either way the title bar simply goes
    // without one.
    if (const AdvancedFeaturesGaugeFactory& gauge = engines.advancedFeaturesGauge) {
        // Once the advanced features are unlocked, its long press leads to the developer tools.
        if (QAbstractButton* bulb = gauge(
                this, 24, [this] { openDevToolPassword(this, m_controller, m_options.maintenance); },
                m_options.advancedFeatures, m_titleBar)) {
            m_titleBar->addControl(bulb);
        }
    }
    // The mode is looked at here, while the page is built; a later refresh does not add or remove
    // the badge.
    if (m_controller.mode() == training::MatchMode::txAcademy && engines.txChallengerBadge) {
        if (QWidget* badge = engines.txChallengerBadge(m_controller, m_headerInner)) {
            headerColumn->addWidget(badge, 0, Qt::AlignLeft);
        }
    }
    m_competitionBanner = new QWidget(m_headerInner);
    m_competitionBanner->setObjectName(QStringLiteral("competitionBanner"));
    // Starts as not wanted, so layoutHeader() gives the banner no room until refreshPage() finds
    // an active competition lane. Rows that lack this property count as wanted.
    m_competitionBanner->setProperty(kHeaderRowWanted, false);
    m_competitionBanner->setVisible(false);
    auto* bannerRow = new QHBoxLayout(m_competitionBanner);
    bannerRow->setContentsMargins(12, 4, 12, 4);
    bannerRow->addWidget(signLabel(shell::KitIcon::shield, 18, shell::palette::text, m_competitionBanner,
        QStringLiteral("competitionBannerSign")));
    m_competitionBannerText = new QLabel(m_competitionBanner);
    m_competitionBannerText->setObjectName(QStringLiteral("competitionBannerText"));
    bannerRow->addWidget(m_competitionBannerText, 1);
    // The controller's pause of the lane, in red beside the lane.
    m_competitionBannerPaused = new QLabel(QStringLiteral("PAUSED"), m_competitionBanner);
    m_competitionBannerPaused->setObjectName(QStringLiteral("competitionBannerPaused"));
    m_competitionBannerPaused->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 2px 8px; font-weight: 700;")
            .arg(shell::palette::error.name(), shell::readableTextOn(shell::palette::error).name()));
    m_competitionBannerPaused->hide();
    bannerRow->addWidget(m_competitionBannerPaused);
    headerColumn->addWidget(m_competitionBanner);
    m_controlBar = new ControlBar(m_headerInner);
    headerColumn->addWidget(m_controlBar);
    column->addWidget(m_headerClip);

    m_focusStrip = new FocusStrip(m_page);
    column->addWidget(m_focusStrip);

    m_content = new QWidget(m_page);
    m_content->setObjectName(QStringLiteral("contentArea"));
    // The page's column sizes the content area on its own turn, after the header changed height.
    m_content->installEventFilter(this);
    // The clip has no layout that would pass on a change in the inner header's size needs. The
    // filter catches the layout request and runs layoutHeader() instead.
    m_headerInner->installEventFilter(this);
    column->addWidget(m_content, 1);

    m_targetPanel = new SoloTargetPane(m_controller, *m_modes, m_ticker, *this, m_content);
    m_sideColumn = new SoloSideColumn(m_controller, m_ticker, m_content);

    // The fullscreen page, the shot panel and the mode button are children of the screen, not of
    // m_page, so hiding the page in fullscreen mode does not take them along. refresh() sets the
    // shot panel's visibility on its own.
    m_fullscreen = new FullscreenPage(m_ticker, this);
    m_fullscreen->setVisible(false);
    m_shotInfo = new ShotInfoPanel(this);
    m_modeButton = new DisplayModeButton(this);
    m_overlays = new SoloScreenOverlays(m_controller, m_ticker, *this);

    // Title bar.
    connect(m_titleBar, &TitleBar::modePressed, this, [this] { m_controller.showChangeMatchModeDialog(); });
    connect(m_titleBar, &TitleBar::exitPressed, this, &HomeScreen::showExitDialog);
    connect(m_titleBar, &TitleBar::connectionPressed, this, &HomeScreen::openConnectionPopup);
    connect(m_titleBar, &TitleBar::helpPressed, this, &HomeScreen::openHelp);
    connect(m_titleBar, &TitleBar::logoPressed, this, &HomeScreen::openContact);

    // Control bar.
    connect(m_controlBar, &ControlBar::systemPressed, this, &HomeScreen::onSystemPressed);
    connect(m_controlBar, &ControlBar::ledPressed, this, [this] {
        // While the developer tool is firing, a tap on LED stops it and does nothing else; the LED
        // sheet opens on the next tap.
        if (m_controller.shotIntake().devToolFiring()) {
            m_controller.shotIntake().setDevToolFiring(false);
            m_controller.requestUpdate();
            debugPrint(QStringLiteral("[DevTool] Firing aborted by LED tap"));
            return;
        }
        openSoloLedSheet(this, m_controller);
    });
    // A long press on the LED control leads to the developer simulator once the advanced
    // features are unlocked.
    new AdvancedUnlockHold(
        m_controlBar->button(QStringLiteral("LED")), this,
        [this] { openDevToolPassword(this, m_controller, m_options.maintenance); },
        m_options.advancedFeatures);
    connect(m_controlBar, &ControlBar::paperPressed, this, [this] { openPaperControls(this, m_controller); });
    connect(m_controlBar, &ControlBar::trainingPressed, this,
        [this] { openTrainingControls(this, m_controller); });
    connect(m_controlBar, &ControlBar::reviewPressed, this, &HomeScreen::onReviewPressed);
    connect(m_controlBar, &ControlBar::connectionPressed, this, &HomeScreen::openConnectionPopup);
    biometrics::HeadbandPanelInputs headband;
    headband.onConnected = [this] { m_controller.trainingAids().onHeadbandConnected(); };
    headband.onDisconnected = [this] { m_controller.trainingAids().onHeadbandDisconnected(); };
    headband.onToggleLivePanel = [this] { m_controller.trainingAids().toggleLiveWidget(); };
    headband.onToggleShotReview = [this] { m_controller.trainingAids().toggleShotReview(); };
    m_controlBar->setHeadbandPanel(new biometrics::HeadbandPanel(m_controller.headband(), headband));

    // Shared by the focus strip and the control bar, so both switches flip the same flag in the
    // state and both show the result after the update.
    const auto toggleAutoZoom = [this] {
        m_controller.state.autoZoom = !m_controller.state.autoZoom;
        m_controller.requestUpdate();
    };
    // Picks from these two controls go through the target pane. The fullscreen slider, wired
    // further down, writes the zoom into the state directly.
    const auto pickZoom = [this](double zoom) { m_targetPanel->zoomTo(zoom); };
    connect(m_focusStrip->zoomControls(), &CompactZoomControls::autoZoomToggled, this, toggleAutoZoom);
    connect(m_focusStrip->zoomControls(), &CompactZoomControls::zoomPicked, this, pickZoom);
    connect(m_controlBar->zoomBlock(), &ZoomSpeakerBlock::autoZoomToggled, this, toggleAutoZoom);
    connect(m_controlBar->zoomBlock(), &ZoomSpeakerBlock::zoomPicked, this, pickZoom);
    attachSpeakerControl();
    connect(m_focusStrip, &FocusStrip::swipedDown, this, [this] { m_modes->showBars(); });

    // The score panel's totals switch.
    connect(m_sideColumn, &SoloSideColumn::totalsToggled, this, [this](bool on) {
        m_showTotals = on;
        refresh();
    });

    // Shot information panel.
    connect(m_shotInfo, &ShotInfoPanel::dragStarted, this, [this] {
        m_shotInfoDragging = true;
        refresh();
    });
    // The panel reports a step and does not move itself. The step is added to the position in the
    // state, and refresh() then moves the panel there, so a redraw in the middle of a drag finds
    // the same place.
    connect(m_shotInfo, &ShotInfoPanel::dragMoved, this, [this](QPointF delta) {
        const ShotInfoGeometry geometry { QSizeF(size()) };
        m_controller.state.shotInfoPosition = geometry.dragged(m_controller.state.shotInfoPosition, delta);
        refresh();
    });
    connect(m_shotInfo, &ShotInfoPanel::dragEnded, this, [this] {
        m_shotInfoDragging = false;
        // Saved once when the drag ends, not for each step of it.
        m_controller.saveShotInfoPosition(m_controller.state.shotInfoPosition);
        refresh();
    });

    // Display-mode button.
    connect(m_modeButton, &DisplayModeButton::tapped, this, &HomeScreen::cycleDisplayMode);
    connect(m_modeButton, &DisplayModeButton::dragged, this, [this](QPointF delta) {
        const double inset = shell::ResponsiveMetrics::of(QSizeF(size())).headlineSize();
        // The offset counts from the right and bottom edges, and a negative coordinate stands for
        // the default inset. The first drag therefore starts from the inset, where the button is
        // seen, and not from the negative marker.
        const QPointF current(m_buttonOffset.x() < 0 ? inset : m_buttonOffset.x(),
            m_buttonOffset.y() < 0 ? inset : m_buttonOffset.y());
        m_buttonOffset = draggedDisplayModeButton(current, delta, QSizeF(size()));
        placeDisplayModeButton();
    });

    // Fullscreen page.
    connect(m_fullscreen, &FullscreenPage::doubleTapped, this, [this] { m_modes->leaveFullscreenToFocus(); });
    connect(m_fullscreen, &FullscreenPage::zoomPicked, this, [this](double zoom) {
        m_controller.state.zoom = zoom;
        m_controller.requestUpdate();
    });
    connect(m_fullscreen, &FullscreenPage::cardDragMoved, this, [this](QPointF delta) {
        // Set again on each step, and cleared when the drag ends. The clamped position reaches the
        // card by way of refresh(), refreshFullscreen() and the fullscreen page's setInputs.
        m_modes->setFullscreenShotCardDragged(true);
        m_controller.state.fullscreenShotInfoPosition = clampedFullscreenCardPosition(
            m_controller.state.fullscreenShotInfoPosition + delta, QSizeF(size()));
        refresh();
    });
    connect(m_fullscreen, &FullscreenPage::cardDragEnded, this, [this] {
        m_modes->setFullscreenShotCardDragged(false);
        m_controller.saveFullscreenShotInfoPosition(m_controller.state.fullscreenShotInfoPosition);
    });

    // A step of the animation lays out just the header; a full refresh for each frame is not
    // needed, as no data has changed.
    connect(m_header, &shell::AnimatedValue::valueChanged, this, [this] { layoutHeader(); });
}

void HomeScreen::attachSpeakerControl()
{
    audio::AnnouncementService* announcer = m_controller.announcer();
    // Without an announcer no speaker is attached to the zoom block, and the callbacks below are
    // not made.
    if (!announcer) {
        return;
    }
    QPointer<HomeScreen> self(this);
    ZoomSpeakerBlock::Speaker speaker;
    // The switch takes effect at once and is saved afterwards in a task nobody waits for. The
    // guarded pointer matters because the callback is handed to another object and uses the
    // controller through this screen.
    speaker.onSwitch = [self, announcer](bool enabled) {
        if (!self) {
            return;
        }
        announcer->setEnabled(enabled);
        self->m_controller.requestUpdate();
        QCoro::connect(self->m_controller.saveAnnouncementPreferences(), self.data(), [] {});
    };
    speaker.onChange = [self] {
        if (self) {
            QCoro::connect(self->m_controller.saveAnnouncementPreferences(), self.data(), [] {});
        }
    };
    speaker.onVoice = [self](const shell::VoicePreferences& voice) {
        if (self) {
            QCoro::connect(self->m_controller.saveVoicePreferences(voice), self.data(), [] {});
        }
    };
    m_controlBar->zoomBlock()->attachSpeaker(*announcer, std::move(speaker), currentVoiceChoice());
}

shell::VoicePreferences HomeScreen::currentVoiceChoice() const
{
    const std::optional<players::Player>& player = m_controller.state.selectedPlayer;
    // With no player selected the voice falls back to default-constructed preferences.
    return player ? players::playerAnnouncementPreferences(*player).voicePreferences
                  : shell::VoicePreferences {};
}

// Wires what comes from outside the widgets. Requests that concern the series pagers, focus mode
// or the fullscreen card are passed to m_modes and not handled here, so one object decides about
// the display mode.
void HomeScreen::connectController()
{
    connect(&m_controller, &HomeScreenController::changed, this, &HomeScreen::refresh);
    connect(&m_controller, &HomeScreenController::currentSeriesChanged, this, &HomeScreen::refresh);
    connect(&m_controller, &HomeScreenController::snackBar, this, &HomeScreen::showSnackBar);
    connect(&m_controller, &HomeScreenController::seriesPagerJumpRequested, this,
        [this](int page) { m_modes->movePagers(page); });
    connect(&m_controller, &HomeScreenController::navigateHome, this, &HomeScreen::goHome);
    connect(&m_controller, &HomeScreenController::navigateToMatchSelection, this,
        &HomeScreen::goToMatchSelection);
    m_dialogs = new HomeScreenDialogs(m_controller, this);
    ShotRecorder& recorder = m_controller.shotRecorder();
    connect(&recorder, &ShotRecorder::seriesPagerMoveRequested, this,
        [this](int page, bool animate) { m_modes->movePagers(page, animate); });
    connect(&recorder, &ShotRecorder::focusModeRequested, this, [this] { m_modes->enterFocusMode(); });
    connect(&recorder, &ShotRecorder::fullscreenShotCardRequested, this,
        [this](const training::Shot&) { m_modes->showFullscreenShotCard(); });

    connect(m_modes, &DisplayModes::changed, this, &HomeScreen::refresh);
    // This is the animated way to move the header. refresh() compares the animation's target with
    // the state's header value, so a redraw during the animation leaves it running as long as the
    // two agree.
    connect(m_modes, &DisplayModes::headerAnimationRequested, this,
        [this](double target) { m_header->setTarget(target); });
    connect(m_modes, &DisplayModes::tipRequested, this,
        [this](const QString& text, int ms) { showSnackBar(text, false, ms); });
    if (audio::RemoteSwitchController* remote = m_controller.remoteSwitch()) {
        connect(remote, &audio::RemoteSwitchController::changed, this, &HomeScreen::refresh);
    }
}

// ---- Build -------------------------------------------------------------------------------------

void HomeScreen::refresh()
{
    // A shot being processed holds the match's updates: its one redraw comes when they are let go.
    if (m_controller.match().updatesHeld()) {
        // Returning without this request would lose whatever change led to the call.
        m_controller.match().requestUpdate();
        return;
    }
    // A step of the pass may itself signal a change and land here again. It then asks for one more
    // pass instead of nesting into a half-done one. The loop ends with the first pass that asks
    // for nothing, so no step may ask for a refresh unconditionally.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        HomeScreenState& state = m_controller.state;
        // A header value the display modes did not ask for (a lost link) applies at once.
        if (state.headerValue != m_header->target()) {
            m_header->jumpTo(state.headerValue);
            m_modes->cancelRefocus();
        }
        // Runs in both modes, though the panel is hidden in fullscreen, so its data and its
        // clamped position stay current.
        placeShotInfo();
        if (state.fullscreenMode) {
            m_page->setVisible(false);
            m_fullscreen->setVisible(true);
            refreshFullscreen();
        } else {
            m_fullscreen->setVisible(false);
            m_page->setVisible(true);
            refreshPage();
        }
        m_shotInfo->setVisible(!state.fullscreenMode);
        refreshOverlays();
        m_modeButton->setMode(state.focusMode, state.fullscreenMode);
        // Comes after the visibility changes and the new texts, because the mode button steps
        // aside for the shot panel or card according to what is shown and how large it is.
        layoutStack();
        applyLayouts();
    } while (m_refreshAgain);
    m_refreshing = false;
}

void HomeScreen::applyLayouts()
{
    // The rows whose texts changed are laid out now, not on the event loop's next turns (one
    // for each level of nesting): a frame drawn in between would show a longer text in its old,
    // shorter room. Inner rows first, so that each outer one sees their new sizes.
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    // findChildren lists a widget ahead of its own descendants, so walking the list backwards
    // reaches the inner ones first. Hidden widgets are skipped.
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
        if (QLayout* layout = (*it)->layout(); layout != nullptr && (*it)->isVisible()) {
            layout->activate();
        }
    }
}

// Fills the shot panel, then decides its place: the default on the first visible pass, otherwise
// the position in the state, clamped to the window. It works on the state's position, so the drag
// handlers only need to change that and refresh.
void HomeScreen::placeShotInfo()
{
    HomeScreenState& state = m_controller.state;
    ShotInfoGeometry geometry { QSizeF(size()) };

    ShotInfoPanelData data;
    data.lastShot = state.lastShot;
    data.dragging = m_shotInfoDragging;
    data.phase = state.phase;
    data.shotsRemaining = state.shotsRemaining;
    data.shotCount = m_controller.preset().shotCount;
    data.spreadMode = state.isTxSpread;
    if (state.isTxSpread) {
        // There may be no run. The spread is then worked out from an empty list beside the series,
        // and the panel gets no limit.
        const auto run = m_controller.modeHooks().txSpreadState(m_controller);
        const QList<Shot> spread = spreadShots(run ? run->shots : QList<Shot> {}, state.series);
        data.groupSizeMm = currentGroupSize(spread);
        data.spreadLimitMm = run ? run->threshold : std::nullopt;
    }
    if (state.isTXTrainerMode) {
        if (const auto trainer = m_controller.modeHooks().txTrainerMinimum(m_controller)) {
            data.minScore = MinScoreView { trainer->event, trainer->minimum };
        }
    }
    // A session may have no event; it then counts as not 25 m.
    data.is25mEvent = m_controller.event() && training::is25mEvent(*m_controller.event());
    data.compact = geometry.compact;
    data.width = geometry.width;
    // The data goes in before the height is read, so the clamp below works with the panel's height
    // after the change.
    m_shotInfo->setData(data);
    // A panel taller than the placement height still stays inside the window.
    geometry.height = std::max(geometry.height, static_cast<double>(m_shotInfo->height()));

    // The default place needs the real window: the first build on screen.
    if (!m_shotInfoInitialised && isVisible() && width() > 0 && height() > 0) {
        // Done once per screen. Later passes, resizes included, keep the position and just clamp
        // it, so a place the user chose is not overwritten by the default.
        m_shotInfoInitialised = true;
        state.shotInfoPosition = geometry.defaultPosition();
        // Upright, the side column's series grid runs down to the bottom: the panel waits in the
        // target pane's corner, under the face.
        if (!shell::ResponsiveMetrics::of(QSizeF(size())).isLandscape && !geometry.compact) {
            // Keeps the panel's right edge one inset short of the pane's edge. With a pane 800
            // wide, an inset of 16 and a panel 280 wide, x is at most 504.
            const int paneRight = bodySplitFor(QSizeF(size())).targetWidth(width());
            state.shotInfoPosition.setX(
                std::min(state.shotInfoPosition.x(), paneRight - geometry.inset - geometry.width));
        }
        // The stored place is asked for on a later turn of the event loop, outside this pass, and
        // the default stands until then. By that time the screen may be gone or no longer shown,
        // so both are checked.
        QPointer<HomeScreen> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->m_controller.isShown()) {
                    self->m_controller.loadShotInfoPosition();
                }
            },
            Qt::QueuedConnection);
    }
    // The clamped value is written back to the state, so the next drag step starts from where the
    // panel is seen and not from a point outside the window. This does not save it.
    const QPointF clamped = geometry.clamped(state.shotInfoPosition);
    if (clamped != state.shotInfoPosition) {
        state.shotInfoPosition = clamped;
    }
    m_shotInfo->move(state.shotInfoPosition.toPoint());
}

// Hands the normal page's widgets their values from the state. The header's layout comes last
// because the banner, the title bar and the control bar may need a different height once they have
// their new inputs.
void HomeScreen::refreshPage()
{
    HomeScreenState& state = m_controller.state;
    const bool compact = isCompact();
    target::ConnectionHandler* link = m_controller.connection();
    // There may be no connection handler; the name is then empty, and both bars are given it that
    // way.
    const std::optional<QString> targetName = link ? link->targetName() : std::nullopt;

    const bool competition = state.competitionLaneState.active;
    m_competitionBanner->setProperty(kHeaderRowWanted, competition);
    m_competitionBannerText->setText(competition
            ? QStringLiteral("COMPETITION  -  Lane %1").arg(state.competitionLaneState.laneNumber)
            : QString());
    // The pause sign depends on the lane being active as well, so a pause flag left in the state
    // does not show it outside a competition.
    m_competitionBannerPaused->setVisible(competition && state.competitionLaneState.isPaused);
    m_titleBar->setInputs({ competition, state.networkMode, state.isConnected, targetName, compact,
        m_connectionMenu->statusInputs() });
    const bool is25m = m_controller.event() && training::is25mEvent(*m_controller.event());
    ControlBar::Inputs bar { compact, !is25m && !competition, state.isConnected, state.targetHost,
        state.targetPort, targetName, state.zoom, state.autoZoom };
    bar.narrowZoom = isNarrowZoomBlock(QSizeF(size()));
    bar.announcerEnabled = m_controller.announcer() ? m_controller.announcer()->enabled() : false;
    bar.voice = currentVoiceChoice();
    m_controlBar->setInputs(bar);

    m_focusStrip->setVisible(state.focusMode);
    // The strip's inputs are worked out only while it is shown. Entering focus mode needs a
    // refresh anyway, and that refresh fills it.
    if (state.focusMode) {
        std::optional<QString> notice;
        if (link && link->deviceInfo()) {
            notice = target::giftNoticeOf(*link->deviceInfo());
        }
        // The series index counts from 0 and the label from 1: index 2 reads "Series 3".
        const QString series = isSightingSeriesLabel()
            ? QStringLiteral("Sighting")
            : QStringLiteral("Series %1").arg(state.currentSeriesIndex + 1);
        m_focusStrip->setInputs(
            { state.isConnected, targetName, notice, series, state.zoom, state.autoZoom });
    }
    m_targetPanel->refresh();
    m_sideColumn->refresh(QSizeF(size()), m_showTotals);
    layoutHeader();
}

bool HomeScreen::isSightingSeriesLabel() const
{
    return m_modes->onSightingPage();
}

QString HomeScreen::clockText() const
{
    const HomeScreenState& state = m_controller.state;
    // Practice shows the elapsed time even if its preset asks for a countdown; the other modes
    // follow the preset.
    const bool countDown = m_controller.mode() != MatchMode::practice
        && m_controller.preset().timerMode == training::TimerMode::countDown;
    return formatClock(countDown ? state.timeLeft : state.elapsed);
}

void HomeScreen::refreshFullscreen()
{
    HomeScreenState& state = m_controller.state;
    // Clamped on each pass, since the window may have become smaller since the card was placed.
    // The state takes the result, so a drag goes on from the visible place.
    const QPointF kept = clampedFullscreenCardPosition(state.fullscreenShotInfoPosition, QSizeF(size()));
    if (kept != state.fullscreenShotInfoPosition) {
        state.fullscreenShotInfoPosition = kept;
    }
    std::optional<FullscreenPage::Card> card;
    // Needs both the display modes' consent and a shot to show. Otherwise the card stays empty,
    // and setInputs hides it.
    if (m_modes->fullscreenShotCardVisible() && state.lastShot) {
        card = FullscreenPage::Card { fullscreenCardTitle(state.currentSeriesIndex, state.lastShot->index),
            fullscreenCardScore(*state.lastShot, state.decimalScoring), state.fullscreenShotInfoPosition };
    }
    m_fullscreen->setInputs(m_targetPanel->targetInputs(true), clockText(), state.zoom, card);
}

void HomeScreen::refreshOverlays()
{
    m_overlays->refresh();
}

// Sets the header's visible height from the animation's value, in this order: decide which rows
// take room, measure the full height, lay out the rows, shorten the clip, then hide rows the fold
// would cut. It runs on each animation step, on the inner header's layout requests and at the end
// of refreshPage().
void HomeScreen::layoutHeader()
{
    // A row keeps its place while it is folded away, so the header's height and the rows below
    // it stay where they are; a row that is not wanted takes no room.
    QList<QWidget*> rows;
    QLayout* column = m_headerInner->layout();
    for (int i = 0; i < column->count(); ++i) {
        if (QWidget* row = column->itemAt(i)->widget()) {
            const QVariant asked = row->property(kHeaderRowWanted);
            // A row without the property is wanted; so far the competition banner is the one that
            // sets it.
            const bool wanted = !asked.isValid() || asked.toBool();
            QSizePolicy policy = row->sizePolicy();
            if (policy.retainSizeWhenHidden() != wanted) {
                policy.setRetainSizeWhenHidden(wanted);
                row->setSizePolicy(policy);
            }
            if (!wanted) {
                row->setVisible(false);
            }
            // A null entry keeps the last loop away from an unwanted row. That loop would
            // otherwise find it uncut and show it again.
            rows.append(wanted ? row : nullptr);
        }
    }
    // Measured after the size policies are set. Wanted rows count even while hidden, so the full
    // height does not shrink as the fold hides them, which would upset the share taken from it.
    const int natural = m_headerInner->sizeHint().height();
    const int shown = qRound(natural * std::clamp(m_header->value(), 0.0, 1.0));
    m_headerInner->setGeometry(0, 0, width(), natural);
    // Places the rows now; the loop below reads their geometry and would otherwise see the old
    // one.
    column->activate();
    m_headerClip->setFixedHeight(shown);
    // While the header folds, a row the fold would cut is left out; one wholly above the fold
    // shows, one wholly below it is out of sight anyway and stays as it is.
    for (QWidget* row : rows) {
        if (row != nullptr) {
            const QRect place = row->geometry();
            // With a full height of 120 and a value of 0.5, 60 is shown. A row from 0 to 47 ends
            // above the fold and stays; one from 48 to 119 would be cut and is hidden.
            const bool whole = place.top() >= shown || place.bottom() < shown;
            // isHidden() reads the row's own flag. isVisible() would also be false while the whole
            // page is hidden, and the comparison would go wrong. Nothing is set when the row is
            // already right.
            if (row->isHidden() == whole) {
                row->setVisible(whole);
            }
        }
    }
}

// No layout manages the screen's direct children, so their geometry is set here. The order of the
// raises gives the order on screen: the shot panel, then the mode button over it; the overlays are
// placed last.
void HomeScreen::layoutStack()
{
    const QRect all = rect();
    m_page->setGeometry(all);
    m_fullscreen->setGeometry(all);
    layoutBody();

    // The floating layers, bottom to top.
    m_shotInfo->raise();
    placeDisplayModeButton();
    m_overlays->place();
}

void HomeScreen::layoutBody()
{
    // The body is one row: the target pane and the side column share the width by their weights.
    const QRect content(QPoint(0, 0), m_content->size());
    // The split is chosen by the whole window's size but applied to the content area's width. The
    // side column gets the remainder by subtraction, so rounding leaves no gap: of 1000, a pane of
    // 620 leaves 380.
    const int target = bodySplitFor(QSizeF(size())).targetWidth(content.width());
    m_targetPanel->setGeometry(0, 0, target, content.height());
    m_sideColumn->setGeometry(target, 0, content.width() - target, content.height());
}

bool HomeScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::Resize) {
        layoutBody();
    }
    if (watched == m_headerInner && event->type() == QEvent::LayoutRequest) {
        layoutHeader();
    }
    // Both events are only observed; they go on to their widgets as usual.
    return QWidget::eventFilter(watched, event);
}

// Turns the offset from the right and bottom edges into a position. In a window 1000 wide, an
// offset of 16 and a button of 48 give x = 936. Because the offset counts from those edges, the
// button keeps its distance to them when the window is resized.
void HomeScreen::placeDisplayModeButton()
{
    const double inset = shell::ResponsiveMetrics::of(QSizeF(size())).headlineSize();
    const double right = m_buttonOffset.x() < 0 ? inset : m_buttonOffset.x();
    const double bottom = m_buttonOffset.y() < 0 ? inset : m_buttonOffset.y();
    m_modeButton->adjustSize();
    QPoint place(
        qRound(width() - right - m_modeButton->width()), qRound(height() - bottom - m_modeButton->height()));
    // In its default corner the button would lie over the shot panel (or the full view's last-shot
    // card): it waits just above it instead. A place the user dragged it to is kept.
    const bool defaultPlace = m_buttonOffset.y() < 0;
    QWidget* floating = m_controller.state.fullscreenMode ? static_cast<QWidget*>(m_fullscreen->shotCard())
                                                          : static_cast<QWidget*>(m_shotInfo);
    // isVisibleTo() asks whether the panel would show with this screen, so the answer is right
    // even before the screen itself is on display.
    if (defaultPlace && floating->isVisibleTo(this)) {
        // The shot card is a child of the fullscreen page, so its corner is mapped to this
        // screen's coordinates before the two rectangles are compared.
        const QRect panel(floating->mapTo(this, QPoint(0, 0)), floating->size());
        if (QRect(place, m_modeButton->size()).intersects(panel)) {
            // With the panel's top at 500 and a button 48 high, y becomes 444, which leaves 8
            // pixels between them. In a very low window it stops at the top edge.
            place.setY(std::max(0, panel.top() - 8 - m_modeButton->height()));
        }
    }
    m_modeButton->move(place);
    m_modeButton->raise();
}

void HomeScreen::resizeEvent(QResizeEvent*)
{
    // A full refresh and not just a new layout: compact mode, the body split and the clamped
    // positions all depend on the size.
    refresh();
}

void HomeScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The shot panel's default place waits for a visible window, which the constructor's refresh
    // did not have yet; this is the first pass that can set it.
    refresh();
}

// ---- Actions -----------------------------------------------------------------------------------

void HomeScreen::cycleDisplayMode()
{
    m_modes->cycleDisplayMode(QSizeF(size()));
}

void HomeScreen::onSystemPressed()
{
    openTargetAdminSheet(this, m_controller, m_options.maintenance);
}

void HomeScreen::onReviewPressed()
{
    if (m_controller.match().allShotCount() == 0) {
        showSnackBar(QStringLiteral("No shots in this session to review yet."), false, 2000);
        return;
    }
    if (shell::Navigator::of(this) == nullptr) {
        return;
    }
    const HomeScreenState& state = m_controller.state;
    const training::SessionTimingPreset& preset = m_controller.preset();
    players::ui::MatchReportRequest request;
    request.generation = 2;
    request.sessionId = state.sessionId;
    // The running match keeps its planned series ahead; the report shows those begun.
    request.series = state.series;
    // Trims the end only. Series with 10, 5, 0 and 0 shots leave the first two, while an empty
    // series between two shot ones stays, so the numbering is kept. The trimming works on the
    // request's copy, not on the match.
    while (!request.series.isEmpty() && request.series.last().shots.isEmpty()) {
        request.series.removeLast();
    }
    request.targetType = state.targetType;
    request.decimalScoring = state.decimalScoring;
    request.totalScore = state.totalScore;
    request.totalDecimalScore = state.totalDecimalScore;
    request.startTime = state.startTime;
    // The selected player goes first, then the one from the preset; if there is neither, the
    // report is opened without a player.
    request.player = state.selectedPlayer ? state.selectedPlayer : m_controller.presetPlayer();
    request.duration = std::chrono::duration_cast<std::chrono::milliseconds>(state.elapsed);
    request.includedPrepTime = preset.includePreparation;
    request.includedSightingTime = preset.includeSighting;
    request.matchMode = m_controller.mode();
    request.expectedShots = preset.shotCount;
    request.preparationTime
        = std::chrono::duration_cast<std::chrono::milliseconds>(preset.preparationDuration);
    request.sightingTime = std::chrono::duration_cast<std::chrono::milliseconds>(preset.sightingDuration);
    // The coroutine takes over the request, so the report shows the session as it was at the
    // press, even if a shot arrives during the database read. Nothing waits for its end.
    openSessionReview(std::move(request));
}

QCoro::Task<> HomeScreen::openSessionReview(players::ui::MatchReportRequest request)
{
    // The screen can be destroyed while the read is awaited. After that point its members may be
    // reached only through this pointer, once it has been checked.
    QPointer<HomeScreen> self(this);
    // The review shows the player as stored now: one renamed in another screen since the session
    // began shows the new name. A read that fails keeps the session's own copy.
    if (request.player && !request.player->id.isEmpty()) {
        // A local copy of the shared pointer keeps the repository alive through the read, whatever
        // happens to the screen's options.
        if (const std::shared_ptr<players::PlayerRepository> repository = m_options.players) {
            try {
                if (std::optional<players::Player> stored
                    = co_await repository->getPlayerById(request.player->id)) {
                    // Replaced only if a record was found; an unknown id keeps the session's copy,
                    // just as a failed read does.
                    request.player = std::move(stored);
                }
            } catch (const std::exception& e) {
                debugLog("SoloScreen", QStringLiteral("Review kept the session's player: ") + errorText(e));
            }
        }
    }
    // Covers both cases in one check: a screen that went away during the read and a screen without
    // a navigator.
    shell::Navigator* nav = self ? shell::Navigator::of(self) : nullptr;
    if (nav == nullptr) {
        co_return;
    }
    if (request.player) {
        // Taken after the read, so the event type belongs to the same version of the player as the
        // name.
        request.eventType = players::primaryEventType(*request.player);
    }
    players::ui::openMatchReport(*nav, self->m_options.reports.get(), request);
}

void HomeScreen::openCertificate()
{
    MatchCompletion& completion = m_controller.matchCompletion();
    // The timer and the card are dealt with ahead of the navigator check, so both are gone even
    // where no certificate can be opened.
    completion.cancelCertificateTimer();
    completion.hideCompletionCard();
    shell::Navigator* nav = shell::Navigator::of(this);
    if (nav == nullptr) {
        return;
    }
    const HomeScreenState& state = m_controller.state;
    const std::optional<players::Player> player
        = state.selectedPlayer ? state.selectedPlayer : m_controller.presetPlayer();
    const int shots = m_controller.match().matchShotCount();
    players::ui::CertificateRequest request;
    // A session without a player still names someone on its certificate.
    request.name = player ? player->name : QStringLiteral("Shooter");
    request.age = player ? players::playerAge(*player) : 25;
    request.matchTitle = training::matchModeLongLabel(m_controller.mode());
    // The second number is the highest possible score for the shots fired, 10.9 each with decimals
    // and 10 without. For 60 shots that is "/654.0" or "/600". Whole scoring drops any fraction of
    // the total.
    request.scoreText = state.decimalScoring ? QString::number(state.totalDecimalScore, 'f', 1)
            + QLatin1Char('/') + QString::number(shots * 10.9, 'f', 1)
                                             : QString::number(static_cast<qint64>(state.totalScore))
            + QLatin1Char('/') + QString::number(shots * 10);
    request.date = state.startTime;
    players::ui::openCertificate(*nav, m_options.reports.get(), request);
}

void HomeScreen::showExitDialog()
{
    m_dialogs->showExitDialog();
}

void HomeScreen::speak(const QString& text)
{
    // Without an announcer the text is dropped silently. Otherwise the announcement runs on its
    // own and the caller does not wait for it.
    if (audio::AnnouncementService* announcer = m_controller.announcer()) {
        QCoro::connect(announcer->announce(text), this, [] {});
    }
}

void HomeScreen::onBatteryLow()
{
    speak(QStringLiteral("Battery low, 20 percent"));
}

void HomeScreen::onBatteryCritical()
{
    speak(QStringLiteral("Battery critical, 10 percent"));
    // Brings the bars back so that the title bar, which carries the battery, is in view again.
    m_modes->showBars();
}

void HomeScreen::onBatteryCriticalSave()
{
    speak(QStringLiteral("Battery critical, save your session"));
    m_modes->showBars();
    // The warning is spoken and the bars are shown in any case; just the dialog depends on the
    // controller still counting the screen as shown.
    if (!m_controller.isShown()) {
        return;
    }
    openBatteryCriticalDialog(this);
}

void HomeScreen::openUnavailable(const QString& title)
{
    if (shell::Navigator* navigator = shell::Navigator::of(this)) {
        navigator->push(new shell::NotAvailablePage(title));
    }
    // Emitted with or without a navigator, so a listener learns of the request even when no page
    // was pushed.
    Q_EMIT unavailablePageOpened(title);
}

void HomeScreen::goToMatchSelection(std::optional<MatchMode> preselected)
{
    if (shell::Navigator* navigator = shell::Navigator::of(this)) {
        players::ui::MatchSelectorScreen::Options options;
        options.players = m_options.players;
        options.tour = m_options.tour;
        options.actions = m_options.maintenance.actions;
        options.pages = m_options.pages;
        // Replaces the whole stack and does not push, so there is no way back into the session
        // that was left. The player is handed on, so the selection need not be made again.
        navigator->replaceAll(
            new players::ui::MatchSelectorScreen(m_controller.state.selectedPlayer, preselected, std::move(options)));
    }
}

void HomeScreen::goHome()
{
    if (shell::Navigator* navigator = shell::Navigator::of(this)) {
        const shell::RoleScreens& roles = navigator->shellRoutes().roles;
        // The mode selection becomes the bottom of the new stack and the players hub goes on top,
        // so going back from the hub leads to the mode selection. What follows the replacement
        // uses the navigator and its roles, not this screen's members.
        navigator->replaceAll(new shell::ModeSelectionScreen(roles));
        navigator->push(shell::buildPlayersHubScreen(roles));
    }
}

void HomeScreen::openConnectionPopup()
{
    // Both the title bar and the control bar lead here, and the popup gets the title bar's status
    // in either case.
    m_connectionMenu->openConnectionPopup(m_titleBar->connectionStatus());
}

void HomeScreen::openHelp()
{
    if (shell::Navigator* navigator = shell::Navigator::of(this)) {
        navigator->push(new shell::HelpGuideScreen(m_options.maintenance.actions));
    }
}

void HomeScreen::openContact()
{
    QCoro::connect(shell::showContactInfo(this, m_options.maintenance.actions), this, [] {});
}

void HomeScreen::showSnackBar(const QString& text, bool error, int durationMs)
{
    shell::SnackBarMessenger::of(this)->showSnackBar(text, error ? kSnackError : kSnackPlain, durationMs);
}

} // namespace tarvex::solo

#include "moc_home_screen.cpp"
