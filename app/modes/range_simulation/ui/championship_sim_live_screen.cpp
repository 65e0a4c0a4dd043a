/*
 * Runs one championship match live: the constructor joins the real lanes, the bridge that adds the
 * ghost lanes, a match clock, a sighters countdown and optional storage, then builds the widgets
 * around them. Button handlers change the clock, the bridge or a flag and queue a redraw; redraw()
 * reads that state back and sets texts, visibility and layout in one place. A run goes from
 * sighters to match through beginMatchAfterSighters(), or starts in the match through
 * resumeAtSavedTime(). endCheck() notices the end from the clock's and countdown's signals and
 * acts once. closeRun() takes the run apart once, and m_closing then keeps queued work from
 * touching it.
 */
#include "modes/range_simulation/ui/championship_sim_live_screen.h"

#include "modes/range_simulation/ui/academy_match_export.h"
#include "modes/range_simulation/ui/sim_match_complete_dialog.h"

#include "modes/range_simulation/saved_simulation_entry.h"

#include "audio/shot_fx.h"
#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/academy_persistence_service.h"
#include "modes/range_simulation/academy_resume_loader.h"
#include "modes/range_simulation/sighters_countdown.h"
#include "modes/range_simulation/simulation_clock.h"
#include "modes/range_simulation/ui/sim_field_list.h"
#include "modes/range_simulation/ui/sim_lane_grid.h"
#include "modes/range_simulation/ui/sim_live_players_strip.h"
#include "modes/range_simulation/ui/sim_live_side_panel.h"
#include "modes/range_simulation/ui/sim_target_controls_bar.h"
#include "modes/range_simulation/ui/sim_target_tools.h"
#include "modes/range_simulation/ui/sim_top_ghosts_strip.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "platform/preference_store.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/action_dialog_frame.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/dashboard/ui/relay_dialog_style.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/scoreboard.h"
#include "range/display_link/ws_server.h"
#include "range/registry/range_registry.h"
#include "shell/app_settings_repository.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "target/network_scan.h"
#include "training/session_repository.h"

#include <QBoxLayout>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace tarvex::simulation
{

namespace
{

// The same colour as the literal #ff8a00 in the style strings of redraw(), so the two change
// together.
const QColor kSimOrange(0xFF, 0x8A, 0x00);
// A width of 900 already counts as wide. At 899 the grid stands above the field list and no side
// panel opens, even with a lane selected.
constexpr int kWideLayoutWidth = 900;

// A style sheet set again, even the same one, restyles the widget: the redraw sets it only on change.
void setStyleOnChange(QWidget* widget, const QString& style)
{
    if (widget->styleSheet() != style) {
        widget->setStyleSheet(style);
    }
}
// The width holds in the wide layout and the height in the narrow one; redraw() fixes one and
// frees the other.
constexpr int kFieldListWidth = 360;
constexpr int kNarrowFieldListHeight = 280;

// The parent owns the button. A caller that needs another look sets its own style sheet
// afterwards, as End Match does.
QPushButton* actionButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setStyleSheet(shell::primaryButtonTextStyle());
    return button;
}

// The range's boards show the run under its caption and rank its field as the run does: by the
// integer total unless the event scores decimals. No caption gives the range its own boards back.
void setScoreboardCaption(const std::optional<QString>& caption, bool integerRanks = false)
{
    // Without a running display link, or without a board on it, the call does nothing.
    if (range::ControllerDisplayLink* link = range::runningDisplayLink()) {
        if (range::Scoreboard* board = link->scoreboard()) {
            board->setScoreboardTitle(caption);
            // Taking the caption away also takes integer ranking away, whatever the second
            // argument says, so the range gets its own order back with its own title.
            board->setRankByIntegerTotal(caption.has_value() && integerRanks);
        }
    }
}

} // namespace

