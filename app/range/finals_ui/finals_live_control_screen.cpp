/*
 * Runs the live control screen of a final: a console in the middle, tools in the title bar, and
 * TV, lane display and operations panels that open at its right. Session changes go to redraw,
 * which makes the console once an engine is loaded and then calls redrawStatus; lane, display and
 * server changes go straight to redrawStatus, which repaints the bar. Services may be missing, so
 * each use checks for its own. The controller decides whether the target tools and panel buttons
 * exist at all, which is why redrawStatus stops without one. Coroutines that wait hold the screen
 * through a QPointer and test it before using it again.
 */
#include "range/finals_ui/finals_live_control_screen.h"

#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_tv_board.h"
#include "competition/finals/finals_tv_fanout.h"
#include "platform/debug_log.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/target_test_runner.h"
#include "range/dashboard/test_shot_tracker.h"
#include "range/dashboard/ui/lane_displays_panel.h"
#include "range/dashboard/ui/ops_monitor_panel.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/dashboard/ui/target_action_dialogs.h"
#include "range/dashboard/ui/test_shot_dialogs.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_sync_checker.h"
#include "range/display_link/ui/tv_displays_panel.h"
#include "range/display_link/ws_server.h"
#include "range/finals_ui/announcement_style_selector.h"
#include "range/finals_ui/champion_hold_card.h"
#include "range/finals_ui/finals_console.h"
#include "range/finals_ui/finals_prompt_watchers.h"
#include "range/finals_ui/finals_restyle.h"
#include "range/finals_ui/ld_standings_switch.h"
#include "range/ops/ops_event.h"
#include "range/ops/ops_log.h"
#include "range/registry/range_registry.h"
#include "range/setup/ui/lane_hardware_dialogs.h"
#include "shell/app_settings_repository.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::finals_ui
{

namespace
{

// The three tones of the notice after a manual sync; manualSync picks one from the result.
const QColor kSyncGreen { 0x3F, 0xB9, 0x50 };
const QColor kSyncOrange { 0xFF, 0x98, 0x00 };
const QColor kSyncRed { 0xF8, 0x51, 0x49 };
constexpr int kSyncNoticeMs = 2000;
// Both side columns have a fixed width, so opening one takes its room from the console area, which
// is the stretching item of the row.
constexpr int kTvColumnWidth = 300;
constexpr int kLaneColumnWidth = 320;
constexpr int kTvCardGap = 8;
// Takes the place of a target tool's own tip while no lane is connected.
const QString kConnectFirst = QStringLiteral("Connect targets first");
constexpr int kToolSignSide = 20;

// A bar button's kit sign in ink, and in the theme's disabled words' colour while the button is
// closed: the range machine's fonts draw the picture characters in colour or as empty boxes, and
// the toolkit's own greying of an icon fades it below reading. Drawn again only when it changes,
// for the redraws of every second.
void paintToolSign(QToolButton* button, shell::KitIcon sign, const QColor& ink)
{
    // The key joins the sign's number and the ink, so a sign numbered 3 in kSyncGreen gives "3
    // #3fb950". A new button has no key yet, so its first call goes through to the painting.
    const QString key = QStringLiteral("%1 %2").arg(static_cast<int>(sign)).arg(ink.name());
    if (button->property("signKey").toString() == key) {
        return;
    }
    button->setProperty("signKey", key);
    button->setProperty("sign", static_cast<int>(sign));
    button->setProperty("signInk", ink);
    QIcon icon;
    icon.addPixmap(
        shell::kitIcon(sign, ink, kToolSignSide).pixmap(kToolSignSide, kToolSignSide), QIcon::Normal);
    // The disabled picture is painted in the same call. A button that is closed or opened later
    // therefore needs no new painting, as Qt picks the pixmap of the mode.
    icon.addPixmap(shell::kitIcon(sign, shell::disabledTextOn(shell::palette::background), kToolSignSide)
                       .pixmap(kToolSignSide, kToolSignSide),
        QIcon::Disabled);
    button->setIcon(icon);
}

void finalsLine(const QString& text)
{
    debugLog("Finals", text);
}

// A free coroutine rather than a coroutine lambda: its parameter is copied into the coroutine's
// frame, whereas a lambda's captures would stay in the closure and could be gone after the first
// wait.
QCoro::Task<range::LaneSyncResult> syncThroughCompSession(std::weak_ptr<range::CompSession> held)
{
    // The strong pointer keeps the session alive until the sync has ended, even if its owner lets
    // go of it meanwhile. A session that is already gone gives a default result.
    const std::shared_ptr<range::CompSession> session = held.lock();
    if (!session) {
        co_return range::LaneSyncResult {};
    }
    co_return co_await session->manualSyncAllLanes();
}

// No engine counts as finished too, so leaving with nothing loaded takes the same way out as
// leaving after a complete or aborted final.
bool stageFinished(const finals::FinalsSessionService& session)
{
    if (!session.engine()) {
        return true;
    }
    const finals::FinalsStage stage = session.engine()->state().stage;
    return stage == finals::FinalsStage::complete || stage == finals::FinalsStage::aborted;
}

// A window that has run out but still waits for the decision on its expiry counts as open, so time
// can be added at that point as well.
bool windowOpenForTime(const finals::FinalsSessionService& session)
{
    if (session.awaitingExpiryDecision()) {
        return true;
    }
    return session.engine() && finals::finalsWindowOpen(session.engine()->state());
}

} // namespace

// Collects what is registered or running now. A service that isn't there leaves its member empty,
// and the screen then leaves out or closes what depends on it.
FinalsLiveControlServices FinalsLiveControlServices::registered(shell::ServiceLocator& locator)
{
    FinalsLiveControlServices services;
    services.session = shell::registeredOrNull<finals::FinalsSessionService>(locator);
    services.controller = range::runningControllerService();
    services.displayLink = range::runningDisplayLink();
    services.settings = shell::registeredOrNull<shell::AppSettingsRepository>(locator);
    services.fanout = shell::registeredOrNull<finals::FinalsTvFanout>(locator);
    if (const std::shared_ptr<range::CompSession> registered
        = shell::registeredOrNull<range::CompSession>(locator)) {
        // Held weakly, so this screen's services don't prolong the life of the session. Without a
        // registered session manualSync stays unset, which the screen's manualSync tests for.
        std::weak_ptr<range::CompSession> session = registered;
        services.manualSync = [session] { return syncThroughCompSession(session); };
    }
    // This function and the next one capture the locator by reference, so the locator has to
    // outlive the services and the screen that holds them.
    services.leaveCompetitionMode = [&locator] { return range::leaveCompetitionMode(locator); };
    services.laneTargets = [&locator] { return LaneTargetsServices::registered(locator); };
    return services;
}

// Works out which lanes the target tools act on. With lanes 5, 2, 5 and 3 connected and entries on
// 3, 7 and 2, connected becomes 2, 3, 5, finalists 2, 3, scopeAll false and toolLane 2. With
// entries on 7 and 8 alone, finalists is empty, scopeAll is true and toolLane is 2, taken from all
// connected lanes.
FinalsToolLanes finalsToolLanes(const std::optional<finals::FinalsEngineState>& state, QList<int> connected)
{
    FinalsToolLanes lanes;
    // Sorted first because std::unique drops equal neighbours and nothing else; the sorting also
    // makes the first lane the lowest.
    std::sort(connected.begin(), connected.end());
    connected.erase(std::unique(connected.begin(), connected.end()), connected.end());
    lanes.connected = connected;
    if (state) {
        for (const finals::FinalsLaneState& entry : state->entries) {
            // An entry on an unconnected lane is passed over, and a lane that two entries share is
            // taken once.
            if (connected.contains(entry.lane) && !lanes.finalists.contains(entry.lane)) {
                lanes.finalists.append(entry.lane);
            }
        }
    }
    std::sort(lanes.finalists.begin(), lanes.finalists.end());
    lanes.scopeAll = lanes.finalists.isEmpty();
    const QList<int>& pick = lanes.scopeAll ? lanes.connected : lanes.finalists;
    // With no lane connected toolLane stays empty, and the tools that need one lane then open
    // nothing.
    if (!pick.isEmpty()) {
        lanes.toolLane = pick.first();
    }
    return lanes;
}

// The order matters: the stack and the title bar are built before the signals are connected and
// before the closing redraw, because redraw and redrawStatus use those widgets without testing
// them for null.
FinalsLiveControlScreen::FinalsLiveControlScreen(
    FinalsLiveControlServices services, const QString& title, QWidget* parent)
    : range::contest::CompetitionResultScreen(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("finalsLiveControlScreen"));
    // The switch starts from the saved setting when the settings have been read; otherwise it
    // keeps the member's initial value.
    if (m_services.settings && m_services.settings->cached()) {
        m_perWindowConfirm = m_services.settings->cached()->finalsConfirmGateEnabled;
    }
    m_bar = new range::contest::CompetitionTitleBar(title + QStringLiteral(" — Live"), this);
    QVBoxLayout* layout = range::contest::layOutScreen(this, m_bar, false);
    connect(m_bar, &range::contest::CompetitionTitleBar::backRequested, this, [this] { leave(); });
    m_body = new QHBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    layout->addLayout(m_body, 1);
    m_stack = new QStackedWidget(this);
    m_noFinal = new QLabel(QStringLiteral("No final is running."), m_stack);
    m_noFinal->setObjectName(QStringLiteral("noFinalRunning"));
    m_noFinal->setAlignment(Qt::AlignCenter);
    m_noFinal->setStyleSheet(QStringLiteral("color: #8B949E;"));
    m_stack->addWidget(m_noFinal);
    // With every side panel open a small window has less room than the console needs: the console
    // scrolls sideways there, and the window keeps its size with every panel on it.
    m_consoleArea = new QScrollArea(this);
    m_consoleArea->setObjectName(QStringLiteral("finalsConsoleArea"));
    m_consoleArea->setFrameShape(QFrame::NoFrame);
    // Lets the stack grow with the area while there is room; scrolling starts below the stack's
    // minimum size.
    m_consoleArea->setWidgetResizable(true);
    m_consoleArea->setWidget(m_stack);
    // Viewport and stack paint no background of their own, so the screen's background shows
    // through them.
    m_consoleArea->viewport()->setAutoFillBackground(false);
    m_stack->setAutoFillBackground(false);
    m_body->addWidget(m_consoleArea, 1);
    buildTitleBar();
    if (m_services.session) {
        connect(m_services.session.get(), &finals::FinalsSessionService::changed, this,
            &FinalsLiveControlScreen::redraw);
        // The watchers take the session by reference, so they are made inside this test; the
        // controller is handed over as a pointer that may be null.
        m_watchers = new FinalsPromptWatchers(this, *m_services.session, m_services.controller.get());
        m_watchers->start();
    }
    if (m_services.controller) {
        connect(&m_services.controller->lanes(), &range::LaneManager::changed, this,
            &FinalsLiveControlScreen::redrawStatus);
    }
    if (m_services.displayLink) {
        connect(&m_services.displayLink->server(), &range::WsServer::changed, this,
            &FinalsLiveControlScreen::redrawStatus);
        const auto watchRegistry = [this] {
            if (range::LaneDisplayRegistry* registry = m_services.displayLink->registry()) {
                // watchRegistry runs here and again at each wired signal. The unique connection
                // keeps one change of the same registry from calling redrawStatus twice.
                connect(registry, &range::LaneDisplayRegistry::changed, this,
                    &FinalsLiveControlScreen::redrawStatus, Qt::UniqueConnection);
            }
        };
        watchRegistry();
        // A column opened before the lane display services were wired said "not ready"; it is made again.
        connect(m_services.displayLink, &range::ControllerDisplayLink::wired, this, [this, watchRegistry] {
            watchRegistry();
            if (m_laneColumn && m_laneColumn->findChild<QLabel*>(QStringLiteral("laneDisplaysNotReady"))) {
                // The first call deletes the column and the second builds it anew, this time with
                // the registry that is there now. Two calls leave the column open, as it was.
                toggleLaneDisplaysPanel();
                toggleLaneDisplaysPanel();
            }
            redrawStatus();
        });
    }
    redraw();
}

