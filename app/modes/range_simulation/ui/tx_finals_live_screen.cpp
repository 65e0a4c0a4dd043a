/*
 * Runs the live view of a range final: it creates the session engine with its sounds, lanes and
 * saved rows, and lays out the widgets that show and steer it. State flows one way, from the
 * engine's signals into redraw(), which reads everything again from the engine and the lane
 * manager. Operator input flows the other way, from buttons and dialog answers into calls on the
 * engine or its clock. Dialogs raised by the final's progress are opened one event-loop turn later
 * through afterFrame() and recorded by raised(), so that closeFinal() can dismiss them. Once
 * closeFinal() has set m_closed, redraws, delayed steps and dialog answers do nothing more.
 */
#include "modes/range_simulation/ui/tx_finals_live_screen.h"

#include "audio/break_music_player.h"
#include "audio/crowd_fx.h"
#include "audio/shot_fx.h"
#include "competition/finals/announcer.h"
#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/range_final_rows.h"
#include "modes/range_simulation/range_officer_script.h"
#include "modes/range_simulation/sim_tick_source.h"
#include "modes/range_simulation/tx_finals_persistence_service.h"
#include "modes/range_simulation/tx_finals_range_outputs.h"
#include "modes/range_simulation/ui/sim_target_tools.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "modes/range_simulation/ui/tx_finals_clock_bar.h"
#include "modes/range_simulation/ui/tx_finals_complete_summary.h"
#include "modes/range_simulation/ui/tx_finals_elimination_sheet.h"
#include "modes/range_simulation/ui/tx_finals_lane_panel.h"
#include "modes/range_simulation/ui/tx_finals_live_dialogs.h"
#include "modes/range_simulation/ui/tx_finals_pdf_export.h"
#include "modes/range_simulation/ui/tx_finals_window_view.h"
#include "platform/preference_store.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/controller_display_link.h"
#include "range/registry/range_registry.h"
#include "shell/process_state.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvex::simulation
{

namespace
{

const QColor kTxLiveGold(0xFF, 0xC1, 0x07);

QPushButton* txLiveButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setStyleSheet(shell::primaryButtonTextStyle());
    return button;
}

// A control whose choices drop down from it.
QToolButton* txLiveMenu(const QString& name, const QString& text,
    const QList<QPair<QString, std::function<void()>>>& choices, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    // InstantPopup opens the menu on press; the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(name + QStringLiteral("Menu"));
    for (const auto& [label, action] : choices) {
        // The button is the connection's context, so a choice can no longer fire once the button
        // is gone. The menu is the button's child and goes with it.
        QObject::connect(menu->addAction(label), &QAction::triggered, button, action);
    }
    button->setMenu(menu);
    return button;
}

// Collects the lanes with a real shooter in lineup order; the outputs factory is called with this
// list.
QList<int> laneNumbersOf(const TxFinalsLineup& lineup)
{
    QList<int> lanes;
    for (const RealLaneAssignment& assignment : lineup.realLanes) {
        lanes.append(assignment.lane);
    }
    return lanes;
}

} // namespace