// A positive resumeElapsedMs puts the screen straight into the match at that time; otherwise it
// waits in sighters, even when a resume context is given. m_resume is a copy because the parameter
// itself is moved into the persistence service further down.
ChampionshipSimLiveScreen::ChampionshipSimLiveScreen(SimulationLineup lineup, SimulationServices handed,
    std::optional<SimResumeContext> resume, QWidget* parent, qint64 resumeElapsedMs)
    : QWidget(parent)
    , m_services(std::move(handed))
    , m_lineup(std::move(lineup))
    , m_ticks(m_services.ticks ? m_services.ticks : simulationTicksFromEnvironment())
    , m_controller(range::runningControllerService())
    , m_resume(resume)
{
    styleSimulationPage(this, QStringLiteral("championshipSimLive"));
    // m_lanes points either to the controller's lanes, which other parts of the range share, or to
    // a manager this screen owns. Code that works on lanes uses the pointer and need not know
    // which it is.
    if (m_controller) {
        m_lanes = &m_controller->lanes();
    } else {
        m_ownLanes = std::make_unique<range::LaneManager>();
        m_lanes = m_ownLanes.get();
    }
    m_preferences = std::make_unique<PreferenceStore>();
    m_shotFx = std::make_unique<audio::ShotFx>(*m_preferences);
    // Comes before buildStatusBar(), whose sound menu takes its first check marks from level() and
    // follows levelChanged after that.
    m_shotFx->restoreLevel();

    // The start order: caption, lanes, clock and countdown, then the sessions' service.
    if (m_controller) {
        setScoreboardCaption(captionFor(m_lineup.event), !m_lineup.event.decimalScoring);
    }
    // The callback watches the sound player through a QPointer, so a shot reported after the
    // player is gone makes no sound instead of reaching freed memory.
    QPointer<audio::ShotFx> shotFx = m_shotFx.get();
    m_bridge = std::make_unique<AcademyLaneBridge>(
        *m_lanes, m_lineup, m_controller.get(), *m_ticks, [shotFx](const QString& eventCode) {
            if (shotFx) {
                shotFx->playShotSound(eventCode);
            }
        });
    if (m_controller) {
        // The range's TVs and the ghost lanes' displays follow the ghosts as they follow the real lanes.
        m_bridge->setGhostShotShown([](int lane) {
            if (range::ControllerDisplayLink* link = range::runningDisplayLink()) {
                link->showVirtualShot(lane);
            }
        });
    }
    m_bridge->registerGhostLanes();
    // Either sign of a resume is enough: a saved context, or a positive elapsed time without one.
    // This runs before the real lanes are connected.
    if (m_resume || resumeElapsedMs > 0) {
        m_bridge->markUnlinkedLanesDisconnected();
    }
    m_bridge->connectRealLane();
    // The clock is built on the bridge's replayer, which is dereferenced here, so the bridge has
    // to exist first and replayer() must not be null by now.
    m_clock = std::make_unique<SimulationClock>(m_lineup.event, *m_bridge->replayer(), *m_ticks);
    // The countdown's callback and both skip buttons lead to the same method. Its phase check lets
    // the first call start the match and makes a later one do nothing.
    m_countdown = std::make_unique<SightersCountdown>(*m_ticks, [this] { beginMatchAfterSighters(); });

    auto* outer = new QVBoxLayout(this);
    buildTitleBar(outer);

    auto* banner = new QHBoxLayout;
    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("simSightersBanner"));
    m_banner->setWordWrap(true);
    m_startSighters
        = actionButton(QStringLiteral("simStartSighters"), QStringLiteral("Start sighters"), this);
    m_skip = actionButton(QStringLiteral("simSkipToMatch"), QStringLiteral("Skip → match"), this);
    connect(m_startSighters, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::startSighters);
    connect(m_skip, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::beginMatchAfterSighters);
    banner->addWidget(m_banner, 1);
    banner->addWidget(m_startSighters);
    banner->addWidget(m_skip);
    outer->addLayout(banner);
    m_livePlayers = new SimLivePlayersStrip(m_lineup, this);
    m_livePlayers->setVisible(m_livePlayers->playerCount() > 0);
    outer->addWidget(m_livePlayers);

    SimTargetToolsParts toolParts;
    toolParts.lanes = m_lanes;
    toolParts.controller = m_controller.get();
    toolParts.scan = m_services.scan.get();
    toolParts.realLanes = lineupLanes();
    // Passed as a function, so the tools read the selection as it is when they act and not as it
    // was when they were built.
    toolParts.selection = [this] { return m_selection; };
    toolParts.ask = [this](SimToolQuestion question) {
        showQuestion(question.name, question.title, question.text, std::move(question.buttons));
    };
    // The persistence service is created later in this constructor, and not at all without a
    // database and sessions, so the pointer is tested when shots are cleared and not here.
    toolParts.shotsCleared = [this](const QList<int>& lanes) {
        if (m_persistence) {
            m_persistence->clearStoredShots(lanes);
        }
    };
    m_tools = new SimTargetTools(std::move(toolParts), this);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("simLaneGridScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    SimLaneGridInputs gridInputs;
    gridInputs.lanes = m_lanes;
    // The grid gets its real and ghost lanes once, from the bridge, so the ghost lanes must be
    // registered before this. Selection and zoom can change during the run and are passed as
    // functions instead.
    gridInputs.realLanes = m_bridge->realLanes();
    gridInputs.ghostLanes = m_bridge->ghostLanes();
    gridInputs.selectedLane = [this] { return m_selectedLane; };
    gridInputs.selection = [this] { return m_selection; };
    gridInputs.autoZoom = [this] { return m_autoZoom; };
    gridInputs.select = [this](int lane) { selectLane(lane); };
    gridInputs.toggleChecked = [this](int lane) { toggleChecked(lane); };
    m_grid = new SimLaneGrid(std::move(gridInputs), scroll);
    scroll->setWidget(m_grid);
    m_main = new QBoxLayout(QBoxLayout::LeftToRight);
    m_main->addWidget(scroll, 1);
    m_fieldScroll = new QScrollArea(this);
    m_fieldScroll->setWidgetResizable(true);
    m_fieldScroll->setFrameShape(QFrame::NoFrame);
    m_fieldList = new SimFieldList(m_fieldScroll);
    m_fieldScroll->setWidget(m_fieldList);
    m_main->addWidget(m_fieldScroll);
    SimLiveSidePanelInputs sideInputs;
    sideInputs.lanes = m_lanes;
    sideInputs.controller = m_controller.get();
    sideInputs.displayLink = m_controller ? range::runningDisplayLink() : nullptr;
    sideInputs.tools = m_tools;
    sideInputs.ticks = m_ticks.get();
    // Closing the lane panel just drops the selected lane. redraw() then finds no side panel to
    // show and brings the field list back.
    sideInputs.closeLane = [this] { selectLane(std::nullopt); };
    sideInputs.closeDisplays = [this] {
        m_displaysShown = false;
        scheduleRedraw();
    };
    m_side = new SimLiveSidePanel(std::move(sideInputs), this);
    m_main->addWidget(m_side);
    outer->addLayout(m_main, 1);
    m_topGhosts = new SimTopGhostsStrip(this);
    outer->addWidget(m_topGhosts);
    // The controls for the targets need a controller. Without one m_controls stays null, which
    // redraw() tests before it refreshes the bar.
    if (m_controller) {
        SimTargetControlsInputs controls;
        controls.tools = m_tools;
        controls.selection = [this] { return m_selection; };
        controls.toggleSelectAll = [this] { toggleSelectAll(); };
        controls.allSelected = [this] {
            const QList<int> lanes = lineupLanes();
            // std::all_of is true for an empty list; without the test before it, a lineup with no
            // lanes would count as fully selected.
            return !lanes.isEmpty() && std::all_of(lanes.begin(), lanes.end(), [this](int lane) {
                return m_selection.contains(lane);
            });
        };
        controls.autoZoom = [this] { return m_autoZoom; };
        controls.toggleAutoZoom = [this] {
            m_autoZoom = !m_autoZoom;
            scheduleRedraw();
        };
        controls.hasRealLanes = !lineupLanes().isEmpty();
        // A narrow window scrolls the row of controls rather than widening the screen.
        auto* controlsScroll = new QScrollArea(this);
        controlsScroll->setObjectName(QStringLiteral("simTargetControlsScroll"));
        controlsScroll->setFrameShape(QFrame::NoFrame);
        controlsScroll->setWidgetResizable(true);
        controlsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_controls = new SimTargetControlsBar(std::move(controls), controlsScroll);
        controlsScroll->setWidget(m_controls);
        // The height is taken from the bar's size hint at this moment and stays fixed, because the
        // vertical scroll bar is off.
        controlsScroll->setFixedHeight(m_controls->sizeHint().height() + 14);
        outer->addWidget(controlsScroll);
    }
    buildStatusBar(outer);

    // Connected before resumeAtSavedTime() runs at the end of the constructor, so the clock's
    // changes during a resume are heard too. endCheck() does nothing while the match is still on.
    connect(m_clock.get(), &SimulationClock::changed, this, [this] {
        endCheck();
        scheduleRedraw();
    });
    connect(m_countdown.get(), &SightersCountdown::changed, this, [this] {
        endCheck();
        scheduleRedraw();
    });
    connect(m_lanes, &range::LaneManager::changed, this, &ChampionshipSimLiveScreen::scheduleRedraw);
    // Screens that join or leave the server change the TV and display counts in the title bar, so
    // its signal queues a redraw as the lanes' signal does.
    if (range::ControllerDisplayLink* link = m_controller ? range::runningDisplayLink() : nullptr) {
        connect(&link->server(), &range::WsServer::changed, this, &ChampionshipSimLiveScreen::scheduleRedraw);
    }
    auto database = m_services.database;
    auto sessions = m_services.sessions;
    // Storage needs both the database and the sessions. If either is absent the match still runs
    // and m_persistence stays null, which is why its users test it first.
    if (database && sessions) {
        m_persistence = std::make_unique<AcademyPersistenceService>(
            m_lineup, std::move(resume), *m_clock, *database, *sessions, *m_ticks);
        QPointer<range::LaneManager> lanes = m_lanes;
        // Gives the integer total and the decimal total of a lane, in that order. A lane the
        // manager does not know, or a manager that is gone, gives no value, which the service can
        // tell apart from a score of zero.
        m_persistence->setLaneTotals([lanes](int lane) -> std::optional<std::pair<int, double>> {
            const range::LaneState* state = lanes ? lanes->lanePointer(lane) : nullptr;
            if (state == nullptr) {
                return std::nullopt;
            }
            return std::pair { static_cast<int>(state->totalScoreInt), state->totalScore };
        });
    }
    // Elapsed and remaining time are read only in redraw(), so a tick each second moves the clock
    // text when no shot or signal does. The timer comes from the same tick source as the clock.
    m_redrawTimer = m_ticks->makeTimer(1000, [this] { scheduleRedraw(); });
    m_redrawTimer->start();
    // Waits until the signals are connected and the persistence service exists, since the resume
    // starts the clock and later starts the recording.
    if (resumeElapsedMs > 0) {
        resumeAtSavedTime(resumeElapsedMs);
    }
    // Called directly and not queued, so the buttons have their texts and visibility before the
    // event loop goes on.
    redraw();
}