// The acknowledgement handler is set together with the tracker, so it is taken off the server only
// if this screen has made one.
FinalsLiveControlScreen::~FinalsLiveControlScreen()
{
    if (m_tracker && m_services.displayLink) {
        m_services.displayLink->server().setTestAckHandler({});
    }
}

bool FinalsLiveControlScreen::isShown() const
{
    return shell::isOnNavigator(this);
}

// Makes one bar button. The name becomes its object name, and tooltip, state and later colours are
// left to redrawStatus.
QToolButton* FinalsLiveControlScreen::tool(
    const char* name, shell::KitIcon sign, std::function<void()> action)
{
    auto* button = new QToolButton(m_bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(kToolSignSide, kToolSignSide));
    paintToolSign(button, sign, shell::palette::text);
    connect(button, &QToolButton::clicked, this, std::move(action));
    m_bar->addWidget(button);
    return button;
}

void FinalsLiveControlScreen::buildTitleBar()
{
    range::ControllerService* controller = m_services.controller.get();
    if (controller) {
        // The chip asks for the addresses later, when the link may already be gone; the QPointer
        // then gives an empty list.
        QPointer<range::ControllerDisplayLink> link = m_services.displayLink;
        m_bar->addWidget(new range::ControllerIdentityChip(
            m_services.controller, m_services.settings,
            [link] { return link ? link->tabletAddresses() : QStringList(); }, m_bar));
    }
    if (m_services.session) {
        m_style = new AnnouncementStyleSelector(*m_services.session, m_bar);
        m_bar->addWidget(m_style);
    }
    // Everything below needs the controller. Without one these members are not made, so code that
    // uses them must first check the controller, as redrawStatus does.
    if (!controller) {
        return;
    }
    m_load = new range::ServerLoadGauge(m_bar);
    m_load->setObjectName(QStringLiteral("serverLoad"));
    m_bar->addWidget(m_load);
    m_targetTools << tool("testLed", shell::KitIcon::lightbulb, [this] { runTest(true); });
    // The tool's own tip is kept as a property because redrawStatus overwrites the tooltip while
    // no lane is connected and needs the text again afterwards.
    m_targetTools.last()->setProperty("enabledTip", QStringLiteral("Test LED"));
    m_targetTools << tool("testPaper", shell::KitIcon::page, [this] { runTest(false); });
    m_targetTools.last()->setProperty("enabledTip", QStringLiteral("Test Paper"));
    m_targetTools << tool("motorSettings", shell::KitIcon::gear, [this] {
        // The lane is chosen at the press, not when the bar is built, because lanes connect and
        // drop out while the screen is open. If the lane has no state, nothing opens.
        const FinalsToolLanes lanes = toolLanes();
        const std::optional<range::LaneState> state
            = lanes.toolLane ? m_services.controller->lanes().getLane(*lanes.toolLane) : std::nullopt;
        if (state) {
            range::openLaneMotorSettings(this, *m_services.controller, { *state });
        }
    });
    m_targetTools.last()->setProperty("enabledTip", QStringLiteral("Motor Settings"));
    m_targetTools << tool("ledBrightness", shell::KitIcon::sun, [this] {
        const FinalsToolLanes lanes = toolLanes();
        const std::optional<range::LaneState> state
            = lanes.toolLane ? m_services.controller->lanes().getLane(*lanes.toolLane) : std::nullopt;
        if (state) {
            const QList<int>& finalists = lanes.finalists;
            // The dialog opens on the one tool lane. It also gets the set of connected finalists,
            // or no set when no finalist is connected: with finalists 2 and 3 that is lane 2 and
            // the set 2, 3.
            range::openLaneBrightness(this, *m_services.controller, { *state },
                lanes.scopeAll ? std::nullopt
                               : std::optional<QSet<int>>(QSet<int>(finalists.begin(), finalists.end())));
        }
    });
    m_targetTools.last()->setProperty("enabledTip", QStringLiteral("LED Brightness"));
    m_targetTools << tool("shotSync", shell::KitIcon::refresh, [this] { manualSync(); });
    m_targetTools.last()->setProperty("enabledTip", QStringLiteral("Sync shots with targets"));
    m_addTime = tool("addTime", shell::KitIcon::timer, [this] { addTime(); });
    m_addTime->setText(QStringLiteral("+"));
    m_zoom = tool("zoomSwitch", shell::KitIcon::search, [this] { flipZoom(); });
    // Starts from the state of the whole process, not from the saved settings; flipLdStandings
    // changes both.
    m_ld = new LdStandingsSwitch(shell::finalsLdStandingsEnabled(), m_bar);
    m_bar->addWidget(m_ld);
    connect(m_ld, &LdStandingsSwitch::flipped, this, &FinalsLiveControlScreen::flipLdStandings);
    m_confirm = tool("perWindowConfirm", shell::KitIcon::checkBox, [this] { flipPerWindowConfirm(); });
    // The tablet and TV icons, not their names, so that the bar fits a 1280-pixel window.
    m_laneDisplaysButton
        = tool("laneDisplaysButton", shell::KitIcon::phone, [this] { toggleLaneDisplaysPanel(); });
    m_tvButton = tool("tvDisplaysButton", shell::KitIcon::tv, [this] { toggleTvPanel(); });
    m_opsButton = new range::OpsButton(
        controller->opsLog(), [this] { toggleOperationsPanel(); }, m_bar);
    m_opsButton->setObjectName(QStringLiteral("opsButton"));
    m_bar->addWidget(m_opsButton);
}

