/*
 * Runs the lane's shooting page as a picture of the DisplayStateService. The service's signals
 * lead to rebuild, which reads the state afresh and hands it to the header, the body for the
 * present size, the bars and the floating pieces; placeOverlays then puts the floating pieces in
 * place. Button presses go the other way, into the service, and come back as a change of state.
 * Questions and snapshot saves are coroutines that check after each wait whether the screen still
 * exists. The service must outlive the screen, whose destructor still reaches into it.
 */
#include "lane_display/ui/lane_shooting_screen.h"
#include "lane_display/ui/mode_overlay_mount.h"
#include "lane_display/ui/mode_status_panel_mount.h"
#include "shell/ui/bundled_fonts.h"

#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/headband_scan_dialog.h"
#include "biometrics/ui/panels/live_headband_panel.h"
#include "biometrics/ui/panels/shot_review_panel.h"
#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/headband_sheet.h"
#include "lane_display/ui/lane_status_bar.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/mode_result_watchers.h"
#include "lane_display/ui/review_overlays.h"
#include "lane_display/ui/series_shot_list.h"
#include "lane_display/ui/shooting_bodies.h"
#include "lane_display/ui/shooting_dialogs.h"
#include "lane_display/ui/shooting_header_bar.h"
#include "platform/ble/qt_ble_central.h"
#include "platform/preference_store.h"
#include "shell/readable_ink.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "solo/views/panel_style.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <stdexcept>

namespace tarvex::lane_display
{

using training::MatchPhase;

namespace
{

// Preference keys under which setPanelVisibility stores the shooter's choice and applyHeadband
// reads it back when a band connects.
const QString kLiveWidgetKey = QStringLiteral("vl_live_widget_visible");
const QString kShotReviewKey = QStringLiteral("vl_shot_review_visible");
const QColor kSnackInfo { 0x1F, 0x6F, 0xEB };
const QColor kSnackError { 0xB7, 0x1C, 0x1C };

} // namespace

namespace
{

// The bar's own right margin, widened to end before `over` (a floating piece in the bar's parent)
// when the piece reaches down or up into the bar.
void keepRoomAtRight(QWidget* bar, const QRect& over)
{
    constexpr int kBarMargin = 8;
    int right = kBarMargin;
    // A hidden bar, or a null rectangle for no piece, gets the plain margin back, so room made
    // earlier does not stay behind.
    if (!over.isNull() && !bar->isHidden()) {
        const QRect shown = bar->geometry();
        if (over.top() < shown.bottom() && over.bottom() > shown.top()) {
            // Measured from the bar's right edge to the piece's left edge, plus the margin. With
            // the bar ending at 799 and a piece starting at 700 the margin becomes 107; a piece
            // that stands beyond the bar's end cannot push it below 8.
            right = std::max(kBarMargin, shown.right() - over.left() + kBarMargin);
        }
    }
    QMargins margins = bar->layout()->contentsMargins();
    // Setting margins makes the layout work again, so it is done just when the number differs.
    if (margins.right() != right) {
        margins.setRight(right);
        bar->layout()->setContentsMargins(margins);
    }
}

} // namespace

// The automatic save as the service holds it; its token tells whose it is.
struct ScreenSnapshotHook {
    // Turns null when the screen is destroyed, so a copy of the hook that is still held then does
    // nothing.
    QPointer<LaneShootingScreen> screen;
    // The function object is copied when it is stored, but its copies share this pointer;
    // comparing it tells one screen's hook from that of another screen on the same service.
    std::shared_ptr<bool> token;