// Builds the top row. The TV and display toggles and the load gauge exist only with a controller,
// and redraw() touches them under the same condition.
void ChampionshipSimLiveScreen::buildTitleBar(QBoxLayout* outer)
{
    auto* titleBar = new QHBoxLayout;
    QPushButton* back = simulationBackButton(this, QStringLiteral("simLiveBack"), [this] { requestExit(); });
    titleBar->addWidget(back);
    titleBar->addWidget(simulationTitleLines(this, m_lineup.event, QStringLiteral("simLiveTitle")), 1);
    if (m_controller) {
        // The chip can be null, and then the title bar simply goes without it.
        if (QWidget* chip
            = simulationIdentityChip(this, m_services.settings, QStringLiteral("simIdentityChip"))) {
            titleBar->addWidget(chip);
        }
        // Both toggles start with no text because redraw() writes their counts, for example "2
        // TV".
        m_tvToggle = actionButton(QStringLiteral("simTvToggle"), QString(), this);
        m_displaysToggle = actionButton(QStringLiteral("simDisplaysToggle"), QString(), this);
        connect(m_tvToggle, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::toggleTvPanel);
        connect(
            m_displaysToggle, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::toggleDisplaysPanel);
        m_load = new range::ServerLoadGauge(this);
        m_load->setObjectName(QStringLiteral("simServerLoad"));
        titleBar->addWidget(m_tvToggle);
        titleBar->addWidget(m_displaysToggle);
        titleBar->addWidget(m_load);
    }
    // A second way out of the sighters beside the banner's own skip button; redraw() shows it only
    // while the countdown runs.
    m_skipSighters = actionButton(QStringLiteral("simSkipSighters"), QStringLiteral("Skip sighters"), this);
    connect(m_skipSighters, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::beginMatchAfterSighters);
    titleBar->addWidget(m_skipSighters);
    m_clockText = new QLabel(this);
    m_clockText->setObjectName(QStringLiteral("simLiveClock"));
    titleBar->addWidget(m_clockText);
    outer->addLayout(titleBar);
}