// Joins the engine's entries, if an engine is loaded, with the lanes connected at this moment.
// Nothing is cached, so each press gets a fresh answer.
FinalsToolLanes FinalsLiveControlScreen::toolLanes() const
{
    const std::optional<finals::FinalsEngineState> state = m_services.session && m_services.session->engine()
        ? std::optional<finals::FinalsEngineState>(m_services.session->engine()->state())
        : std::nullopt;
    return finalsToolLanes(state, connectedLanes());
}

QList<int> FinalsLiveControlScreen::connectedLanes() const
{
    QList<int> lanes;
    if (m_services.controller) {
        for (const range::LaneState& lane : m_services.controller->lanes().getConnectedLanes()) {
            lanes.append(lane.lane);
        }
    }
    return lanes;
}

void FinalsLiveControlScreen::redraw()
{
    const bool loaded = m_services.session && m_services.session->engine();
    // The console is made at the first redraw that finds an engine. It is kept after that: if the
    // engine goes away, the stack turns to the "No final is running." page and the same console
    // comes back with the next one.
    if (loaded && m_console == nullptr) {
        QPointer<FinalsLiveControlScreen> self(this);
        m_console = new FinalsConsole(
            m_services.session, m_services.laneTargets ? m_services.laneTargets() : LaneTargetsServices {},
            m_autoZoom, [self] { return self ? self->connectedLanes() : QList<int>(); }, m_stack);
        m_stack->addWidget(m_console);
    }
    if (loaded) {
        // Brought up to date before it is shown, so a console that was hidden does not appear with
        // old contents.
        m_console->refresh();
        m_stack->setCurrentWidget(m_console);
    } else {
        m_stack->setCurrentWidget(m_noFinal);
    }
    // The selector exists only with a session, and is hidden while no final is loaded.
    if (m_style) {
        m_style->setVisible(loaded);
        m_style->refresh();
    }
    redrawStatus();
}