    void operator()() const
    {
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle.
        if (screen) {
            screen->savePracticeSnapshot();
        }
    }
};

LaneShootingScreen::LaneShootingScreen(DisplayStateService& service, Options options, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_options(std::move(options))
    , m_hookToken(std::make_shared<bool>(true))
{
    shell::registerEmojiFont();
    setObjectName(QStringLiteral("laneShootingScreen"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute. The
    // rule names the object, so the colour is not inherited by the widgets inside.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#laneShootingScreen { background: %1; }").arg(laneCss(laneSurface::background)));
    // With no headband lent, the screen makes and owns one, so that m_headband can be used below
    // without a null check. A lent one stays the property of whoever gave it.
    if (m_options.headband == nullptr) {
        m_ownHeadband = std::make_unique<VelorinBandService>(std::make_unique<ble::QtBleCentral>(), m_options.preferences);
    }
    m_headband = m_options.headband != nullptr ? m_options.headband : m_ownHeadband.get();
    // Kept as a replaceable callable: both ways of saving go through it, so putting another one in
    // changes where practices are written.
    writeSnapshot = [](const PracticeSummary& summary, const QByteArray& png) {
        return savePracticeSnapshotFiles(summary, png);
    };

    // Holds what a snapshot shows: header, banners, body, bars and their floating pieces. The full
    // view and the headband panels are its siblings, so they stay out of the picture.
    m_boundary = new QWidget(this);
    m_boundary->setObjectName(QStringLiteral("captureBoundary"));
    m_boundary->setAttribute(Qt::WA_StyledBackground);
    m_boundary->setStyleSheet(
        QStringLiteral("#captureBoundary { background: %1; }").arg(laneCss(laneSurface::background)));
    auto* stack = new QVBoxLayout(m_boundary);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    QPointer<LaneShootingScreen> self(this);
    ShootingHeaderBar::Actions header;
    // Left empty when the owner gave no way home, so that the header can tell there is none.
    if (m_options.onHome) {
        header.onHome = [self] {
            if (self) {
                self->onHomePressed();
            }
        };
    }
    header.onConnectionSettings = m_options.onConnectionSettings;
    header.onHeadband = [self] {
        if (self) {
            self->onHeadbandChipTapped();
        }
    };
    m_header = new ShootingHeaderBar(header, m_boundary);
    stack->addWidget(m_header);

    m_completeBanner = new QWidget(m_boundary);
    m_completeBanner->setObjectName(QStringLiteral("matchCompleteBanner"));
    m_completeBanner->setAttribute(Qt::WA_StyledBackground);
    m_completeBanner->setStyleSheet(
        QStringLiteral("#matchCompleteBanner { background: %1; border-bottom: 1px solid %2; }")
            .arg(laneCss(laneColours::green, 0.12), laneCss(laneColours::green, 0.4)));
    auto* complete = new QHBoxLayout(m_completeBanner);
    complete->setContentsMargins(12, 6, 12, 6);
    complete->addWidget(kitSignLabel(shell::KitIcon::check, laneColours::green, 16, m_completeBanner,
        QStringLiteral("matchCompleteSign")));
    m_completeText = solo::styledLabel(
        {}, 15, 800, laneColours::green, m_completeBanner, QStringLiteral("matchCompleteText"));
    // The ignored width keeps a long result line from forcing the page wider than a narrow tablet;
    // the label takes what the button leaves over.
    m_completeText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    complete->addWidget(m_completeText, 1);
    auto* viewResults = tintedButton({}, QStringLiteral("VIEW RESULTS"), laneColours::green, m_completeBanner,
        QStringLiteral("viewResultsButton"));
    connect(viewResults, &QPushButton::clicked, this, [this] { m_service.showResultsReview(); });
    complete->addWidget(viewResults);
    stack->addWidget(m_completeBanner);

    m_warning = new QWidget(m_boundary);
    m_warning->setObjectName(QStringLiteral("warningBanner"));
    m_warning->setAttribute(Qt::WA_StyledBackground);
    m_warning->setStyleSheet(
        QStringLiteral("#warningBanner { background: %1; }").arg(laneCss(laneColours::warningRed)));
    auto* warning = new QHBoxLayout(m_warning);
    warning->setContentsMargins(12, 6, 12, 6);
    // The yellow taken as far toward white as it must go to read on the red.
    warning->addWidget(kitSignLabel(shell::KitIcon::warning,
        shell::readableInkOn(QColor(0xFF, 0xEB, 0x3B), laneColours::warningRed), 16, m_warning,
        QStringLiteral("warningSign")));
    m_warningText = solo::styledLabel({}, 14, 600, Qt::white, m_warning, QStringLiteral("warningText"));
    warning->addWidget(m_warningText, 1);
    stack->addWidget(m_warning);

    // The three bodies live as long as the screen, and rebuild picks one by size. Turning the
    // tablet therefore switches pages instead of building a body anew.
    m_bodies = new QStackedWidget(m_boundary);
    m_desktop = new ShootingBody(LayoutTier::desktop, m_bodies);
    m_tablet = new ShootingBody(LayoutTier::tablet, m_bodies);
    m_phone = new ShootingBody(LayoutTier::phone, m_bodies);
    m_bodies->addWidget(m_phone);
    m_bodies->addWidget(m_tablet);
    m_bodies->addWidget(m_desktop);
    stack->addWidget(m_bodies, 1);

    buildControls();
    stack->addWidget(m_controls);

    LaneStatusBar::Operations operations;
    operations.setZoom = [this](double zoom) { setLaneDisplayZoom(m_service, zoom); };
    operations.toggleScoreAnnouncement = [this] { toggleVoice(m_service); };
    operations.toggleAutoZoom = [this] { toggleAutoZoom(m_service); };
    operations.requestSyncNow = [this] { m_service.requestManualSync(); };
    m_statusBar = new LaneStatusBar(operations, m_boundary);
    stack->addWidget(m_statusBar);

    m_takeover = new QWidget(m_boundary);
    m_takeover->setObjectName(QStringLiteral("takeoverCountdown"));
    m_takeover->setAttribute(Qt::WA_StyledBackground);
    m_takeover->setStyleSheet(QStringLiteral("#takeoverCountdown { background: rgba(0, 0, 0, 0.55); }"));
    auto* takeover = new QVBoxLayout(m_takeover);
    takeover->setAlignment(Qt::AlignCenter);
    auto* card = new QWidget(m_takeover);
    card->setObjectName(QStringLiteral("takeoverCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#takeoverCard { background: %1; border-radius: 16px; }")
                            .arg(laneCss(laneSurface::card)));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(32, 24, 32, 24);
    cardColumn->setSpacing(8);
    for (auto* label : { solo::styledLabel(QStringLiteral("\u21C4"), 36, 400, laneColours::orange, card),
             solo::styledLabel(QStringLiteral("Coach is starting a session"), 20, 800, Qt::white, card),
             solo::styledLabel(
                 QStringLiteral("Saving your practice\u2026"), 14, 500, laneSurface::muted, card) }) {
        label->setAlignment(Qt::AlignCenter);
        cardColumn->addWidget(label);
    }
    m_takeoverCount
        = solo::styledLabel({}, 18, 700, laneColours::orange, card, QStringLiteral("takeoverCountdownText"));
    styleMonospaceLabel(m_takeoverCount, 18, 700, laneColours::orange);
    m_takeoverCount->setAlignment(Qt::AlignCenter);
    cardColumn->addWidget(m_takeoverCount);
    takeover->addWidget(card, 0, Qt::AlignCenter);
    m_takeover->hide();

    // This chip, the takeover cover, the review overlay and the view button are in no layout;
    // placeOverlays positions them by hand, and has to be called whenever their size or visibility
    // may have changed.
    m_statusChip = new LaneStatusChip(m_boundary);
    m_statusChip->hide();
    m_review = new ReviewStatusOverlay(
        [this] { m_service.dismissReshootNotice(); }, m_boundary, m_options.reshootBannerMs);

    m_full = new FullView(this);
    m_full->hide();

    m_viewButton = new QPushButton(m_boundary);
    m_viewButton->setObjectName(QStringLiteral("viewModeButton"));
    m_viewButton->setCursor(Qt::PointingHandCursor);
    m_viewButton->setStyleSheet(
        QStringLiteral("QPushButton { background: rgba(13, 17, 23, 0.85); color: white; "
                       "border: 1px solid %1; border-radius: 14px; padding: 6px 14px; "
                       "font-weight: 700; }")
            .arg(laneCss(laneSurface::border)));
    // The button has no clicked connection: it can be dragged as well as tapped, and eventFilter
    // tells the two apart.
    m_viewButton->installEventFilter(this);

    // Open: the automatic save, the headband, the mode watchers.
    m_service.practiceSnapshotHook = ScreenSnapshotHook { self, m_hookToken };
    connect(m_headband, &VelorinBandService::connectionStateChanged, this, [this] { applyHeadband(); });
    // Called once by hand, as a band that is connected already sends no signal for this screen.
    applyHeadband();
    // The adapter is asked for through a call rather than passed once, because the service may
    // change modes while the screen stays open.
    m_watchers = std::make_unique<ModeResultWatchers>(
        this, [this] { return m_service.modeAdapter(); }, m_options.presentModeResult);
    m_watchers->refresh();
    new ModeOverlayMount(this, m_service, m_options.modeViews);
    new ModeStatusPanelMount(m_controls, m_back, m_service, m_options.modeViews);

    const auto onChange = [this] {
        rebuild();
        if (m_watchers) {
            m_watchers->refresh();
        }
    };
    connect(&m_service, &DisplayStateService::stateChanged, this, onChange);
    // Let go of a leaving mode's notifiers while they still exist.
    connect(&m_service, &DisplayStateService::modeLeaving, this, [this] {
        if (m_watchers) {
            m_watchers->refresh();
        }
    });
    // Events that change no state (the takeover countdown, the standalone switch) tell changed only;
    // after a state change the same event tells it too, and that one costs nothing.
    connect(&m_service, &DisplayStateService::changed, this, [this, onChange] {
        // rebuild stores the signature it has drawn, so equal strings mean that this event brings
        // nothing new and the whole rebuild is spared.
        if (serviceSignature() != m_signature) {
            onChange();
        }
    });
    rebuild();
}

LaneShootingScreen::~LaneShootingScreen()
{
    // The hook is cleared only while it is still this screen's.
    const auto* hook = m_service.practiceSnapshotHook.target<ScreenSnapshotHook>();
    // A new screen may be made on the same service before the old one is destroyed. The hook then
    // carries the new screen's token, and clearing it here would end the automatic save for the
    // new screen.
    if (hook != nullptr && hook->token == m_hookToken) {
        m_service.practiceSnapshotHook = {};
    }
    // Stopped in the destructor's body, while the members and the service reference can still be
    // used.
    if (m_watchers) {
        m_watchers->stop();
    }
}

// Makes the six buttons once, in the order they stand. Which of them show, and with what text and
// colour, is left to updateControls, and rebuild decides whether the bar shows at all.
void LaneShootingScreen::buildControls()
{
    m_controls = new QWidget(m_boundary);
    m_controls->setObjectName(QStringLiteral("sessionControlsBar"));
    auto* row = new QHBoxLayout(m_controls);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    row->addStretch(1);
    m_back = tintedButton(QStringLiteral("\u2190"), QStringLiteral("Back"), laneColours::backGrey, m_controls,
        QStringLiteral("standalone_back"));
    m_pause = tintedButton(
        {}, QStringLiteral("Pause"), laneColours::gold, m_controls, QStringLiteral("standalone_pause"));
    m_skip = tintedSignButton(shell::KitIcon::skipNext, QStringLiteral("Skip to Match"), laneColours::blue,
        m_controls, QStringLiteral("standalone_skip"));
    m_sighters = tintedButton({}, QStringLiteral("Sighters"), laneColours::blue, m_controls,
        QStringLiteral("standalone_sighting_toggle"));
    m_sync = tintedSignButton(shell::KitIcon::shield, QStringLiteral("Sync"), laneColours::green, m_controls,
        QStringLiteral("standalone_black_box_sync"));
    m_stop = tintedSignButton(shell::KitIcon::stop, QStringLiteral("Stop"), laneColours::red, m_controls,
        QStringLiteral("standalone_stop"));
    for (QPushButton* button : { m_back, m_pause, m_skip, m_sighters, m_sync, m_stop }) {
        row->addWidget(button);
    }
    row->addStretch(1);
    connect(m_back, &QPushButton::clicked, this, [this] { onBackPressed(); });
    connect(m_pause, &QPushButton::clicked, this, [this] {
        // The state is read at the click, not taken from the button's text, so the press acts on
        // what holds at that moment.
        if (m_service.state().isPaused) {
            resumeStandalone(m_service);
        } else {
            pauseStandalone(m_service);
        }
    });
    connect(m_skip, &QPushButton::clicked, this, [this] { skipToMatch(); });
    connect(m_sighters, &QPushButton::clicked, this,
        [this] { m_service.setShowSightingShots(!m_service.state().options.showSightingShots); });
    connect(m_sync, &QPushButton::clicked, this, [this] { runBlackBoxCheck(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { onStopPressed(); });
}

QWidget* LaneShootingScreen::captureBoundary() const
{
    // Null in the full view, where rebuild hides the boundary and no longer brings its widgets up
    // to date.
    return m_view == FocusMode::full ? nullptr : m_boundary;
}

ShootingBody* LaneShootingScreen::bodyFor(LayoutTier tier) const
{
    switch (tier) {
    case LayoutTier::desktop:
        return m_desktop;
    case LayoutTier::tablet:
        return m_tablet;
    case LayoutTier::phone:
        return m_phone;
    }
    // Reached just by a value outside the enumerators; without it the function could end with no
    // return value.
    return m_desktop;
}

QString LaneShootingScreen::serviceSignature() const
{
    // Gathers what rebuild draws but the display state does not hold. With a countdown of 3,
    // standalone on, no practice, no armed box and no adapter it reads "3/1000". The slash ends
    // the countdown, whose length varies; the three flags after it take one digit each, and -1
    // stands for no countdown.
    const target::TargetBlackBoxLink* box = m_service.blackBoxLink();
    return QString::number(m_service.overrideCountdown().value_or(-1)) + QLatin1Char('/')
        + QString::number(m_service.standaloneMode()) + QString::number(m_service.localPracticeRunning())
        + QString::number(box != nullptr && box->armed())
        + QString::number(reinterpret_cast<quintptr>(m_service.modeAdapter()));
}

void LaneShootingScreen::rebuild()
{
    // Stored before anything is drawn, so that the changed signal that follows a state change
    // finds nothing left to do.
    m_signature = serviceSignature();
    const DisplayState& state = m_service.state();
    const qint64 now = m_service.now();
    followNewestShot(state);
    markBandShot(state);
    setBandCompetitionMode(state);
    // The owner is told from the event loop and not from here, because it may close this screen
    // while rebuild is still using it. The flag keeps several rebuilds before that moment from
    // telling it more than once.
    if (state.mode == DisplayMode::results && m_options.onResults && !m_resultsScheduled) {
        m_resultsScheduled = true;
        QPointer<LaneShootingScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) {
                // Cleared before the call, since the screen may no longer exist after it.
                self->m_resultsScheduled = false;
                self->m_options.onResults();
            }
        });
    }
    m_tier = layoutTierFor(width(), height());

    BodyInputs inputs;
    inputs.state = &state;
    inputs.nowMs = now;
    inputs.focus = m_view == FocusMode::focus;
    // A square page counts as portrait: 800 by 800 gives false.
    inputs.landscape = width() > height();
    inputs.scale = shell::ResponsiveMetrics(QSizeF(size())).scaleFactor();
    inputs.onZoomChanged = [this](double zoom) { setLaneDisplayZoom(m_service, zoom); };
    inputs.service = &m_service;
    inputs.modeViews = m_options.modeViews;

    const bool full = m_view == FocusMode::full;
    m_full->setVisible(full);
    m_boundary->setVisible(!full);
    if (full) {
        m_full->setInputs(inputs);
        // The button is a child of whichever view is shown, as a child of the hidden one would
        // vanish and leave no way back. It is moved just when the parent differs, because
        // setParent also hides the widget.
        if (m_viewButton->parentWidget() != m_full) {
            m_viewButton->setParent(m_full);
        }
    } else {
        if (m_viewButton->parentWidget() != m_boundary) {
            m_viewButton->setParent(m_boundary);
        }
        const bool focus = inputs.focus;
        // What is hidden here is not updated either. That is enough because stepView runs rebuild
        // when the view changes, so a piece gets the present state as it comes back.
        m_header->setVisible(!focus);
        if (!focus) {
            m_header->setState(state, m_tier);
        }
        const bool frozen = state.endStage == EndStage::frozenLive;
        m_completeBanner->setVisible(frozen);
        if (frozen) {
            m_completeText->setText(matchCompleteText(state));
        }
        m_warning->setVisible(state.rejectReason.has_value());
        if (state.rejectReason) {
            m_warningText->setText(*state.rejectReason);
        }
        ShootingBody* body = bodyFor(m_tier);
        if (m_bodies->currentWidget() != body) {
            m_bodies->setCurrentWidget(body);
        }
        body->setInputs(inputs);
        const bool standalone = m_service.standaloneMode();
        // The buttons act on a session this tablet runs itself, so they go away once a controller
        // is verified, and also in the focus view.
        m_controls->setVisible(standalone && !state.controllerVerified && !focus);
        // isVisible would be false as long as the screen itself has not been shown, as in the
        // constructor; isVisibleTo asks just about the widgets up to the screen.
        if (m_controls->isVisibleTo(this)) {
            updateControls(state);
        }
        m_statusBar->setVisible(!focus);
        if (!focus) {
            LaneStatusBar::Inputs bar;
            bar.options = state.options;
            bar.clockText = state.displayTimerText(now);
            // A standalone lane has no controller to wait for, so it counts as connected.
            bar.connected = standalone || state.controllerVerified;
            bar.lastSyncAt = state.lastSyncAt;
            bar.syncing = state.syncInProgress;
            bar.nowMs = now;
            bar.phaseLabel = phaseName(state.phase).toUpper();
            bar.phaseColour = phaseColour(state.phase);
            bar.phone = m_tier == LayoutTier::phone;
            m_statusBar->setInputs(bar);
        }

        const std::optional<int> countdown = m_service.overrideCountdown();
        m_takeover->setVisible(countdown.has_value());
        if (countdown) {
            m_takeoverCount->setText(
                QStringLiteral("Switching in ") + QString::number(*countdown) + QStringLiteral("\u2026"));
        }
        m_statusChip->setVisible(standalone);
        if (standalone) {
            LaneStatusChip::Inputs chip;
            chip.modeText = QStringLiteral("DIRECT");
            chip.lane = state.connection ? state.connection->lane : 0;
            // Without a sync so far the field keeps its default, rather than an age counted from
            // nothing.
            if (state.lastSyncAt) {
                chip.secondsSinceSync = SyncIndicator::wholeSecondsSince(*state.lastSyncAt, now);
            }
            m_statusChip->setInputs(chip);
        }
        m_review->setInputs({ state.zeroReviewActive, state.zeroReviewShotNumber, state.zeroReviewDecision });
    }
    // The text names the view the next tap leads to, not the present one, so this order must stay
    // in step with stepView.
    m_viewButton->setText(m_view == FocusMode::normal ? QStringLiteral("Focus")
            : m_view == FocusMode::focus              ? QStringLiteral("Full")
                                                      : QStringLiteral("Exit"));
    // Needed after a change of parent, which leaves the button hidden.
    m_viewButton->show();
    // Comes after the texts and visibilities are set, because the size of the chip and of the
    // button depends on them.
    placeOverlays();
    Q_EMIT rebuilt();
}

void LaneShootingScreen::updateControls(const DisplayState& state)
{
    const bool paused = state.isPaused;
    m_pause->setText(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    m_pause->setProperty("label", paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    // The colour and sign are set again just on a change. The property is invalid on the first
    // call and would read as false, equal to "not paused", so without the isValid test a session
    // that starts running would have a Pause button with no sign.
    if (m_pause->property("paused").toBool() != paused || !m_pause->property("paused").isValid()) {
        m_pause->setProperty("paused", paused);
        const QColor& colour = paused ? laneColours::green : laneColours::gold;
        tintButton(m_pause, colour);
        setButtonSign(m_pause, paused ? shell::KitIcon::play : shell::KitIcon::pause, colour);
    }
    m_skip->setVisible(state.phase == MatchPhase::sighting);
    // There is something to show or hide just when the match has begun and sighting shots were
    // fired before it.
    const bool sighters = state.phase == MatchPhase::match && !state.sightingShots.isEmpty();
    m_sighters->setVisible(sighters);
    if (sighters) {
        const bool show = state.options.showSightingShots;
        m_sighters->setText(QStringLiteral("Sighters"));
        // The same first-call test as for the pause button: an unset property reads as false and
        // would pass for "hidden already".
        if (m_sighters->property("showing").toBool() != show || !m_sighters->property("showing").isValid()) {
            m_sighters->setProperty("showing", show);
            const QColor& colour = show ? laneColours::blue : laneColours::backGrey;
            tintButton(m_sighters, colour);
            setButtonSign(m_sighters, show ? shell::KitIcon::eye : shell::KitIcon::eyeOff, colour);
        }
    }
    target::TargetBlackBoxLink* box = m_service.blackBoxLink();
    // The check needs an armed box, so the button stays away without one; runBlackBoxCheck tests
    // the same again at the press.
    m_sync->setVisible(box != nullptr && box->armed());
}

void LaneShootingScreen::followNewestShot(const DisplayState& state)
{
    SeriesArea* area = bodyFor(m_tier)->seriesArea();
    // On entering the match the list starts at its top and the match's count is remembered, so the
    // shots already there do not set off a scroll. The same happens when the screen is opened in
    // the middle of a match, as no phase is remembered yet. Other phases are just noted, and the
    // count below decides.
    if (!m_rememberedPhase || *m_rememberedPhase != state.phase) {
        m_rememberedPhase = state.phase;
        if (state.phase == MatchPhase::match) {
            m_rememberedShotCount = static_cast<int>(state.matchShots.size());
            area->jumpToTop();
            return;
        }
    }
    // Tested for any difference, so a count that falls, for instance from 12 to 11, scrolls to the
    // end as well.
    if (state.shotCount() != m_rememberedShotCount) {
        m_rememberedShotCount = state.shotCount();
        area->animateToEnd();
    }
}

void LaneShootingScreen::markBandShot(const DisplayState& state)
{
    const int n = static_cast<int>(state.matchShots.size());
    const int previous = m_bandShotCount;
    // Stored before the early return, so shots that fall while no band is connected are not made
    // up for later.
    m_bandShotCount = n;
    // Just a step of exactly one is a live shot: from 9 to 10 goes on, while from 0 to 10, as when
    // a match is loaded, has no headband readings to go with it.
    if (!m_headband->isBandConnected() || n == 0 || n != previous + 1) {
        return;
    }
    const qint64 at = state.matchShots.last().timestamp.toMSecsSinceEpoch();
    // The shot may be up to 5000 ms old; at 5001 it is left out, as its moment is too far back to
    // open windows around.
    if (m_service.now() - at < 5001) {
        m_headband->openShotWindows(at);
    }
}

void LaneShootingScreen::setBandCompetitionMode(const DisplayState& state)
{
    const bool competition = state.isCompetition || state.displayMatchMode() == training::MatchMode::finals;
    // A competition or a final keeps the low-focus alert down.
    m_headband->setFocusAlertSuppressed(competition);
    // Setting the mode and clearing the alert are for the moment of change; the suppression above
    // is simply set again at each rebuild.
    if (competition == m_headband->competitionMode()) {
        return;
    }
    m_headband->setCompetitionMode(competition);
    // An alert that was raised before the competition began would otherwise stay up, as
    // suppression is a separate setting.
    if (competition && m_headband->lowFocusAlert.value()) {
        m_headband->lowFocusAlert.set(false);
    }
}

void LaneShootingScreen::applyHeadband()
{
    m_header->setHeadbandConnected(m_headband->isBandConnected());
    if (!m_headband->isBandConnected()) {
        // Just the flags in memory are cleared. The stored choice is left as it is, so the panels
        // return as the shooter had them when the band connects again.
        m_liveWidgetVisible = false;
        m_shotReviewVisible = false;
        refreshHeadbandPanels();
        return;
    }
    if (m_options.preferences != nullptr) {
        m_liveWidgetVisible = m_options.preferences->getBool(kLiveWidgetKey, true);
        m_shotReviewVisible = m_options.preferences->getBool(kShotReviewKey, false);
    } else {
        // The same defaults as in the branch above: the live panel shows, the shot review does
        // not.
        m_liveWidgetVisible = true;
        m_shotReviewVisible = false;
    }
    refreshHeadbandPanels();
}

biometrics::LiveHeadbandPanel* LaneShootingScreen::livePanel() const
{
    return m_livePanel;
}

biometrics::ShotReviewPanel* LaneShootingScreen::shotReviewPanel() const
{
    return m_reviewPanel;
}

void LaneShootingScreen::refreshHeadbandPanels()
{
    // Brings the panels in line with the flags: makes a missing one, deletes one no longer wanted,
    // and leaves an existing one alone, so a panel that was moved keeps its place. The method can
    // be called at any time and does nothing when both already match.
    const bool connected = m_headband->isBandConnected();
    const bool live = connected && m_liveWidgetVisible;
    if (live && !m_livePanel) {
        // The live panel starts at 20 and is 320 wide, so it ends at 340; the review panel starts
        // at 360, which puts them side by side with a gap of 20.
        m_livePanel = new biometrics::LiveHeadbandPanel(*m_headband, QPointF(20, 100), QSizeF(320, 300), this);
        // Queued, because the slot ends in deleting the panel, and a direct call would delete it
        // while it is still sending this signal.
        connect(m_livePanel, &biometrics::FloatingPanelFrame::closeRequested, this,
            [this] { setPanelVisibility(false, std::nullopt); }, Qt::QueuedConnection);
        m_livePanel->show();
        m_livePanel->raise();
    } else if (!live && m_livePanel) {
        delete m_livePanel;
    }
    const bool review = connected && m_shotReviewVisible;
    if (review && !m_reviewPanel) {
        m_reviewPanel = new biometrics::ShotReviewPanel(
            *m_headband, m_options.preferences, QPointF(360, 100), QSizeF(340, 420), this);
        connect(m_reviewPanel, &biometrics::FloatingPanelFrame::closeRequested, this,
            [this] { setPanelVisibility(std::nullopt, false); }, Qt::QueuedConnection);
        m_reviewPanel->show();
        m_reviewPanel->raise();
    } else if (!review && m_reviewPanel) {
        delete m_reviewPanel;
    }
}

void LaneShootingScreen::setPanelVisibility(std::optional<bool> live, std::optional<bool> shotReview)
{
    // An empty argument means "leave that panel as it is", for its flag and its stored key alike:
    // (false, nullopt) closes the live panel and does not touch the shot review.
    if (live) {
        m_liveWidgetVisible = *live;
    }
    if (shotReview) {
        m_shotReviewVisible = *shotReview;
    }
    if (m_options.preferences != nullptr) {
        if (live) {
            m_options.preferences->setBool(kLiveWidgetKey, *live);
        }
        if (shotReview) {
            m_options.preferences->setBool(kShotReviewKey, *shotReview);
        }
    }
    refreshHeadbandPanels();
}

void LaneShootingScreen::onHeadbandChipTapped()
{
    // Without a band the sheet would have nothing to control, so the tap leads to the search for
    // one instead.
    if (!m_headband->isBandConnected()) {
        biometrics::showHeadbandScanDialog(this, *m_headband);
        return;
    }
    QPointer<LaneShootingScreen> self(this);
    HeadbandSheet::Panels panels;
    // Handed over as calls and not as values, so the sheet sees a flag that changed after it
    // opened, for instance when a panel's own close button was used.
    panels.liveWidget = [self] { return self && self->m_liveWidgetVisible; };
    panels.shotReview = [self] { return self && self->m_shotReviewVisible; };
    panels.setLiveWidget = [self](bool on) {
        if (self) {
            self->setPanelVisibility(on, std::nullopt);
        }
    };
    panels.setShotReview = [self](bool on) {
        if (self) {
            self->setPanelVisibility(std::nullopt, on);
        }
    };
    // Copied to a local so that the builder holds the band and not the screen.
    VelorinBandService* band = m_headband;
    shell::ModalBuilder builder = [band, panels](shell::ModalOverlay* overlay) {
        return new HeadbandSheet(*band, panels, overlay);
    };
    shell::showThemedBottomSheet(this, std::move(builder));
}

void LaneShootingScreen::stepView()
{
    m_view = m_view == FocusMode::normal ? FocusMode::focus
        : m_view == FocusMode::focus     ? FocusMode::full
                                         : FocusMode::normal;
    rebuild();
}

void LaneShootingScreen::dragViewButton(QPointF delta)
{
    // The place is kept as a distance from the right and bottom edges, so a move to the left, with
    // a negative delta, makes it grow: from 20, a delta of -30 gives 50. It stays between 8 and
    // the width less 100. The inner max keeps that upper bound from falling below 8 on a tiny
    // page, as std::clamp requires.
    m_viewButtonRight = std::clamp(m_viewButtonRight - delta.x(), 8.0, std::max(8.0, width() - 100.0));
    m_viewButtonBottom = std::clamp(m_viewButtonBottom - delta.y(), 8.0, std::max(8.0, height() - 60.0));
    placeOverlays();
}

bool LaneShootingScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewButton) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            m_dragFrom = static_cast<QMouseEvent*>(event)->globalPosition();
            m_dragged = false;
            // Swallowed, so the button does not see the press and sends no click of its own.
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragFrom) {
                const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
                const QPointF delta = at - *m_dragFrom;
                // Up to 4 pixels, x and y added together, still count as a tap: a move of (2, 2)
                // does not drag, (3, 2) does. m_dragFrom stays at the press until then, so a slow
                // movement adds up and the button catches up with the finger in its first step.
                if (m_dragged || delta.manhattanLength() > 4) {
                    m_dragged = true;
                    m_dragFrom = at;
                    dragViewButton(delta);
                }
            }
            return true;
        case QEvent::MouseButtonRelease: {
            // A tap needs a press seen here and no drag since; a release without its press is
            // ignored.
            const bool tap = m_dragFrom.has_value() && !m_dragged;
            m_dragFrom.reset();
            if (tap) {
                QPointer<LaneShootingScreen> self(this);
                // After the release is delivered: the view change reparents the button.
                QTimer::singleShot(0, this, [self] {
                    if (self) {
                        self->stepView();
                    }
                });
            }
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LaneShootingScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Neither view is in a layout of the screen, so both get their size here, the hidden one too,
    // ready for when it is shown.
    m_boundary->setGeometry(rect());
    m_full->setGeometry(rect());
    // The bars take their places now, so the floating pieces are measured against where they stand.
    m_boundary->layout()->activate();
    rebuild();
}

void LaneShootingScreen::keepHeaderClearOf(QWidget* piece)
{
    // Remembered, not just used once, because the header's margin is worked out anew at each
    // placing.
    m_hostPiece = piece;
    placeOverlays();
}

void LaneShootingScreen::placeOverlays()
{
    // The boundary or the full view, whichever rebuild has made the button's parent; the button is
    // placed within that one.
    QWidget* host = m_viewButton->parentWidget();
    m_viewButton->adjustSize();
    // From the distances to the right and bottom edges: in a host 800 wide, with a distance of 20
    // and a button 80 wide, x becomes 700. The button thus keeps to its corner when the page
    // changes size.
    m_viewButton->move(qRound(host->width() - m_viewButtonRight - m_viewButton->width()),
        qRound(host->height() - m_viewButtonBottom - m_viewButton->height()));
    m_takeover->setGeometry(m_boundary->rect());
    m_statusChip->adjustSize();
    m_statusChip->move(m_boundary->width() - m_statusChip->width() - 8, 8);
    // The floating pieces stand over the bars; each bar ends before the piece over it, so the mode
    // chip of the header and the zoom controls of the status bar are not drawn under them.
    QRect overHeader = m_statusChip->isVisibleTo(m_boundary) ? m_statusChip->geometry() : QRect();
    // The owner's piece counts just when the chip does not show; the header leaves room for one of
    // them, and the chip goes first.
    if (overHeader.isNull() && m_hostPiece && !m_hostPiece->isHidden()) {
        // Taken through global coordinates, as the piece belongs to the owner and need not be a
        // child of the boundary.
        overHeader
            = QRect(m_boundary->mapFromGlobal(m_hostPiece->mapToGlobal(QPoint(0, 0))), m_hostPiece->size());
    }
    keepRoomAtRight(m_header, overHeader);
    keepRoomAtRight(m_statusBar,
        host == m_boundary && m_viewButton->isVisibleTo(m_boundary) ? m_viewButton->geometry() : QRect());
    m_review->setGeometry(m_boundary->rect());
    // Each raise puts its widget above its siblings, so the order matters: within the boundary the
    // button comes lowest, then the takeover cover, the chip, and the review on top. The headband
    // panels are children of the screen and so stand above the whole boundary.
    m_viewButton->raise();
    m_takeover->raise();
    m_statusChip->raise();
    for (QWidget* panel : { static_cast<QWidget*>(m_livePanel.data()), static_cast<QWidget*>(m_reviewPanel.data()) }) {
        if (panel != nullptr) {
            panel->raise();
        }
    }
    m_review->raise();
}

void LaneShootingScreen::showSnack(const QString& text, int durationMs, bool error)
{
    // A message for a screen that is not on view is dropped, not kept for later.
    if (!isVisible()) {
        return;
    }
    shell::SnackBarMessenger::of(this)->showSnackBar(text, error ? kSnackError : kSnackInfo, durationMs);
}

// ---- session control ----

QCoro::Task<> LaneShootingScreen::onStopPressed()
{
    QPointer<LaneShootingScreen> self(this);
    // Read before the question and used after the answer, so what is done fits the question that
    // was asked even if the session changed while the dialog stood open.
    const bool practice = m_service.localPracticeRunning();
    LaneConfirm question = stopSessionQuestion(practice);
    const bool confirmed = co_await askLaneConfirm(this, question);
    // self comes first: when the screen has gone while the dialog was open, its members can no
    // longer be touched.
    if (!self || !confirmed) {
        co_return;
    }
    if (practice) {
        co_await savePracticeAndStop();
    } else {
        stopStandaloneSession(m_service);
    }
}

QCoro::Task<> LaneShootingScreen::onBackPressed()
{
    QPointer<LaneShootingScreen> self(this);
    LaneConfirm question = disconnectQuestion();
    const bool confirmed = co_await askLaneConfirm(this, question);
    if (!self || !confirmed) {
        co_return;
    }
    resetStandaloneSession();
    // Tested again, because the reset reaches the owner through the service's signals and may
    // already have closed this screen.
    if (self && m_options.onDisconnected) {
        m_options.onDisconnected();
    }
}

QCoro::Task<> LaneShootingScreen::onHomePressed()
{
    QPointer<LaneShootingScreen> self(this);
    LaneConfirm question = exitToHomeQuestion();
    const bool confirmed = co_await askLaneConfirm(this, question);
    if (self && confirmed && m_options.onHome) {
        m_options.onHome();
    }
}

void LaneShootingScreen::skipToMatch()
{
    skipPhase(m_service);
}

void LaneShootingScreen::stopPractice()
{
    // Qualified, as the bare name inside the class finds this member and not the free function.
    lane_display::stopPractice(m_service);
}

void LaneShootingScreen::resetStandaloneSession()
{
    lane_display::resetStandaloneSession(m_service);
}

QCoro::Task<> LaneShootingScreen::runBlackBoxCheck()
{
    // Guarded by a QPointer, since the link belongs to the service and may be absent.
    QPointer<target::TargetBlackBoxLink> box(m_service.blackBoxLink());
    if (!box || !box->armed()) {
        co_return;
    }
    QPointer<LaneShootingScreen> self(this);
    // The counts are taken before the wait, so they describe the session at the moment of the
    // press.
    const int match = static_cast<int>(m_service.state().matchShots.size());
    const int sighting = static_cast<int>(m_service.state().sightingShots.size());
    const target::ReconcileResult result = co_await box->blackBox().reconcileIfActive(match, sighting);
    if (!self) {
        co_return;
    }
    showSnack(blackBoxSyncText(result), 3000);
}

// ---- practice snapshot ----

QCoro::Task<> LaneShootingScreen::savePracticeAndStop()
{
    QPointer<LaneShootingScreen> self(this);
    // After a wait the screen may be gone and m_service with it; this pointer still reaches the
    // service, so the practice can be ended all the same.
    QPointer<DisplayStateService> service(&m_service);
    // The summary and the picture are taken while the practice still stands, since stopping it
    // comes last.
    const PracticeSummary summary = practiceSummaryOf(m_service.state());
    const std::optional<QByteArray> png = captureTargetPng(captureBoundary());
    if (!png) {
        // Without a picture there is nothing to write, but the shooter asked to stop, so the
        // practice ends and a message says that it was not captured.
        stopPractice();
        if (self) {
            showSnack(QStringLiteral("Could not capture practice snapshot."), 4000, true);
        }
        co_return;
    }
    // Copied into the coroutine, because the member goes with the screen while the write can come
    // after that.
    auto write = writeSnapshot;
    // The event loop runs between capture and write, as the files take their time.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    QString message;
    bool failed = false;
    try {
        const SavedPracticeSnapshot saved = write(summary, *png);
        message = QStringLiteral("Practice saved \u2192 ") + QFileInfo(saved.pdfPath).fileName();
        if (self) {
            Q_EMIT snapshotSaved(saved.pdfPath);
        }
    } catch (const std::exception& error) {
        // A failed write is turned into a message and not passed on, so the stop below is still
        // reached.
        message = QStringLiteral("Could not save practice: ") + QString::fromUtf8(error.what());
        failed = true;
    }
    // The practice ends in every case, also when the screen went away meanwhile.
    if (self) {
        stopPractice();
    } else if (service) {
        lane_display::stopPractice(*service);
    }
    // Looked at once more, as stopping the practice may have led the owner to close the screen.
    if (self) {
        showSnack(message, 4000, failed);
    }
}

QCoro::Task<> LaneShootingScreen::savePracticeSnapshot()
{
    // The service can call the hook at times when no practice runs, and then there is nothing to
    // save.
    if (!m_service.localPracticeRunning()) {
        co_return;
    }
    QPointer<LaneShootingScreen> self(this);
    // The task runs straight through to its first wait, so the summary and the picture are taken
    // before the hook returns to the service, which may then go on to change the session.
    const PracticeSummary summary = practiceSummaryOf(m_service.state());
    const std::optional<QByteArray> png = captureTargetPng(captureBoundary());
    if (!png) {
        // Given up without a message, unlike in savePracticeAndStop: nobody pressed a button for
        // this save. Neither way out of this method stops the practice; that is left to the
        // caller.
        co_return;
    }
    auto write = writeSnapshot;
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    try {
        const SavedPracticeSnapshot saved = write(summary, *png);
        // The file is written in either case; just the signal and the message need the screen.
        if (self) {
            Q_EMIT snapshotSaved(saved.pdfPath);
            showSnack(
                QStringLiteral("Practice saved to Snapshots \u2192 ") + QFileInfo(saved.pdfPath).fileName(),
                5000);
        }
    } catch (const std::exception& error) {
        // Logged and not shown, so a failed automatic save does not get in the way of what the
        // service is doing.
        qDebug().noquote() << QStringLiteral("[Practice] auto-override snapshot save failed: ")
                + QString::fromUtf8(error.what());
    }
}

} // namespace tarvex::lane_display

#include "moc_lane_shooting_screen.cpp"