// Builds the bottom row. The status texts are left empty here and filled by redraw(); the sound
// menu keeps itself current through levelChanged.
void ChampionshipSimLiveScreen::buildStatusBar(QBoxLayout* outer)
{
    auto* statusBar = new QHBoxLayout;
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("simStatusNote"));
    m_pause = actionButton(QStringLiteral("simPauseResume"), QStringLiteral("Pause"), this);
    m_end = actionButton(QStringLiteral("simEndMatch"), QStringLiteral("End Match"), this);
    m_end->setStyleSheet(simBarButtonStyle(QStringLiteral("#f85149"), false));
    connect(m_pause, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::togglePause);
    connect(m_end, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::confirmEndMatch);
    auto* sounds = new QToolButton(this);
    sounds->setObjectName(QStringLiteral("simShotSounds"));
    // The kit's painted speaker in the bar's light ink: the range machine's fonts draw the picture
    // character in colour or as an empty box.
    sounds->setIcon(shell::kitIcon(shell::KitIcon::speaker, shell::palette::text, 22));
    sounds->setIconSize(QSize(22, 22));
    sounds->setToolTip(QStringLiteral("Shot sounds"));
    sounds->setAccessibleName(QStringLiteral("Shot sounds"));
    sounds->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(sounds);
    menu->setObjectName(QStringLiteral("simShotSoundsMenu"));
    const QList<QPair<QString, audio::ShotFxLevel>> levels { { QStringLiteral("Shots off"),
                                                                 audio::ShotFxLevel::off },
        { QStringLiteral("Shots low"), audio::ShotFxLevel::low },
        { QStringLiteral("Shots full"), audio::ShotFxLevel::full } };
    for (const auto& entry : levels) {
        // Copied out of the entry so that each menu action holds its own level after the loop and
        // the list are gone.
        const audio::ShotFxLevel level = entry.second;
        QAction* action = menu->addAction(entry.first);
        action->setObjectName(QStringLiteral("simShots_") + training::valueName(level));
        action->setCheckable(true);
        action->setChecked(m_shotFx->level() == level);
        connect(action, &QAction::triggered, this, [this, level] { m_shotFx->saveLevel(level); });
    }
    // The actions are in no exclusive group, so this handler moves the check mark to the new
    // level. It finds the action by object name, so the name has to be put together here exactly
    // as in the loop above. With the menu as context, the connection ends when the menu is
    // destroyed.
    connect(m_shotFx.get(), &audio::ShotFx::levelChanged, menu, [menu](audio::ShotFxLevel level) {
        for (QAction* action : menu->actions()) {
            action->setChecked(
                action->objectName() == QStringLiteral("simShots_") + training::valueName(level));
        }
    });
    sounds->setMenu(menu);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("simStatusBar"));
    m_remaining = new QLabel(this);
    m_remaining->setObjectName(QStringLiteral("simRemaining"));
    statusBar->addWidget(m_note);
    statusBar->addWidget(m_pause);
    statusBar->addWidget(m_end);
    statusBar->addWidget(sounds);
    statusBar->addStretch(1);
    statusBar->addWidget(m_status);
    statusBar->addWidget(m_remaining);
    outer->addLayout(statusBar);
}

// The lane numbers in the lineup's order, including lanes without a player: assignments on lanes 3
// and 1 give 3, 1. Ghost lanes are not in it.
QList<int> ChampionshipSimLiveScreen::lineupLanes() const
{
    QList<int> lanes;
    for (const RealLaneAssignment& assignment : m_lineup.lanes) {
        lanes.append(assignment.lane);
    }
    return lanes;
}

// One side panel is open at a time, so choosing a lane closes the TV and display panels. An empty
// value closes the lane panel and leaves the other two flags as they are.
void ChampionshipSimLiveScreen::selectLane(std::optional<int> lane)
{
    m_selectedLane = lane;
    if (lane) {
        m_tvShown = false;
        m_displaysShown = false;
    }
    scheduleRedraw();
}

// Opening the TV panel drops the selected lane, because redraw() prefers a lane over the TV panel
// and would otherwise keep showing the lane. Closing it changes nothing else.
void ChampionshipSimLiveScreen::toggleTvPanel()
{
    m_tvShown = !m_tvShown;
    if (m_tvShown) {
        m_displaysShown = false;
        m_selectedLane.reset();
    }
    scheduleRedraw();
}

// Works as toggleTvPanel() does: this panel comes last in the order redraw() uses, so the other
// two must be cleared for it to appear.
void ChampionshipSimLiveScreen::toggleDisplaysPanel()
{
    m_displaysShown = !m_displaysShown;
    if (m_displaysShown) {
        m_tvShown = false;
        m_selectedLane.reset();
    }
    scheduleRedraw();
}

// Keeps the selection to real lanes of this lineup, so the target tools that read it are not
// handed a ghost lane or a lane outside the match.
void ChampionshipSimLiveScreen::toggleChecked(int lane)
{
    if (m_bridge->isGhostLane(lane) || !lineupLanes().contains(lane)) {
        return;
    }
    // remove() tells whether the lane was in the set: a checked lane is taken out here, and an
    // unchecked one goes on to be inserted.
    if (!m_selection.remove(lane)) {
        m_selection.insert(lane);
    }
    scheduleRedraw();
}

// Clears only when every lane is already checked. With lanes 1, 2 and 3 and only 2 checked, the
// first press checks all three and the next one clears them.
void ChampionshipSimLiveScreen::toggleSelectAll()
{
    const QList<int> lanes = lineupLanes();
    const bool all = !lanes.isEmpty()
        && std::all_of(lanes.begin(), lanes.end(), [this](int lane) { return m_selection.contains(lane); });
    m_selection.clear();
    if (!all) {
        for (int lane : lanes) {
            m_selection.insert(lane);
        }
    }
    scheduleRedraw();
}

// Zero without a controller, even if a display link should be running, which matches the title bar
// showing no TV toggle then.
int ChampionshipSimLiveScreen::tvCount() const
{
    range::ControllerDisplayLink* link = m_controller ? range::runningDisplayLink() : nullptr;
    return link != nullptr ? link->tvClientCount() : 0;
}

// The registry can be missing while the link runs; that counts as no displays.
int ChampionshipSimLiveScreen::laneDisplayCount() const
{
    range::ControllerDisplayLink* link = m_controller ? range::runningDisplayLink() : nullptr;
    return link != nullptr && link->registry() != nullptr ? link->registry()->count() : 0;
}