// Repaints everything in the bar that depends on connections, on the open window or on this
// screen's switches. The toggles and flips call it themselves, since their changes come with no
// signal.
void FinalsLiveControlScreen::redrawStatus()
{
    if (!m_services.controller) {
        return;
    }
    const QList<int> connected = connectedLanes();
    const int tvs = m_services.displayLink ? m_services.displayLink->tvClientCount() : 0;
    // The registry can be missing while the link is already there, until the display services are
    // wired; the count is 0 until then.
    const int displays = m_services.displayLink && m_services.displayLink->registry()
        ? m_services.displayLink->registry()->count()
        : 0;
    m_load->setCounts(int(connected.size()), tvs, displays);
    for (QToolButton* each : m_targetTools) {
        // One connected lane opens all the target tools at once; with none they close and their
        // tip says what to do first.
        each->setEnabled(!connected.isEmpty());
        each->setToolTip(connected.isEmpty() ? kConnectFirst : each->property("enabledTip").toString());
    }
    // The signs are painted in the colour each button's words take.
    const QColor off(0x8B, 0x94, 0x9E);
    const QColor on(0x3F, 0xB9, 0x50);
    const bool canAdd = m_services.session && windowOpenForTime(*m_services.session);
    m_addTime->setEnabled(canAdd);
    m_addTime->setToolTip(
        canAdd ? QStringLiteral("Add time to the window") : QStringLiteral("No window is open"));
    m_zoom->setToolTip(
        m_autoZoom ? QStringLiteral("Auto Zoom (tap for 1.0x)") : QStringLiteral("Manual Zoom (1.0x)"));
    // Style and sign are set separately: the stylesheet colours the button's words, but the sign
    // is a painted pixmap that does not follow it.
    restyle(m_zoom, m_autoZoom ? QStringLiteral("color: #3FB950;") : QStringLiteral("color: #8B949E;"));
    paintToolSign(m_zoom, shell::KitIcon::search, m_autoZoom ? on : off);
    paintToolSign(m_confirm, m_perWindowConfirm ? shell::KitIcon::checkBox : shell::KitIcon::checkBoxEmpty,
        m_perWindowConfirm ? on : off);
    m_confirm->setToolTip(m_perWindowConfirm ? QStringLiteral("Per-window confirm: ON")
                                             : QStringLiteral("Per-window confirm: OFF"));
    restyle(m_confirm,
        m_perWindowConfirm ? QStringLiteral("color: #3FB950;") : QStringLiteral("color: #8B949E;"));
    // The count beside the sign, the sign and the count in orange while the panel is open.
    const auto badged
        = [](QToolButton* button, shell::KitIcon sign, const QString& name, int count, bool open) {
              // With 3 displays the button shows its sign and "3"; with 0 the text is empty and
              // the sign stands alone.
              button->setText(count > 0 ? QString::number(count) : QString());
              button->setToolTip(name);
              restyle(button, open ? QStringLiteral("color: #FF9800;") : QString());
              paintToolSign(button, sign, open ? QColor(0xFF, 0x98, 0x00) : shell::palette::text);
          };
    badged(m_laneDisplaysButton, shell::KitIcon::phone, QStringLiteral("Lane Displays"), displays,
        laneDisplaysPanelOpen());
    badged(m_tvButton, shell::KitIcon::tv, QStringLiteral("TV Displays"), tvs, tvPanelOpen());
}