// The services are moved into m_services, so the code below reads them from there and not from the
// emptied parameter.
TxFinalsLiveScreen::TxFinalsLiveScreen(TxFinalsLineup lineup, SimulationServices handed, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(handed))
    , m_lineup(std::move(lineup))
    , m_ticks(m_services.ticks ? m_services.ticks : simulationTicksFromEnvironment())
    , m_controller(range::runningControllerService())
{
    styleSimulationPage(this, QStringLiteral("txFinalsLive"));
    // The build order: lanes, announcer and controller; subtitle; music; engine; saved rows.
    if (m_controller) {
        // m_lanes is a plain pointer to either the controller's lane manager or, with no
        // controller running, to one this screen owns. The rest of the class uses it without
        // asking which.
        m_lanes = &m_controller->lanes();
    } else {
        m_ownLanes = std::make_unique<range::LaneManager>();
        m_lanes = m_ownLanes.get();
    }
    m_announcer = m_services.announcer;
    m_crowd = m_services.crowd;
    const QString subtitle = AcademyFinalsSessionService::subtitleOf(m_lineup.event);
    m_music = std::make_unique<audio::BreakMusicPlayer>();
    m_music->loadOperatorTracks();
    m_preferences = std::make_unique<PreferenceStore>();
    m_shotFx = std::make_unique<audio::ShotFx>(*m_preferences);
    m_shotFx->restoreLevel();
    AcademyFinalsSessionService::Services services;
    services.announcer = m_announcer.get();
    services.controller = m_controller.get();
    services.music = m_music.get();
    services.crowd = m_crowd.get();
    // The engine keeps this callback, so it holds a QPointer: if the sound object is destroyed
    // first, a shot simply stays silent.
    QPointer<audio::ShotFx> shotFx = m_shotFx.get();
    services.shotSound = [shotFx](const QString& eventCode) {
        if (shotFx) {
            shotFx->playShotSound(eventCode);
        }
    };
    // Outputs to the range are made only when there is both a controller and a factory for them;
    // otherwise the engine gets an empty set.
    m_engine = std::make_unique<AcademyFinalsSessionService>(*m_lanes, m_lineup, *m_ticks, services,
        m_controller && m_services.finalsOutputs ? m_services.finalsOutputs(laneNumbersOf(m_lineup))
                                                 : AcademyFinalsSessionService::Outputs {},
        subtitle, shell::finalsChampionHoldSeconds());
    auto database = m_services.database;
    auto sessions = m_services.sessions;
    // Saving needs both the database and the session repository. Without either, m_persistence
    // stays null, startFinal() is given a null pointer and the final runs unsaved, which is why
    // later uses test it first.
    if (database && sessions) {
        m_persistence = std::make_unique<TxFinalsPersistenceService>(
            m_lineup.event, m_lineup.realLanes, *database, *sessions);
    }

    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    // The first press during a running final only sets m_confirmEnd and shows a notice; a further
    // press finds it set, closes the final and pops the page. A finished final is left at the
    // first press.
    QPushButton* back = simulationBackButton(this, QStringLiteral("txFinalsLiveBack"), [this] {
        // Leaving before the end is asked once more: it ends the final for every lane.
        if (m_engine->isComplete() || m_confirmEnd) {
            closeFinal();
            if (shell::Navigator* nav = shell::Navigator::of(this)) {
                nav->pop();
            }
            return;
        }
        m_confirmEnd = true;
        snack(QStringLiteral("The final is still running — press back again to leave it."), 3000);
    });
    auto* title = new QLabel(QStringLiteral("TX FINALS"), this);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #ffc107;"));
    header->addWidget(back);
    header->addWidget(title);
    header->addWidget(simulationTitleLines(this, m_lineup.event, QStringLiteral("txFinalsTitle")), 1);
    if (QWidget* chip
        = simulationIdentityChip(this, m_services.settings, QStringLiteral("txFinalsIdentityChip"))) {
        header->addWidget(chip);
    }
    outer->addLayout(header);

    m_clockBar = new TxFinalsClockBar(this);
    outer->addWidget(m_clockBar);
    // In the clock bar's place once the final is over, over the standings.
    m_complete = new TxFinalsCompleteSummary(m_lanes, m_lineup.event, m_services.actions, this);
    m_complete->hide();
    outer->addWidget(m_complete);
    // Despite its object name this label shows more than start errors: snack() writes each notice
    // into it as well.
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("txFinalsStartError"));
    m_error->setStyleSheet(QStringLiteral("color: #ff5252;"));
    m_error->setWordWrap(true);
    m_error->hide();
    outer->addWidget(m_error);
    // The container stays for the screen's life while redrawBanners() replaces the rows inside it.
    m_banners = new QWidget(this);
    m_bannerLayout = new QVBoxLayout(m_banners);
    m_bannerLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_banners);

    m_windowView = new TxFinalsWindowView(this);
    // The display link is asked for only when a controller is running; without one the window view
    // gets no headband hub.
    if (range::ControllerDisplayLink* link = m_controller ? range::runningDisplayLink() : nullptr) {
        m_windowView->setHeadbandHub(link->biometricsHub());
    }
    outer->addWidget(m_windowView, 1);
    buildLaneTools();
    buildControls(outer);

    // These signals share one signature, which the braced list needs to deduce a single type. A
    // signal with other parameters has to be connected on its own, as shotNotCounted is below.
    for (auto signal :
        { &AcademyFinalsSessionService::standingsChanged, &AcademyFinalsSessionService::clockViewChanged,
            &AcademyFinalsSessionService::tieLanesChanged, &AcademyFinalsSessionService::windowHeldChanged,
            &AcademyFinalsSessionService::reviewChanged, &AcademyFinalsSessionService::completed }) {
        connect(m_engine.get(), signal, this, &TxFinalsLiveScreen::redraw);
    }
    // Marks the rows complete as soon as the final ends, without waiting for the operator to leave
    // the screen.
    connect(m_engine.get(), &AcademyFinalsSessionService::completed, this, [this] {
        if (m_persistence) {
            m_persistence->closeRows(QString::fromLatin1(RangeFinalRows::completeStatus));
        }
    });
    connect(m_engine.get(), &AcademyFinalsSessionService::lastEliminationChanged, this,
        &TxFinalsLiveScreen::showElimination);
    // A lane change refreshes only the clock bar and the window view; banners and control states
    // depend on the engine and are left alone.
    connect(m_lanes, &range::LaneManager::changed, this, &TxFinalsLiveScreen::redrawViews);
    connect(m_windowView, &TxFinalsWindowView::realSeatTapped, this, &TxFinalsLiveScreen::openLanePanel);
    connect(m_engine.get(), &AcademyFinalsSessionService::shotNotCounted, this,
        [this](int lane, const QString& reason) {
            snack(QStringLiteral("Lane %1 — shot kept but not counted: %2.").arg(lane).arg(reason), 3000);
        });
    // These two signals are also connected to redraw() above. The extra slots open the matching
    // dialog when the state begins and dismiss it when the state ends.
    connect(m_engine.get(), &AcademyFinalsSessionService::windowHeldChanged, this,
        &TxFinalsLiveScreen::raiseExpiryDialog);
    connect(m_engine.get(), &AcademyFinalsSessionService::tieLanesChanged, this,
        &TxFinalsLiveScreen::raiseShootOffDialog);
    // Puts the controls into a valid first state before the engine starts. start() comes last
    // because the coroutine runs up to its first suspension within this call, and signals sent
    // meanwhile need the widgets and connections in place.
    redraw();
    start();
}