// Takes the same steps as beginMatchAfterSighters(), with the replay moved to the saved time in
// between. That has to come before startMatch() and startGhostReplay(), so that both go on from
// the saved time and not from the start.
void ChampionshipSimLiveScreen::resumeAtSavedTime(qint64 elapsedMs)
{
    m_clock->skipSighters();
    m_bridge->setRealLanesPhase(training::MatchPhase::match);
    m_bridge->replayer()->fastForwardReplay(elapsedMs);
    m_clock->startMatch();
    m_bridge->startGhostReplay();
    QPointer<ChampionshipSimLiveScreen> self(this);
    // After the first frame: the stored shots back on their lanes, then the rows attached again.
    QTimer::singleShot(0, this, [self] {
        if (!self || self->m_closing) {
            return;
        }
        // The screen is a parameter and not a capture: parameters are copied into the coroutine's
        // frame, while captures would die with this temporary lambda at the first suspension.
        [](QPointer<ChampionshipSimLiveScreen> self) -> QCoro::Task<> {
            // A local copy lives in the coroutine's frame for as long as the loader works with it.
            auto sessions = self->m_services.sessions;
            if (self->m_resume && sessions) {
                AcademyResumeLoader loader(self->m_lineup, *self->m_resume, *self->m_lanes, *sessions);
                const int restored = co_await loader.hydrateLanes();
                // The user can leave while the shots are loading, so the screen is checked again
                // before any member is used.
                if (!self || self->m_closing) {
                    co_return;
                }
                // Tablets and TVs that (re)joined before the shots were back hold an empty lane: the
                // resumed state goes to every one of them.
                if (restored > 0 && self->m_controller) {
                    QList<int> lanes;
                    for (const RealLaneAssignment& seat : self->m_lineup.lanes) {
                        lanes.append(seat.lane);
                    }
                    self->m_controller->displays().resendLaneStates(lanes);
                }
                if (restored > 0) {
                    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(self)) {
                        // One restored lane reads "1 lane restored", three read "3 lanes
                        // restored".
                        messenger->showSnackBar(
                            QStringLiteral("Resumed from saved match — %1 lane%2 restored.")
                                .arg(restored)
                                .arg(restored == 1 ? QString() : QStringLiteral("s")),
                            kSimOrange, 3000);
                    }
                }
            }
            // Runs when there was nothing to restore as well, so a match resumed by its time alone
            // is recorded too. With stored shots it waits until they are back on their lanes.
            if (self->m_persistence) {
                co_await self->m_persistence->startPersistence();
            }
        }(self);
    });
}

// Covers a screen destroyed without leave(). After leave() both calls find their work done and
// return.
ChampionshipSimLiveScreen::~ChampionshipSimLiveScreen()
{
    closeQuestion();
    closeRun();
}

// Stops the run and lets go of what outlives the screen. leave() and the destructor both call it,
// and the second call returns at once.
void ChampionshipSimLiveScreen::closeRun()
{
    if (m_closing) {
        return;
    }
    // Set before anything is stopped, so a signal sent during the teardown cannot queue a redraw
    // or count as the end of the match.
    m_closing = true;
    // The lanes can belong to the controller and go on working after this screen, so the
    // connection is cut here and not left to the destructor.
    disconnect(m_lanes, nullptr, this, nullptr);
    if (range::ControllerDisplayLink* link = m_controller ? range::runningDisplayLink() : nullptr) {
        disconnect(&link->server(), nullptr, this, nullptr);
    }
    m_clock->disconnect(this);
    m_countdown->disconnect(this);
    m_redrawTimer->stop();
    m_countdown->stop();
    // The persistence service was built on the clock, so it is closed before the clock, and the
    // clock before the bridge whose replayer it uses.
    if (m_persistence) {
        m_persistence->dispose();
    }
    m_clock->dispose();
    m_bridge->teardown();
    if (m_controller) {
        setScoreboardCaption(std::nullopt);
    }
}

// The event's place parts come first and its name last, joined by a middle dot. An event without
// place parts shows its name alone.
QString ChampionshipSimLiveScreen::captionFor(const AcademyCatalogEvent& event)
{
    QStringList parts = catalogEventPlaceParts(event);
    parts.append(event.eventName);
    return parts.join(QStringLiteral(" · "));
}

// Takes the count as an argument and reads no state. One gives "1 ghost", while zero and larger
// counts give "ghosts".
QString ChampionshipSimLiveScreen::endMatchQuestion(int firing)
{
    return QStringLiteral(
        "The Olympic field is still firing — %1 %2 on series.\n\nEnd the match now and freeze the "
        "leaderboard? Final ranks will lock at current scores.")
        .arg(firing)
        .arg(firing == 1 ? QStringLiteral("ghost") : QStringLiteral("ghosts"));
}

QString ChampionshipSimLiveScreen::formatMinSec(qint64 ms)
{
    // The namespace is needed: inside the class the bare name finds this method first, and it
    // would call itself without end.
    return simulation::formatMinSec(ms);
}

// Starts the sighters window once. A countdown that runs or has finished, or a match already under
// way, makes another press do nothing.
void ChampionshipSimLiveScreen::startSighters()
{
    if (m_countdown->isRunning() || m_countdown->isFinished() || m_clock->phase() != AcademyPhase::sighters) {
        return;
    }
    m_countdown->start();
    m_bridge->setRealLanesPhase(training::MatchPhase::sighting);
    scheduleRedraw();
}