// The open panels from left to right, read from the layout itself, so the order is the one on
// screen. Items that hold no widget and the console area are passed over.
QList<QWidget*> FinalsLiveControlScreen::sidePanels() const
{
    QList<QWidget*> panels;
    for (int i = 0; i < m_body->count(); ++i) {
        QWidget* each = m_body->itemAt(i)->widget();
        if (each != nullptr && each != m_consoleArea) {
            panels.append(each);
        }
    }
    return panels;
}

// Opens or closes the TV column. The delete can happen at once because the button that calls this
// sits in the title bar, not in the column; Qt takes the deleted widget out of the layout.
void FinalsLiveControlScreen::toggleTvPanel()
{
    if (m_tvColumn) {
        delete m_tvColumn;
        m_tvColumn = nullptr;
    } else if (m_services.controller) {
        m_tvColumn = new QWidget(this);
        m_tvColumn->setObjectName(QStringLiteral("tvColumn"));
        m_tvColumn->setFixedWidth(kTvColumnWidth);
        auto* column = new QVBoxLayout(m_tvColumn);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kTvCardGap);
        // Without a display link the panel is still made, with a null server.
        range::WsServer* server = m_services.displayLink ? &m_services.displayLink->server() : nullptr;
        column->addWidget(new range::TvDisplaysPanel(server, m_tvColumn), 1);
        column->addWidget(new ChampionHoldCard(m_services.settings, m_tvColumn));
        // In the order TV, lane displays, operations.
        m_body->insertWidget(1, m_tvColumn);
    }
    redrawStatus();
}