// Covers a screen destroyed without the back button; if the final is already closed, the call
// returns at once.
TxFinalsLiveScreen::~TxFinalsLiveScreen()
{
    closeFinal();
}

// The screen can be closed or destroyed while startFinal() is awaited. The QPointer lives in the
// coroutine's frame and is tested before m_closed, since reading a member of a destroyed screen
// would be invalid. An empty string from the engine means the final started.
QCoro::Task<> TxFinalsLiveScreen::start()
{
    QPointer<TxFinalsLiveScreen> self(this);
    const QString error = co_await m_engine->startFinal(m_persistence.get());
    if (!self || m_closed) {
        co_return;
    }
    m_startError = error;
    m_started = error.isEmpty();
    if (!error.isEmpty()) {
        m_error->setText(QStringLiteral("Could not start final: ") + error);
        m_error->show();
    }
    redraw();
}

// Ends the final once, however often it is called: the back button and the destructor both come
// here.
void TxFinalsLiveScreen::closeFinal()
{
    if (m_closed) {
        return;
    }
    // Set before the dialogs are dismissed, so that their finished handlers see a closed final and
    // do not pass an answer to the engine.
    m_closed = true;
    // Emptying the member first lets the loop run over a separate list, which stays unchanged
    // whatever happens to m_raised during a dismissal.
    const QList<QPointer<shell::ModalOverlay>> raisedNow = std::exchange(m_raised, {});
    for (const QPointer<shell::ModalOverlay>& shown : raisedNow) {
        if (shown) {
            shown->dismiss();
        }
    }
    // The engine goes first: its aborted push and wiped lanes still see the seats.
    const bool complete = m_engine->isComplete();
    m_engine->dispose();
    if (m_persistence) {
        // A final left before its end, or before it got going, leaves no row in progress.
        if (!complete) {
            // A completed final already had its rows closed by the completed handler, so the
            // abandoned status is written only when the flag, read before the engine was disposed,
            // says otherwise.
            m_persistence->closeRows(QString::fromLatin1(RangeFinalRows::abandonedStatus));
        }
        m_persistence->dispose();
    }
}