// The one way from sighters to match, reached by the countdown or by a skip button. The phase
// check keeps a second call from starting the match and its recording again.
void ChampionshipSimLiveScreen::beginMatchAfterSighters()
{
    if (m_clock->phase() != AcademyPhase::sighters) {
        return;
    }
    // A skip leaves time on the countdown, so it is stopped before the phase changes.
    if (m_countdown->isRunning()) {
        m_countdown->stop();
    }
    // The clock leaves the sighters first, then the real lanes change phase, and only then do
    // match time and ghost shots start, so neither runs while the lanes still count sighting
    // shots.
    m_clock->skipSighters();
    m_bridge->setRealLanesPhase(training::MatchPhase::match);
    m_clock->startMatch();
    m_bridge->startGhostReplay();
    if (m_persistence) {
        // Starting the recording may suspend, and the screen may be gone when it returns. After
        // the wait only the guarded pointer is used, not the raw persistence pointer.
        QPointer<ChampionshipSimLiveScreen> self(this);
        [](QPointer<ChampionshipSimLiveScreen> self,
            AcademyPersistenceService* persistence) -> QCoro::Task<> {
            co_await persistence->startPersistence();
            if (self) {
                self->scheduleRedraw();
            }
        }(self, m_persistence.get());
    }
    scheduleRedraw();
}

// The clock and the ghost replay are switched together; pausing only one would let ghosts fire
// while time stands still, or the reverse. In sighters and after the end the call does nothing.
void ChampionshipSimLiveScreen::togglePause()
{
    if (m_clock->phase() != AcademyPhase::match || m_clock->matchEnded()) {
        return;
    }
    if (m_clock->isPaused()) {
        m_clock->resume();
        m_bridge->resumeReplay();
    } else {
        m_clock->pause();
        m_bridge->pauseReplay();
    }
    scheduleRedraw();
}

// The number of firing ghosts is taken when the question opens and does not change while it stays
// open.
void ChampionshipSimLiveScreen::confirmEndMatch()
{
    showQuestion(QStringLiteral("simEndMatchDialog"), QStringLiteral("End match now?"),
        endMatchQuestion(m_bridge->ghostsOnSeries()),
        { { QStringLiteral("Cancel"), [] {} }, { QStringLiteral("End Match"), [this] {
                                                    // Nothing is written here. The recording and the
                                                    // offer of the PDFs are left to endCheck(), which
                                                    // picks the status once the clock reports the end.
                                                    m_clock->abandon();
                                                    m_bridge->stopReplay();
                                                } } });
}

// Leaves at once after the end; otherwise it asks first. In sighters the choice is to stay or
// discard, and in a match the run can also be saved for later.
void ChampionshipSimLiveScreen::requestExit()
{
    if (m_clock->matchEnded()) {
        leave();
        return;
    }
    const bool sighters = m_clock->phase() == AcademyPhase::sighters;
    QList<QPair<QString, std::function<void()>>> buttons { { QStringLiteral("Cancel"), [] {} } };
    if (!sighters) {
        buttons.append({ QStringLiteral("Save as incomplete"), [this] {
                            QPointer<ChampionshipSimLiveScreen> self(this);
                            if (m_persistence) {
                                // The snapshot comes before leave(), because leave() disposes the
                                // persistence service.
                                m_persistence->snapshotSimState(QStringLiteral("paused"));
                            }
                            m_bridge->pauseReplay();
                            leave();
                        } });
    }
    buttons.append({ QStringLiteral("Discard run"), [this] {
                        // Handled first: the end check writes nothing twice and offers nothing.
                        m_endHandled = true;
                        // The flag above is already set, so if abandon() brings endCheck() in, it
                        // returns early and the status is written only by this handler.
                        m_clock->abandon();
                        m_bridge->stopReplay();
                        if (m_persistence) {
                            m_persistence->finishPersistence(QStringLiteral("abandoned"));
                        }
                        leave();
                    } });
    showQuestion(QStringLiteral("simExitDialog"),
        sighters ? QStringLiteral("Exit sighters?") : QStringLiteral("Exit live match?"),
        sighters ? QStringLiteral(
            "Nothing has been recorded yet — exiting here discards the lineup. You can scan again "
            "from the lineup screen.")
                 : QStringLiteral(
                     "Match in progress (%1 elapsed). Save your spot so you can resume later, or discard "
                     "everything.")
                       .arg(formatMinSec(m_clock->elapsedMs())),
        buttons);
}

// Shows one question at a time, so an open one is closed first. The order of the buttons matters:
// the first is the way back and the last the drastic choice, and the index of the pressed one
// selects its action.
void ChampionshipSimLiveScreen::showQuestion(const QString& name, const QString& title, const QString& text,
    QList<QPair<QString, std::function<void()>>> buttons)
{
    closeQuestion();
    const int count = static_cast<int>(buttons.size());
    // The builder captures by reference and reads the labels, so the button list has to stay whole
    // until the overlay exists. The actions are moved out of it only afterwards.
    m_question = shell::openAppDialog(
        this,
        [&](shell::ModalOverlay* overlay) {
            range::ActionDialogFrame frame = range::actionDialogFrame(name, 420);
            frame.layout->addWidget(range::relayLabel(
                title, name + QStringLiteral("Title"), range::relayColours::text, 20, true, frame.content));
            QLabel* body = range::relayLabel(
                text, name + QStringLiteral("Text"), range::relayColours::text, 14, false, frame.content);
            body->setWordWrap(true);
            frame.layout->addWidget(body);
            range::addActionDialogButtons(frame);
            for (int index = 0; index < count; ++index) {
                const QString& label = buttons.at(index).first;
                // The first button gets no colour, the last is red and those between are orange.
                // The exit question of a match therefore has a plain Cancel, an orange "Save as
                // incomplete" and a red "Discard run".
                const QColor face = index == 0 ? QColor()
                    : index == count - 1       ? range::relayColours::red
                                               : range::relayColours::orange;
                // The object name is the dialog's name plus the label without spaces, such as
                // simExitDialog_Discardrun. The label is copied first because remove() changes the
                // string it works on.
                QPushButton* button = range::relayButton(label,
                    name + QStringLiteral("_") + QString(label).remove(QLatin1Char(' ')), face,
                    frame.content);
                range::closeOverlayWith(button, overlay, index);
                frame.buttons->addWidget(button);
            }
            return frame.content;
        },
        true);
    if (m_question == nullptr) {
        return;
    }
    m_question->setObjectName(name + QStringLiteral("Overlay"));
    QList<std::function<void()>> actions;
    for (auto& entry : buttons) {
        actions.append(std::move(entry.second));
    }
    // Remembers which overlay this handler belongs to. If a newer question has taken its place
    // when the answer arrives, m_question is left alone.
    QPointer<shell::ModalOverlay> asked = m_question;
    connect(m_question.data(), &shell::ModalOverlay::finished, this,
        [this, asked, actions = std::move(actions)](const std::optional<QVariant>& answer) {
            // Cleared before the action runs, because actions such as leave() call closeQuestion()
            // and would otherwise dismiss the overlay that is just finishing.
            if (m_question == asked) {
                m_question = nullptr;
            }
            // Dismissed (a tap outside, Escape) is the way back: nothing runs.
            const int index = answer ? answer->toInt() : -1;
            if (index >= 0 && index < actions.size() && actions.at(index)) {
                actions.at(index)();
            }
        });
    shell::focusAppDialogContent(m_question);
}