void FinalsLiveControlScreen::toggleLaneDisplaysPanel()
{
    if (m_laneColumn) {
        delete m_laneColumn;
        m_laneColumn = nullptr;
    } else if (m_services.controller) {
        m_laneColumn = new QWidget(this);
        m_laneColumn->setObjectName(QStringLiteral("laneDisplaysColumn"));
        m_laneColumn->setFixedWidth(kLaneColumnWidth);
        auto* column = new QVBoxLayout(m_laneColumn);
        column->setContentsMargins(0, 0, 0, 0);
        // Closed from the event loop: the press that closes it comes from a button inside it.
        const auto closeLater = [this] {
            QTimer::singleShot(0, this, [this] {
                // Tested again when the timer fires: the bar button may have closed the column in
                // between, and a toggle would then open it instead.
                if (m_laneColumn) {
                    toggleLaneDisplaysPanel();
                }
            });
        };
        range::ControllerDisplayLink* link = m_services.displayLink.data();
        // Registry and journal must both be there for the real panel. The label's object name
        // below is what the wired handler in the constructor looks for when it decides to rebuild
        // the column.
        if (link == nullptr || link->registry() == nullptr || link->journal() == nullptr) {
            auto* head = new QHBoxLayout;
            auto* title = new QLabel(QStringLiteral("Lane Displays"), m_laneColumn);
            title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
            auto* close = new QToolButton(m_laneColumn);
            close->setObjectName(QStringLiteral("closeLaneDisplays"));
            close->setIcon(shell::kitIcon(shell::KitIcon::close, QColor(Qt::white), kToolSignSide));
            close->setIconSize(QSize(kToolSignSide, kToolSignSide));
            close->setToolTip(QStringLiteral("Close"));
            connect(close, &QToolButton::clicked, this, closeLater);
            head->addWidget(title, 1);
            head->addWidget(close);
            column->addLayout(head);
            auto* notReady = new QLabel(QStringLiteral("Lane Display service not ready."), m_laneColumn);
            notReady->setObjectName(QStringLiteral("laneDisplaysNotReady"));
            notReady->setAlignment(Qt::AlignCenter);
            notReady->setStyleSheet(QStringLiteral("color: #8B949E;"));
            column->addWidget(notReady, 1);
        } else {
            // The panel heads the column with its own "Lane Displays" and close button.
            range::LaneDisplaysPanelInputs inputs;
            inputs.onClose = closeLater;
            inputs.registry = link->registry();
            inputs.syncChecker = link->syncChecker();
            inputs.biometrics = link->biometricsHub();
            range::WsServer* server = &link->server();
            inputs.nowMs = [server] { return server->nowMs(); };
            inputs.laneManager = &m_services.controller->lanes();
            // Made at the first opening and kept when the column closes, so reopening it uses the
            // same tracker and the handler is set once.
            if (!m_tracker) {
                m_tracker = std::make_unique<range::TestShotTracker>();
                QPointer<range::TestShotTracker> tracker = m_tracker.get();
                server->setTestAckHandler([tracker](qint64 renderedMs) {
                    // The server can hold this handler longer than the tracker lives; an
                    // acknowledgement that comes after that is dropped.
                    if (tracker) {
                        tracker->recordTestAck(renderedMs);
                    }
                });
            }
            QPointer<FinalsLiveControlScreen> self(this);
            inputs.onSendTestShot = [self] {
                if (self && self->m_services.displayLink) {
                    range::runTestShot(self, self->m_services.displayLink->registry(), self->m_tracker.get());
                }
            };
            column->addWidget(new range::LaneDisplaysPanel(std::move(inputs), m_laneColumn), 1);
        }
        // Index 0 is the console area and the TV column, if open, has index 1, so this column goes
        // in at 2 or at 1. Opening the TV column later pushes it one place to the right.
        m_body->insertWidget(m_tvColumn ? 2 : 1, m_laneColumn);
    }
    redrawStatus();
}