// Called after the window view has been added to the layout, so the bar lands beneath it. The
// buttons get their working states from redraw(), not here.
void TxFinalsLiveScreen::buildControls(QVBoxLayout* outer)
{
    m_controlBar = new QWidget(this);
    m_controlBar->setObjectName(QStringLiteral("txFinalsControlBar"));
    auto* row = new QHBoxLayout(m_controlBar);
    row->setContentsMargins(0, 0, 0, 0);
    // Two rows: all in one row the controls are wider than a 1280 px window, where a sideways
    // scroll hid Skip Sighting at the row's end. Every control stays in view; End Now keeps its place
    // at the bar's right end.
    auto* strip = new QWidget(m_controlBar);
    strip->setObjectName(QStringLiteral("txFinalsControlRows"));
    auto* rows = new QVBoxLayout(strip);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(bar);
    rows->addLayout(second);
    m_pacing = txLiveButton(QStringLiteral("txFinalsPacing"), QStringLiteral("AUTO"), this);
    // Flips between the two pacings by asking the clock, not a flag of the screen; the redraw then
    // changes the label to AUTO or MANUAL.
    connect(m_pacing, &QPushButton::clicked, this, [this] {
        FinalsClock& clock = m_engine->clock();
        clock.setPacing(clock.pacing() == TxFinalsPacing::autoPacing ? TxFinalsPacing::manual
                                                                     : TxFinalsPacing::autoPacing);
        redraw();
    });
    m_next = txLiveButton(QStringLiteral("txFinalsNext"), QStringLiteral("NEXT"), this);
    connect(m_next, &QPushButton::clicked, this, [this] { m_engine->clock().next(); });
    m_gate = txLiveButton(QStringLiteral("txFinalsGate"), QStringLiteral("Gate"), this);
    // m_gateOn is the screen's own record of the gate and is passed to the engine at each click.
    // The button's text stays "Gate"; only the tooltip set in redraw() tells whether it is on.
    connect(m_gate, &QPushButton::clicked, this, [this] {
        m_gateOn = !m_gateOn;
        m_engine->setWindowReview(m_gateOn);
        redraw();
    });
    auto* addTime = new QHBoxLayout;
    for (int seconds : { 15, 30, 60 }) {
        auto* add = txLiveButton(
            QStringLiteral("txFinalsAddTime_%1").arg(seconds), QStringLiteral("+%1 s").arg(seconds), this);
        // Same engine call as the extensions in the time-expired dialog. If it ends the hold,
        // windowHeldChanged makes raiseExpiryDialog() dismiss the open question.
        connect(add, &QPushButton::clicked, this, [this, seconds] { m_engine->extendHeldWindow(seconds); });
        addTime->addWidget(add);
    }
    m_pause = txLiveButton(QStringLiteral("txFinalsPause"), QStringLiteral("Pause"), this);
    connect(m_pause, &QPushButton::clicked, this, [this] {
        m_engine->setPaused(!m_engine->isPaused());
        redraw();
    });
    m_skipSighting
        = txLiveButton(QStringLiteral("txFinalsSkipSighting"), QStringLiteral("Skip Sighting"), this);
    connect(m_skipSighting, &QPushButton::clicked, this, [this] { m_engine->clock().endSighting(); });
    m_endNow = txLiveButton(QStringLiteral("txFinalsEndNow"), QStringLiteral("End Now"), this);
    // Replaces the style set by txLiveButton, so End Now stands out in red.
    m_endNow->setStyleSheet(QStringLiteral("color: white; background: #c62828;"));
    connect(m_endNow, &QPushButton::clicked, this, &TxFinalsLiveScreen::raiseEndFinalDialog);
    // Plain pointers for the menu actions. Announcer and crowd come from the services and may be
    // null, hence the checks below; shot sounds and music are created in the constructor before
    // this runs.
    finals::Announcer* announcer = m_announcer.get();
    audio::CrowdFx* crowd = m_crowd.get();
    audio::ShotFx* shots = m_shotFx.get();
    audio::BreakMusicPlayer* music = m_music.get();
    // Calling style(...) changes nothing yet: it returns an action bound to that choice, which
    // runs when the menu entry is triggered. The three helpers after it work the same way.
    const auto style = [announcer](finals::AnnouncementStyle chosen) {
        return [announcer, chosen] {
            if (announcer) {
                announcer->setStyle(chosen);
            }
        };
    };
    const auto crowdAt = [crowd](audio::CrowdFxLevel level) {
        return [crowd, level] {
            if (crowd) {
                crowd->saveLevel(level);
            }
        };
    };
    const auto shotsAt
        = [shots](audio::ShotFxLevel level) { return [shots, level] { shots->saveLevel(level); }; };
    const auto musicIn
        = [music](audio::MatchAudioMode mode) { return [music, mode] { music->setMode(mode); }; };
    bar->addWidget(m_pacing);
    bar->addWidget(m_next);
    bar->addWidget(txLiveMenu(QStringLiteral("txFinalsAnnouncer"), QStringLiteral("Announcer"),
        { { QStringLiteral("Voice"), style(finals::AnnouncementStyle::ttsVoice) },
            { QStringLiteral("Tones + text"), style(finals::AnnouncementStyle::tonesText) },
            { QStringLiteral("Both"), style(finals::AnnouncementStyle::both) } },
        this));
    bar->addWidget(m_gate);
    bar->addLayout(addTime);
    bar->addStretch(1);
    second->addWidget(txLiveMenu(QStringLiteral("txFinalsCrowd"), QStringLiteral("Crowd"),
        { { QStringLiteral("Crowd off"), crowdAt(audio::CrowdFxLevel::off) },
            { QStringLiteral("Crowd low"), crowdAt(audio::CrowdFxLevel::low) },
            { QStringLiteral("Crowd full"), crowdAt(audio::CrowdFxLevel::full) } },
        this));
    second->addWidget(txLiveMenu(QStringLiteral("txFinalsShotSounds"), QStringLiteral("Shot sounds"),
        { { QStringLiteral("Shots off"), shotsAt(audio::ShotFxLevel::off) },
            { QStringLiteral("Shots low"), shotsAt(audio::ShotFxLevel::low) },
            { QStringLiteral("Shots full"), shotsAt(audio::ShotFxLevel::full) } },
        this));
    second->addWidget(txLiveMenu(QStringLiteral("txFinalsMatchAudio"), QStringLiteral("Match audio"),
        { { QStringLiteral("Music"), musicIn(audio::MatchAudioMode::music) },
            { QStringLiteral("Drums"), musicIn(audio::MatchAudioMode::drums) },
            { QStringLiteral("Match audio off"), musicIn(audio::MatchAudioMode::off) } },
        this));
    second->addWidget(m_pause);
    second->addWidget(m_skipSighting);
    second->addStretch(1);
    row->addWidget(strip, 1);
    // Aligned to the top, End Now sits level with the first control row instead of being centred
    // beside both.
    row->addWidget(m_endNow, 0, Qt::AlignTop);
    outer->addWidget(m_controlBar);
    // A finished final has nothing left to control.
    m_finalComplete = new QLabel(QStringLiteral("Final complete"), this);
    m_finalComplete->setObjectName(QStringLiteral("txFinalsControlsComplete"));
    m_finalComplete->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    m_finalComplete->hide();
    outer->addWidget(m_finalComplete);
}