void ChampionshipSimLiveScreen::closeQuestion()
{
    if (m_question) {
        // The member is emptied before dismiss(), so a handler that runs during the dismissal
        // finds no open question and cannot close it a second time.
        QPointer<shell::ModalOverlay> open = m_question;
        m_question = nullptr;
        open->dismiss();
    }
}

// Stops the run before the page is popped, so timers, replay and scoreboard caption end now and
// not whenever the widget is destroyed. Without a navigator the run still closes and the screen
// stays.
void ChampionshipSimLiveScreen::leave()
{
    closeQuestion();
    closeRun();
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->pop();
    }
}

// Called on each change of the clock or the countdown, so it must cost little and act once. A
// discarded run has set m_endHandled itself and gets no offer.
void ChampionshipSimLiveScreen::endCheck()
{
    if (m_closing || m_endHandled || !m_clock->matchEnded()) {
        return;
    }
    // Set before the status is written, so a further signal in the meantime cannot finish the
    // match twice.
    m_endHandled = true;
    const QString status
        = m_clock->reachedNaturalEnd() ? QStringLiteral("completed") : QStringLiteral("abandoned");
    if (m_persistence) {
        m_persistence->finishPersistence(status);
    }
    QPointer<ChampionshipSimLiveScreen> self(this);
    // The dialog waits for the next turn of the event loop, so it does not open inside the clock's
    // own signal.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->offerMatchPdfs();
        }
    });
}

// Asks what to do with the finished match and shares the PDF if one is wanted. The summary is put
// together before the question, while the export reads lanes and clock after the answer.
void ChampionshipSimLiveScreen::offerMatchPdfs()
{
    // Minutes are rounded, with halves going up: 5430000 ms is 90.5 minutes and shows as 91. Lanes
    // without a player are not counted as real shooters.
    MatchCompleteSummary summary { .completedAt = QDateTime::currentDateTime(),
        .eventTitle = eventTitle(m_lineup.event),
        .durationMinutes = static_cast<int>(std::lround(static_cast<double>(m_clock->elapsedMs()) / 60000.0)),
        .ghosts = static_cast<int>(m_lineup.field.size()),
        .realShooters = static_cast<int>(std::count_if(m_lineup.lanes.cbegin(), m_lineup.lanes.cend(),
            [](const RealLaneAssignment& lane) { return lane.player.has_value(); })),
        .naturalEnd = m_clock->reachedNaturalEnd() };
    [](QPointer<ChampionshipSimLiveScreen> self, MatchCompleteSummary summary) -> QCoro::Task<> {
        const AcademyMatchCompleteAction action = co_await askMatchCompleteAction(self, summary);
        // The dialog can stay open for long; if the screen is gone or hidden by the time of the
        // answer, nothing is shared and no message appears.
        if (!self || !self->isVisible()) {
            co_return;
        }
        if (action == AcademyMatchCompleteAction::later) {
            if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(self)) {
                messenger->showSnackBar(
                    QStringLiteral("Match frozen. Export later from Past Matches → Review."), kSimOrange,
                    4000);
            }
            co_return;
        }
        shareAcademyMatchPdf(self, self->m_lineup, academyPdfPlayersFromLanes(self->m_lineup, *self->m_lanes),
            self->m_clock->elapsedMs(), !self->m_clock->matchEnded(), academyPdfScopeFor(action),
            self->m_services.actions);
    }(this, summary);
}

// Gathers many changes into one redraw: ten shots reported before the event loop comes round set
// the flag once and cost one pass. Handlers can therefore call it freely.
void ChampionshipSimLiveScreen::scheduleRedraw()
{
    if (m_redrawPending || m_closing) {
        return;
    }
    m_redrawPending = true;
    QPointer<ChampionshipSimLiveScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->redraw();
        }
    });
}