void FinalsLiveControlScreen::toggleOperationsPanel()
{
    if (m_opsPanel) {
        delete m_opsPanel;
        m_opsPanel = nullptr;
    } else if (m_services.controller) {
        QPointer<FinalsLiveControlScreen> self(this);
        m_opsPanel = new range::OpsMonitorPanel(
            m_services.controller->opsLog(),
            [self] {
                if (self) {
                    // Closing is put off to the event loop because the request comes from inside
                    // the panel that is to be deleted. The second test keeps a panel closed
                    // meanwhile from being opened again.
                    QTimer::singleShot(0, self, [self] {
                        if (self && self->m_opsPanel) {
                            self->toggleOperationsPanel();
                        }
                    });
                }
            },
            [self](const QString& text, const QColor& colour, int ms) {
                if (self) {
                    self->notice(text, colour, ms);
                }
            },
            this);
        m_opsPanel->setObjectName(QStringLiteral("opsMonitorPanel"));
        // Appended, so it stays rightmost whatever the order of opening: opened first it has index
        // 1, the TV column then moves it to 2 and the lane column to 3.
        m_body->addWidget(m_opsPanel);
    }
    redrawStatus();
}

void FinalsLiveControlScreen::notice(const QString& text, const QColor& colour, int durationMs)
{
    range::contest::showSnack(this, text, colour, durationMs);
}

// Runs the LED or the paper test. The runner lives in this coroutine's frame until the test has
// ended, and nothing of the screen is touched after the wait, so the screen may close during a
// test.
QCoro::Task<> FinalsLiveControlScreen::runTest(bool led)
{
    if (!m_services.controller) {
        co_return;
    }
    QPointer<range::LaneManager> lanes(&m_services.controller->lanes());
    range::TargetTestRunner runner(
        *m_services.controller,
        [lanes] { return lanes ? lanes->getConnectedLanes() : QList<range::LaneState>(); }, true);
    QPointer<FinalsLiveControlScreen> self(this);
    range::TestRunnerView view;
    view.screen = this;
    view.notice = [self](const QString& text, range::NoticeTone tone, int ms) {
        if (self) {
            self->notice(text, range::noticeToneColour(tone), ms);
        }
    };
    view.confirmLive = [self](range::LiveSessionPrompt prompt) -> QCoro::Task<bool> {
        if (!self) {
            // With the screen gone there is nobody to ask, so the runner gets a task that answers
            // no instead of a dialog.
            return []() -> QCoro::Task<bool> { co_return false; }();
        }
        return range::showLiveSessionDialog(self, std::move(prompt));
    };
    if (led) {
        co_await runner.ledTest(std::move(view));
    } else {
        co_await runner.paperTest(std::move(view));
    }
}

QCoro::Task<> FinalsLiveControlScreen::manualSync()
{
    QPointer<FinalsLiveControlScreen> self(this);
    const bool hasFinalists = m_services.session && m_services.session->engine()
        && !m_services.session->engine()->state().entries.isEmpty();
    const FinalsToolLanes lanes = toolLanes();
    // Counted before the wait, because lanes and entries can change during the sync. With 2, 3 and
    // 5 connected and finalists on 2, 3 and 7 this is 2; in a final without entries, or with none
    // loaded, it is 3.
    const int checked = hasFinalists ? int(lanes.finalists.size()) : int(lanes.connected.size());
    range::LaneSyncResult result;
    if (m_services.manualSync) {
        result = co_await m_services.manualSync();
    }
    // Members may be used again only after this test; the screen can be closed while the lanes
    // answer.
    if (!self) {
        co_return;
    }
    const int total = result.totalRecovered();
    // A finalist's target that did not answer is never reported in sync.
    const QColor tone = result.allFailed() ? kSyncRed : result.inSync() ? kSyncGreen : kSyncOrange;
    // A result that is allFailed is red even before inSync is asked; one that is neither is
    // orange.
    notice(result.summaryText(), tone, kSyncNoticeMs);
    if (!m_services.controller) {
        co_return;
    }
    // The notice is already up, so a failed log entry is written to the debug log and goes no
    // further. The entry is made for 0 recovered shots as well.
    try {
        range::OpsEvent event;
        event.timestamp = QDateTime::currentDateTime();
        event.type = range::OpsEventType::shotSynced;
        event.severity = range::OpsEventSeverity::info;
        event.message = QStringLiteral("Manual sync (finals): %1 lanes checked, %2 shots recovered")
                            .arg(checked)
                            .arg(total);
        event.data = Json { { "lanesChecked", checked }, { "recovered", total } };
        m_services.controller->opsLog().addOpsEvent(std::move(event));
    } catch (const std::exception& e) {
        finalsLine(QStringLiteral("manual-sync ops log write failed: ") + QString::fromUtf8(e.what()));
    }
}