// Without a controller there are no tools, and openLanePanel() then passes a null pointer to the
// panel.
void TxFinalsLiveScreen::buildLaneTools()
{
    if (!m_controller) {
        return;
    }
    // Each real lane's tools act on that lane alone.
    for (const RealLaneAssignment& assignment : m_lineup.realLanes) {
        const int lane = assignment.lane;
        SimTargetToolsParts parts;
        parts.lanes = m_lanes;
        parts.controller = m_controller.get();
        parts.realLanes = { lane };
        // The selection is fixed to the one lane, so the tools made for lane 4 report the set {4}
        // whatever is tapped elsewhere.
        parts.selection = [lane] { return QSet<int> { lane }; };
        m_laneTools.insert(lane, new SimTargetTools(std::move(parts), this));
    }
}

// Opens for a real seat only, and not while an earlier panel is unfinished, so repeated taps do
// not stack panels.
void TxFinalsLiveScreen::openLanePanel(int lane)
{
    const std::optional<TxFinalsSeat> seat = m_engine->rules().seatOf(lane);
    if (m_closed || !seat || !seat->isReal() || (m_lanePanel && !m_lanePanel->isFinished())) {
        return;
    }
    TxFinalsLanePanel::Actions actions;
    actions.reshoot = [this, lane] { reshoot(lane); };
    actions.correct = [this, lane] { askCorrection(lane); };
    // Passing the overlay through raised() lets closeFinal() dismiss a panel that is still open.
    m_lanePanel = raised(TxFinalsLanePanel::open(
        this, *seat, m_lanes, m_controller.get(), m_laneTools.value(lane, nullptr), std::move(actions)));
}

// The engine decides whether a shot can be voided; its result only selects the message shown.
void TxFinalsLiveScreen::reshoot(int lane)
{
    snack(m_engine->voidLastShot(lane)
            ? QStringLiteral("Lane %1 — last shot voided. Fire one more shot.").arg(lane)
            : QStringLiteral("Reshoot not available (window closed or no shot to void)."),
        3000);
}