// Sets the widgets from the current state and keeps no record of what changed, so it can run at
// any time and twice in a row. It returns early once the run is closed, since the clock and bridge
// are then torn down.
void ChampionshipSimLiveScreen::redraw()
{
    // Cleared before the work starts, so a change made during this pass can queue the next one.
    m_redrawPending = false;
    if (m_closing) {
        return;
    }
    ++m_redraws;
    const bool sighters = m_clock->phase() == AcademyPhase::sighters;
    const bool ended = m_clock->matchEnded();
    const bool counting = m_countdown->isRunning();
    m_banner->setVisible(sighters);
    // Before the countdown only "Start sighters" shows. While it counts, that button gives way to
    // the two that skip. In the match all three are hidden.
    m_startSighters->setVisible(sighters && !counting);
    m_skip->setVisible(sighters && counting);
    m_skipSighters->setVisible(sighters && counting && !m_countdown->isFinished());
    if (sighters) {
        m_banner->setText(counting
                ? QStringLiteral("SIGHTERS PHASE — Real players can fire sighting shots — ghosts are paused. "
                                 "%1 remaining.")
                      .arg(formatMinSec(m_countdown->remainingMs()))
                : QStringLiteral(
                    "SIGHTERS PHASE — Press Start to begin the 15-minute sighters window. Ghosts wait until "
                    "sighters end."));
    }
    // Counts down in sighters and up in the match, so the colour set below also tells the two
    // readings apart.
    m_clockText->setText(
        sighters ? formatMinSec(m_countdown->remainingMs()) : formatMinSec(m_clock->elapsedMs()));
    setStyleOnChange(m_clockText,
        sighters ? QStringLiteral("color: #ff8a00; font-weight: bold;")
                 : QStringLiteral("color: white; font-weight: bold;"));
    if (m_controller) {
        const int tvs = tvCount();
        const int displays = laneDisplayCount();
        // An open panel's toggle wears the bar's dark face under the orange: orange text on the
        // theme's orange face did not read.
        const QString highlighted = simBarButtonStyle(QStringLiteral("#ff8a00"), true);
        m_tvToggle->setText(QStringLiteral("%1 TV").arg(tvs));
        setStyleOnChange(m_tvToggle, m_tvShown ? highlighted : shell::primaryButtonTextStyle());
        m_displaysToggle->setText(QStringLiteral("%1 Displays").arg(displays));
        setStyleOnChange(m_displaysToggle, m_displaysShown ? highlighted : shell::primaryButtonTextStyle());
        m_load->setCounts(m_lanes->laneCount(), tvs, displays);
    }

    // Status bar.
    m_note->setVisible(sighters || ended);
    m_note->setText(sighters ? QStringLiteral("Sighters — match controls unlock when sighters end")
                             : QStringLiteral("Match ended"));
    m_pause->setVisible(!sighters && !ended);
    m_pause->setText(m_clock->isPaused() ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    m_end->setVisible(m_clock->isRunning() && !ended);
    // The order of the tests decides: a match that has ended reads "Field complete" even if it was
    // paused, and a paused one reads "Paused" whatever isRunning() says.
    m_status->setText(ended        ? QStringLiteral("Field complete")
            : m_clock->isPaused()  ? QStringLiteral("Paused")
            : m_clock->isRunning() ? QStringLiteral("Live")
                                   : QStringLiteral("Ready"));
    m_remaining->setText(QStringLiteral("\u2212") + formatMinSec(m_clock->remainingMs()));

    // Main area: the grid beside one side panel when wide, above the field list when narrow.
    const bool wide = width() >= kWideLayoutWidth;
    m_main->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    range::ControllerDisplayLink* link = m_controller ? range::runningDisplayLink() : nullptr;
    // The displays panel needs both the registry and the server's journal. If one is missing the
    // panel stays closed even when its toggle is on.
    const bool displaysUsable
        = link != nullptr && link->registry() != nullptr && link->server().journal() != nullptr;
    SimLiveSidePanel::Kind side = SimLiveSidePanel::Kind::none;
    // A lane wins over the TV panel, and that over the displays. A selected lane the manager no
    // longer has falls through to the next case. The flags survive a narrow window, so the panel
    // returns when the window is widened.
    if (wide && m_selectedLane && m_lanes->hasLane(*m_selectedLane)) {
        side = SimLiveSidePanel::Kind::lane;
    } else if (wide && m_tvShown && m_controller) {
        side = SimLiveSidePanel::Kind::tv;
    } else if (wide && m_displaysShown && displaysUsable) {
        side = SimLiveSidePanel::Kind::displays;
    }
    // Lane number 0 is passed only when no lane is selected, and the kind is then never the lane
    // panel.
    m_side->showKind(
        side, m_selectedLane.value_or(0), m_selectedLane && m_bridge->isGhostLane(*m_selectedLane));
    m_side->setVisible(side != SimLiveSidePanel::Kind::none);
    // The side panel and the field list share one place beside the grid, so exactly one of them is
    // visible.
    m_fieldScroll->setVisible(side == SimLiveSidePanel::Kind::none);
    // A fixed size sets both the minimum and the maximum, so the other direction has to be freed
    // on each change of layout. Otherwise the 280 pixels of height from the narrow layout would
    // remain in the wide one.
    if (wide) {
        m_fieldScroll->setMinimumHeight(0);
        m_fieldScroll->setMaximumHeight(QWIDGETSIZE_MAX);
        m_fieldScroll->setFixedWidth(kFieldListWidth);
    } else {
        // The mirror case: the 360 pixels of width are released so that the list can fill the
        // window under the grid.
        m_fieldScroll->setMinimumWidth(0);
        m_fieldScroll->setMaximumWidth(QWIDGETSIZE_MAX);
        m_fieldScroll->setFixedHeight(kNarrowFieldListHeight);
    }

    // The standings are worked out once per pass and given to both the field list and the ghost
    // strip, so the two cannot disagree. The first ghost lane comes from the lineup.
    const QList<FieldStandingRow> rows
        = fieldStandingRows(*m_lanes, m_lineup, AcademyLaneBridge::firstGhostLane(m_lineup));
    const bool decimal = m_lineup.event.decimalScoring;
    m_fieldList->showRows(rows, decimal);
    // A lineup without ghosts gives real rows only, and the strip is hidden so that it takes no
    // empty space.
    m_topGhosts->setVisible(std::any_of(rows.begin(), rows.end(), [](const auto& row) { return !row.real; }));
    m_topGhosts->showRows(rows, decimal, m_lineup.event.shotsTotal);
    m_grid->refresh();
    if (m_controls != nullptr) {
        m_controls->refresh();
    }
}

// The width may have crossed 900, which changes the layout's direction and panels. That is queued,
// so the layout is not rearranged from within the resize itself.
void ChampionshipSimLiveScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scheduleRedraw();
}

} // namespace tarvex::simulation

#include "moc_championship_sim_live_screen.cpp"