// Asks for a number of seconds and hands it to the session. The dialog's answer is a string when
// confirmed and an invalid QVariant when cancelled, which is how the two are told apart.
QCoro::Task<> FinalsLiveControlScreen::addTime()
{
    QPointer<FinalsLiveControlScreen> self(this);
    shell::ModalOverlay* overlay = shell::openAppDialog(
        window(),
        [](shell::ModalOverlay* where) -> QWidget* {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("addTimeDialog"));
            auto* column = new QVBoxLayout(content);
            auto* title = new QLabel(QStringLiteral("Add time to the window"), content);
            title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
            column->addWidget(title);
            column->addWidget(new QLabel(QStringLiteral("Seconds to add"), content));
            auto* row = new QHBoxLayout;
            auto* field = new QLineEdit(QStringLiteral("50"), content);
            field->setObjectName(QStringLiteral("secondsToAdd"));
            // A hint for on-screen keyboards that doesn't stop other characters from being typed,
            // so the text is checked again after the dialog closes.
            field->setInputMethodHints(Qt::ImhDigitsOnly);
            row->addWidget(field, 1);
            row->addWidget(new QLabel(QStringLiteral("s"), content));
            column->addLayout(row);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
            cancel->setObjectName(QStringLiteral("addTimeCancel"));
            cancel->setFlat(true);
            auto* add = new QPushButton(QStringLiteral("Add time"), content);
            add->setObjectName(QStringLiteral("addTimeConfirm"));
            buttons->addWidget(cancel);
            buttons->addWidget(add);
            column->addLayout(buttons);
            // The button and the Enter key share this, so both give the same trimmed text.
            const auto submit = [where, field] { where->close(field->text().trimmed()); };
            QObject::connect(add, &QPushButton::clicked, content, submit);
            QObject::connect(field, &QLineEdit::returnPressed, content, submit);
            QObject::connect(cancel, &QPushButton::clicked, content, [where] { where->close(QVariant()); });
            return content;
        },
        false);
    if (overlay == nullptr) {
        co_return;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // Covers a closed screen, a dialog that ended without an answer and Cancel; none of them
    // changes the window.
    if (!self || !answer || answer->typeId() != QMetaType::QString) {
        co_return;
    }
    bool number = false;
    const int seconds = answer->toString().toInt(&number);
    // "50" adds 50 seconds. "abc", an empty field and a number too large for an int fail the
    // conversion, and "0" or "-5" fail the range test, so each of these leaves the window as it
    // is.
    if (number && seconds > 0 && self->m_services.session) {
        self->m_services.session->extendWindow(seconds);
    }
}

// The choice lives in this screen and is not saved. A console that doesn't exist yet gets it
// through its constructor in redraw.
void FinalsLiveControlScreen::flipZoom()
{
    m_autoZoom = !m_autoZoom;
    if (m_console) {
        m_console->setAutoZoom(m_autoZoom);
    }
    redrawStatus();
}

void FinalsLiveControlScreen::flipLdStandings(bool on)
{
    // With a fan-out the change goes through it; without one the process state is set directly.
    // The setting is saved in both cases, if there is a repository.
    if (m_services.fanout) {
        m_services.fanout->setLaneStandingsEnabled(on);
    } else {
        shell::setFinalsLdStandingsEnabled(on);
    }
    if (m_services.settings) {
        m_services.settings->setFinalsLdStandings(on);
    }
}

// The new value goes to the running session at once and to the settings, from which the
// constructor of the next live control screen takes its start.
void FinalsLiveControlScreen::flipPerWindowConfirm()
{
    m_perWindowConfirm = !m_perWindowConfirm;
    if (m_services.session) {
        m_services.session->setConfirmGateEnabled(m_perWindowConfirm);
    }
    if (m_services.settings) {
        m_services.settings->setFinalsConfirmGate(m_perWindowConfirm);
    }
    redrawStatus();
}

// Back has two ways out. A final still under way pops this one screen; with no final, or one
// complete or aborted, competition mode is left and the whole navigator is replaced by the range
// use chooser.
QCoro::Task<> FinalsLiveControlScreen::leave()
{
    QPointer<FinalsLiveControlScreen> self(this);
    if (m_leaving) {
        co_return;
    }
    if (m_services.session && !stageFinished(*m_services.session)) {
        // The final goes on in the session; the finals list opens this screen again.
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
        co_return;
    }
    // Set before the wait, so a second press of Back during it does not leave competition mode
    // twice.
    m_leaving = true;
    if (m_services.leaveCompetitionMode) {
        co_await m_services.leaveCompetitionMode();
    }
    // Leaving competition mode takes time, and the screen may have been closed or taken off the
    // navigator by then. The chooser must not replace what is shown instead.
    if (!self || !self->isShown()) {
        co_return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(self)) {
        nav->replaceAll(new shell::RangeUseChooser);
    }
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_live_control_screen.cpp"