// Asks for the score and applies it once the dialog finishes. An entry that is not a number
// arrives as no value and is dropped without a message, as is an answer that comes after the
// screen has closed or is hidden.
void TxFinalsLiveScreen::askCorrection(int lane)
{
    shell::ModalOverlay* dialog = raised(openCorrectionDialog(this, lane));
    if (dialog == nullptr) {
        return;
    }
    connect(dialog, &shell::ModalOverlay::finished, this, [this, lane](const std::optional<QVariant>& value) {
        if (value && !m_closed && isVisible()) {
            applyCorrection(lane, value->toDouble());
        }
    });
}

void TxFinalsLiveScreen::applyCorrection(int lane, double value)
{
    const bool applied
        = std::isfinite(value) && value >= 0.0 && value <= 10.9 && m_engine->correctLastShot(lane, value);
    snack(applied ? QStringLiteral("Lane %1 — last shot corrected to %2.")
                        .arg(lane)
                        .arg(QString::number(value, 'f', 1))
                  : QStringLiteral("Correction not applied (invalid score or window closed)."),
        2000);
}

// Shows a notice twice: in the page's own label, so it is seen even when no messenger is found,
// and as a snack bar. The duration applies to the snack bar alone; the label keeps the text until
// another message replaces it.
void TxFinalsLiveScreen::snack(const QString& text, int ms)
{
    m_error->setText(text);
    m_error->show();
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, kTxLiveGold, ms);
    }
}

// Raises a sheet only when a real shooter goes out; eliminated ghosts cause just a redraw. The
// result is remembered, so the same elimination signalled again does not raise a second sheet.
void TxFinalsLiveScreen::showElimination()
{
    const std::optional<TxFinalsEliminationResult>& result = m_engine->lastElimination();
    if (result && result->seat.kind == SeatKind::real && result != m_shownElimination) {
        m_shownElimination = result;
        raiseEliminationSheet(result->seat.lane);
    }
    redraw();
}

// Runs the step from a zero timer on the next pass of the event loop, so a dialog is not opened
// from inside the engine's signal. The state may change in between: a step is dropped if the
// screen is closed or gone, and callers test again whatever else they rely on.
void TxFinalsLiveScreen::afterFrame(std::function<void()> step)
{
    QPointer<TxFinalsLiveScreen> self(this);
    QTimer::singleShot(0, this, [self, step = std::move(step)] {
        if (self && !self->m_closed) {
            step();
        }
    });
}

// Keeps track of open overlays for closeFinal() and returns its argument, so it can wrap the
// opening call. Entries whose overlay has been destroyed are null by then and are cleared out
// first, which keeps the list from growing.
shell::ModalOverlay* TxFinalsLiveScreen::raised(shell::ModalOverlay* overlay)
{
    m_raised.removeAll(QPointer<shell::ModalOverlay>());
    m_raised.append(overlay);
    return overlay;
}

// Serves both edges of windowHeldChanged: the start of a hold opens the question and the end of
// one dismisses it.
void TxFinalsLiveScreen::raiseExpiryDialog()
{
    if (!m_engine->isWindowHeld()) {
        // The missing shot came in or the time was given: the question is answered.
        if (m_expiryDialog) {
            m_expiryDialog->dismiss();
        }
        return;
    }
    if (m_expiryShowing) {
        return;
    }
    // Set before the dialog exists, because opening is delayed by afterFrame(); otherwise a second
    // signal in that gap would queue a second dialog.
    m_expiryShowing = true;
    afterFrame([this] {
        // The hold may have ended while the step waited. The flag has to be cleared here too, or
        // no later hold could raise the question.
        if (!m_engine->isWindowHeld() || m_engine->isComplete()) {
            m_expiryShowing = false;
            return;
        }
        m_expiryDialog = raised(openTimeExpiredDialog(this));
        connect(m_expiryDialog, &shell::ModalOverlay::finished, this,
            [this](const std::optional<QVariant>& value) {
                // Cleared ahead of the early return, so a dialog that finishes without an answer
                // does not block the next one.
                m_expiryShowing = false;
                if (!value || m_closed) {
                    return;
                }
                // 15, 30 or 60 extends the held window; 0 is the "Close window" answer and closes
                // it.
                if (const int seconds = value->toInt(); seconds > 0) {
                    m_engine->extendHeldWindow(seconds);
                } else {
                    m_engine->closeHeldWindow();
                }
                redraw();
            });
    });
}

// Follows the pattern of raiseExpiryDialog(), with a non-empty list of tied lanes as the state
// that calls for the dialog.
void TxFinalsLiveScreen::raiseShootOffDialog()
{
    if (m_engine->tieLanes().isEmpty()) {
        if (m_shootOffDialog) {
            m_shootOffDialog->dismiss();
        }
        return;
    }
    if (m_shootOffShowing) {
        return;
    }
    m_shootOffShowing = true;
    afterFrame([this] {
        if (m_engine->tieLanes().isEmpty()) {
            m_shootOffShowing = false;
            return;
        }
        // The lanes are read when the dialog opens, not when the signal came, so its buttons match
        // the tie as it stands then.
        m_shootOffDialog = raised(openRealShootOffDialog(this, m_engine->tieLanes()));
        connect(m_shootOffDialog, &shell::ModalOverlay::finished, this,
            [this](const std::optional<QVariant>& value) {
                m_shootOffShowing = false;
                if (value && !m_closed) {
                    resolveTie(value->toInt());
                }
            });
    });
}

// Raised by the End Now button and not by an engine signal. The flag keeps a double click from
// opening two confirmations.
void TxFinalsLiveScreen::raiseEndFinalDialog()
{
    if (m_endFinalShowing || m_engine->isComplete()) {
        return;
    }
    m_endFinalShowing = true;
    afterFrame([this] {
        m_endFinalDialog = raised(openEndFinalDialog(this));
        connect(m_endFinalDialog, &shell::ModalOverlay::finished, this,
            [this](const std::optional<QVariant>& value) {
                m_endFinalShowing = false;
                // Both a value and true are required, so a cancelled dialog only resets the flag.
                if (value && value->toBool() && !m_closed) {
                    m_engine->fastForwardFinal();
                    redraw();
                }
            });
    });
}

// The seat is looked up when the delayed step runs, and no sheet is opened if the final has been
// completed by then.
void TxFinalsLiveScreen::raiseEliminationSheet(int lane)
{
    afterFrame([this, lane] {
        const std::optional<TxFinalsSeat> seat = m_engine->rules().seatOf(lane);
        if (m_engine->isComplete() || !seat) {
            return;
        }
        // The rank is passed as 0 when the rules have none for this lane.
        shell::ModalOverlay* sheet = raised(TxFinalsEliminationSheet::open(
            this, seat->name, m_engine->rules().finalRankOf(lane).value_or(0)));
        connect(
            sheet, &shell::ModalOverlay::finished, this, [this, lane](const std::optional<QVariant>& value) {
                if (!value || m_closed) {
                    return;
                }
                // Three outcomes are told apart: no value leaves the acknowledgement as it is, the
                // skip answer acknowledges the elimination and then shares the scoresheet, and a
                // different value withdraws the acknowledgement.
                if (value->toInt() == TxFinalsEliminationSheet::kSkipToReport) {
                    m_engine->acknowledgeRealElimination(lane);
                    if (const std::optional<TxFinalsSeat> out = m_engine->rules().seatOf(lane)) {
                        shareAcademyFinalsScoresheet(this, m_lanes, m_lineup.event, *out,
                            m_engine->rules().finalRankOf(lane).value_or(0), m_services.actions);
                    }
                } else {
                    m_engine->withdrawAcknowledgement(lane);
                }
                redraw();
            });
    });
}

// The engine may refuse the lane by throwing. The exception is caught here because it must not
// pass through Qt's signal delivery; its text is shown as a notice, and the redraw follows in
// either case.
void TxFinalsLiveScreen::resolveTie(int loserLane)
{
    try {
        m_engine->resolveShootOffForLane(loserLane);
    } catch (const std::exception& error) {
        snack(QString::fromUtf8(error.what()), 3000);
    }
    redraw();
}

// Rebuilds the rows from the engine's present state instead of updating them. The tie and review
// banners are tested separately, so both can stand at once.
void TxFinalsLiveScreen::redrawBanners()
{
    while (QLayoutItem* item = m_bannerLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Returns the row's layout so that a caller can add to it; the label takes the spare width,
    // which leaves the CONFIRM button at the right end.
    const auto banner = [this](const QString& name, const QString& text) {
        auto* row = new QWidget(m_banners);
        row->setObjectName(name);
        auto* layout = new QHBoxLayout(row);
        auto* label = new QLabel(text, row);
        label->setObjectName(name + QStringLiteral("Text"));
        label->setWordWrap(true);
        layout->addWidget(label, 1);
        m_bannerLayout->addWidget(row);
        return layout;
    };
    if (!m_engine->tieLanes().isEmpty()) {
        banner(QStringLiteral("txFinalsTieBanner"), shootOffBannerText(m_engine->tieLanes()));
    }
    if (m_engine->isReviewPending()) {
        QHBoxLayout* row = banner(QStringLiteral("txFinalsReviewBanner"),
            QStringLiteral("Window closed — shot %1. Review the targets, then confirm to continue.")
                .arg(m_engine->pendingReviewShot().value_or(0)));
        auto* confirm
            = txLiveButton(QStringLiteral("txFinalsConfirmWindow"), QStringLiteral("CONFIRM"), m_banners);
        connect(confirm, &QPushButton::clicked, this, [this] {
            m_engine->confirmWindow();
            redraw();
        });
        row->addWidget(confirm);
    }
}

// Pushes a fresh snapshot into the clock bar and the window view. It also runs alone on lane
// changes, so it makes its own m_closed check instead of relying on redraw().
void TxFinalsLiveScreen::redrawViews()
{
    if (m_closed) {
        return;
    }
    const TxFinalsClockView& clock = m_engine->clockView();
    const QList<TxFinalsStanding>& standings = m_engine->standings();
    range::LaneManager* lanes = m_lanes;
    // A lane the manager does not know yields an empty shot list, so nothing is dereferenced for
    // it.
    const auto matchShotsOf = [lanes](int lane) {
        const range::LaneState* state = lanes->lanePointer(lane);
        return state ? state->matchShots : range::ShotList();
    };
    // Works out how many shots have been fired and how many are expected in the present window,
    // for the clock bar.
    const WindowShotCount count = windowShotCount(clock.window, clock.shotNumber, standings, matchShotsOf);
    m_clockBar->setView(
        { m_engine->commandLine(), m_engine->isPaused(), count.fired, count.expected, clock });
    m_clockBar->setVisible(!m_engine->isComplete());
    TxFinalsWindowInputs inputs;
    inputs.standings = standings;
    inputs.clock = clock;
    inputs.event = AcademyLaneBridge::eventTypeOf(m_lineup.event);
    inputs.complete = m_engine->isComplete();
    // The window view receives this function along with the snapshot. It captures the lane
    // manager's pointer, not a copy of the shots, so each call looks up the lane's current
    // sighting or match list.
    inputs.shotsOf = [lanes](int lane, bool sighting) {
        const range::LaneState* state = lanes->lanePointer(lane);
        return state ? (sighting ? state->sightingShots : state->matchShots) : range::ShotList();
    };
    m_windowView->setInputs(std::move(inputs));
}

// Brings every part of the screen in line with the engine. It is called for engine signals and
// after operator actions, and can be repeated freely since it only reads the engine's state.
void TxFinalsLiveScreen::redraw()
{
    if (m_closed) {
        return;
    }
    const TxFinalsClockView& clock = m_engine->clockView();
    const bool complete = m_engine->isComplete();
    redrawViews();
    redrawBanners();
    // The summary is filled only once the final is complete, and before it is shown; redrawViews()
    // hides the clock bar under the same condition.
    if (complete) {
        m_complete->setStandings(m_engine->standings());
    }
    m_complete->setVisible(complete);
    const bool sighting = clock.window == AcademyFinalsWindow::sighting;
    m_pacing->setText(m_engine->clock().pacing() == TxFinalsPacing::autoPacing ? QStringLiteral("AUTO")
                                                                               : QStringLiteral("MANUAL"));
    // A pending shoot-off holds the clock: NEXT there would do nothing until the loser is picked.
    m_next->setEnabled(clock.armed && !m_engine->isPaused() && !m_engine->isTiePending());
    m_gate->setToolTip(
        m_gateOn ? QStringLiteral("Confirmation gate ON") : QStringLiteral("Confirmation gate OFF"));
    m_pause->setText(m_engine->isPaused() ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    m_skipSighting->setVisible(sighting && !complete);
    // Ending early is blocked while a shoot-off is pending, so the loser has to be picked first.
    m_endNow->setEnabled(!m_engine->isTiePending() && !complete);
    // The control bar and the "Final complete" label trade places on the same flag, so just one of
    // them is shown.
    m_controlBar->setVisible(!complete);
    m_finalComplete->setVisible(complete);
}

} // namespace tarvex::simulation

#include "moc_tx_finals_live_screen.cpp"
