#include "modes/range_simulation/ui/championship_sim_live_screen.h"

#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/academy_persistence_service.h"
#include "modes/range_simulation/sighters_countdown.h"
#include "modes/range_simulation/simulation_clock.h"
#include "modes/range_simulation/ui/sim_field_list.h"
#include "modes/range_simulation/ui/sim_live_players_strip.h"
#include "modes/range_simulation/ui/sim_top_ghosts_strip.h"
#include "modes/range_simulation/ui/simulation_tick_slot.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/scoreboard.h"
#include "range/registry/range_registry.h"
#include "range/setup/ui/lane_hardware_dialogs.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "modes/range_simulation/ui/simulation_page.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

#include <QBoxLayout>

#include <algorithm>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QRegularExpression>
#include <QTimer>

namespace tarvex::simulation
{

namespace
{

const QColor kSimOrange(0xFF, 0x8A, 0x00);

QPushButton* actionButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

void setScoreboardCaption(const std::optional<QString>& caption)
{
    if (range::ControllerDisplayLink* link = range::runningDisplayLink()) {
        if (range::Scoreboard* board = link->scoreboard()) {
            board->setScoreboardTitle(caption);
        }
    }
}

} // namespace

ChampionshipSimLiveScreen::ChampionshipSimLiveScreen(
    SimulationLineup lineup, std::optional<SimResumeContext> resume, QWidget* parent)
    : QWidget(parent)
    , m_lineup(std::move(lineup))
    , m_ticks(simulationTickSlot())
    , m_controller(range::runningControllerService())
{
    styleSimulationPage(this, QStringLiteral("championshipSimLive"));
    if (m_controller) {
        m_lanes = &m_controller->lanes();
    } else {
        m_ownLanes = std::make_unique<range::LaneManager>();
        m_lanes = m_ownLanes.get();
    }

    auto* outer = new QVBoxLayout(this);
    auto* titleBar = new QHBoxLayout;
    QPushButton* back = simulationBackButton(this, QStringLiteral("simLiveBack"), [this] { requestExit(); });
    auto* title = new QLabel(eventTitle(m_lineup.event), this);
    title->setObjectName(QStringLiteral("simLiveTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: white;"));
    m_clockText = new QLabel(this);
    m_clockText->setObjectName(QStringLiteral("simLiveClock"));
    titleBar->addWidget(back);
    titleBar->addWidget(title, 1);
    titleBar->addWidget(m_clockText);
    outer->addLayout(titleBar);

    auto* banner = new QHBoxLayout;
    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("simSightersBanner"));
    m_banner->setWordWrap(true);
    m_startSighters = actionButton(QStringLiteral("simStartSighters"), QStringLiteral("Start sighters"), this);
    m_skip = actionButton(QStringLiteral("simSkipToMatch"), QStringLiteral("Skip → match"), this);
    connect(m_startSighters, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::startSighters);
    connect(m_skip, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::beginMatchAfterSighters);
    banner->addWidget(m_banner, 1);
    banner->addWidget(m_startSighters);
    banner->addWidget(m_skip);
    outer->addLayout(banner);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_grid = new QWidget(scroll);
    m_grid->setObjectName(QStringLiteral("simLaneGrid"));
    m_gridLayout = new QGridLayout(m_grid);
    scroll->setWidget(m_grid);
    auto* middle = new QHBoxLayout;
    middle->addWidget(scroll, 3);
    auto* fieldScroll = new QScrollArea(this);
    fieldScroll->setWidgetResizable(true);
    fieldScroll->setFrameShape(QFrame::NoFrame);
    m_fieldList = new SimFieldList(fieldScroll);
    fieldScroll->setWidget(m_fieldList);
    middle->addWidget(fieldScroll, 2);
    outer->addLayout(middle, 1);
    m_livePlayers = new SimLivePlayersStrip(m_lineup, this);
    m_livePlayers->setVisible(m_livePlayers->playerCount() > 0);
    outer->addWidget(m_livePlayers);
    m_topGhosts = new SimTopGhostsStrip(this);
    outer->addWidget(m_topGhosts);

    auto* statusBar = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("simStatusBar"));
    m_pause = actionButton(QStringLiteral("simPauseResume"), QStringLiteral("Pause"), this);
    m_end = actionButton(QStringLiteral("simEndMatch"), QStringLiteral("End Match"), this);
    connect(m_pause, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::togglePause);
    connect(m_end, &QPushButton::clicked, this, &ChampionshipSimLiveScreen::confirmEndMatch);
    if (m_controller) {
        auto* motor = actionButton(QStringLiteral("simMotorButton"), QStringLiteral("Motor"), this);
        auto* brightness = actionButton(QStringLiteral("simBrightnessButton"), QStringLiteral("Brightness"), this);
        connect(motor, &QPushButton::clicked, this, [this] {
            range::openLaneMotorSettings(this, *m_controller, targetLanes());
        });
        connect(brightness, &QPushButton::clicked, this, [this] {
            range::openLaneBrightness(this, *m_controller, targetLanes());
        });
        statusBar->addWidget(motor);
        statusBar->addWidget(brightness);
    }
    statusBar->addWidget(m_status, 1);
    statusBar->addWidget(m_pause);
    statusBar->addWidget(m_end);
    outer->addLayout(statusBar);

    // The start order: caption, lanes, clock and countdown, then the sessions' service.
    if (m_controller) {
        setScoreboardCaption(captionFor(m_lineup.event));
    }
    m_bridge = std::make_unique<AcademyLaneBridge>(*m_lanes, m_lineup, m_controller.get(), *m_ticks);
    m_bridge->registerGhostLanes();
    m_bridge->connectRealLane();
    m_clock = std::make_unique<SimulationClock>(m_lineup.event, *m_bridge->replayer(), *m_ticks);
    m_countdown = std::make_unique<SightersCountdown>(*m_ticks, [this] { beginMatchAfterSighters(); });
    connect(m_clock.get(), &SimulationClock::changed, this, [this] {
        endCheck();
        scheduleRedraw();
    });
    connect(m_countdown.get(), &SightersCountdown::changed, this, [this] {
        endCheck();
        scheduleRedraw();
    });
    connect(m_lanes, &range::LaneManager::changed, this, &ChampionshipSimLiveScreen::scheduleRedraw);
    auto database = shell::lookupIfRegistered<storage::DatabaseHelper>(shell::ServiceLocator::instance());
    auto sessions = shell::lookupIfRegistered<training::SessionRepository>(shell::ServiceLocator::instance());
    if (database && sessions) {
        m_persistence = std::make_unique<AcademyPersistenceService>(
            m_lineup, std::move(resume), *m_clock, *database, *sessions, *m_ticks);
    }
    m_redrawTimer = m_ticks->makeTimer(1000, [this] { scheduleRedraw(); });
    m_redrawTimer->start();

    int row = 0;
    const auto addCard = [&](int lane, const QString& name, bool ghost) {
        auto* card = new QLabel(m_grid);
        card->setObjectName(QStringLiteral("simLane_%1").arg(lane));
        card->setProperty("laneName", name);
        card->setStyleSheet(QStringLiteral("QLabel { background: #161b22; border-radius: 8px; padding: 6px; color: white; }"));
        m_gridLayout->addWidget(card, row / 4, (row % 4) * 2);
        if (ghost) {
            auto* badge = new QLabel(QStringLiteral("GHOST"), m_grid);
            badge->setObjectName(QStringLiteral("simGhostBadge_%1").arg(lane));
            badge->setStyleSheet(QStringLiteral("color: #a78bfa; font-weight: bold;"));
            m_gridLayout->addWidget(badge, row / 4, (row % 4) * 2 + 1);
        }
        ++row;
    };
    for (const RealLaneAssignment& assignment : m_lineup.lanes) {
        if (assignment.player) {
            addCard(assignment.lane, assignment.player->name, false);
        }
    }
    const QList<int>& ghosts = m_bridge->ghostLanes();
    for (qsizetype i = 0; i < ghosts.size(); ++i) {
        addCard(ghosts[i], m_lineup.field[i].name, true);
    }
    redraw();
}

ChampionshipSimLiveScreen::~ChampionshipSimLiveScreen()
{
    closeRun();
}

void ChampionshipSimLiveScreen::closeRun()
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    disconnect(m_lanes, nullptr, this, nullptr);
    m_clock->disconnect(this);
    m_countdown->disconnect(this);
    m_redrawTimer->stop();
    m_countdown->stop();
    if (m_persistence) {
        m_persistence->dispose();
    }
    m_clock->dispose();
    m_bridge->teardown();
    if (m_controller) {
        setScoreboardCaption(std::nullopt);
    }
}

QString ChampionshipSimLiveScreen::captionFor(const AcademyCatalogEvent& event)
{
    QStringList parts;
    if (!event.competitionName.isEmpty()) {
        parts.append(event.competitionName);
    }
    if (!event.city.isEmpty()) {
        parts.append(event.city + QStringLiteral(", ") + event.country);
    }
    if (!event.date.isEmpty()) {
        parts.append(event.date);
    }
    parts.append(event.eventName);
    return parts.join(QStringLiteral(" · "));
}

QString ChampionshipSimLiveScreen::formatMinSec(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void ChampionshipSimLiveScreen::startSighters()
{
    if (m_countdown->isRunning() || m_countdown->isFinished() || m_clock->phase() != AcademyPhase::sighters) {
        return;
    }
    m_countdown->start();
    m_bridge->setRealLanesPhase(training::MatchPhase::sighting);
    scheduleRedraw();
}

void ChampionshipSimLiveScreen::beginMatchAfterSighters()
{
    if (m_clock->phase() != AcademyPhase::sighters) {
        return;
    }
    if (m_countdown->isRunning()) {
        m_countdown->stop();
    }
    m_clock->skipSighters();
    m_bridge->setRealLanesPhase(training::MatchPhase::match);
    m_clock->startMatch();
    m_bridge->startGhostReplay();
    if (m_persistence) {
        QPointer<ChampionshipSimLiveScreen> self(this);
        [](QPointer<ChampionshipSimLiveScreen> self, AcademyPersistenceService* persistence) -> QCoro::Task<> {
            co_await persistence->startPersistence();
            if (self) {
                self->scheduleRedraw();
            }
        }(self, m_persistence.get());
    }
    scheduleRedraw();
}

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

void ChampionshipSimLiveScreen::confirmEndMatch()
{
    const int firing = m_bridge->ghostsOnSeries();
    showQuestion(QStringLiteral("simEndMatchDialog"), QStringLiteral("End match now?"),
        QStringLiteral("The Olympic field is still firing — %1 %2 on series.\n\nEnd the match now and freeze the "
                       "leaderboard? Final ranks will lock at current scores.")
            .arg(firing)
            .arg(firing == 1 ? QStringLiteral("ghost") : QStringLiteral("ghosts")),
        { { QStringLiteral("Cancel"), [] {} },
            { QStringLiteral("End Match"), [this] {
                 m_clock->abandon();
                 m_bridge->stopReplay();
             } } });
}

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
                                m_persistence->snapshotSimState(QStringLiteral("paused"));
                            }
                            m_bridge->pauseReplay();
                            leave();
                        } });
    }
    buttons.append({ QStringLiteral("Discard run"), [this] {
                        // Handled first: the end check writes nothing twice and offers nothing.
                        m_endHandled = true;
                        m_clock->abandon();
                        m_bridge->stopReplay();
                        if (m_persistence) {
                            m_persistence->finishPersistence(QStringLiteral("abandoned"));
                        }
                        leave();
                    } });
    showQuestion(QStringLiteral("simExitDialog"), sighters ? QStringLiteral("Exit sighters?") : QStringLiteral("Exit live match?"),
        sighters ? QStringLiteral("Nothing has been recorded yet — exiting here discards the lineup. You can scan again "
                                  "from the lineup screen.")
                 : QStringLiteral("Match in progress (%1 elapsed). Save your spot so you can resume later, or discard "
                                  "everything.")
                       .arg(formatMinSec(m_clock->elapsedMs())),
        buttons);
}

void ChampionshipSimLiveScreen::showQuestion(const QString& name, const QString& title, const QString& text,
    QList<QPair<QString, std::function<void()>>> buttons)
{
    closeQuestion();
    m_question = new QFrame(this);
    m_question->setObjectName(name);
    m_question->setStyleSheet(QStringLiteral("QFrame { background: #1f2630; border: 1px solid #30363d; border-radius: 12px; }"));
    auto* layout = new QVBoxLayout(m_question);
    auto* heading = new QLabel(title, m_question);
    heading->setObjectName(name + QStringLiteral("Title"));
    auto* body = new QLabel(text, m_question);
    body->setObjectName(name + QStringLiteral("Text"));
    body->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(body);
    auto* row = new QHBoxLayout;
    for (auto& [label, action] : buttons) {
        auto* button = new QPushButton(label, m_question);
        button->setObjectName(name + QStringLiteral("_") + QString(label).remove(QLatin1Char(' ')));
        connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
            closeQuestion();
            action();
        });
        row->addWidget(button);
    }
    layout->addLayout(row);
    m_question->setGeometry(width() / 6, height() / 3, width() * 2 / 3, std::max(180, height() / 3));
    m_question->show();
    m_question->raise();
}

void ChampionshipSimLiveScreen::closeQuestion()
{
    if (m_question != nullptr) {
        m_question->hide();
        m_question->deleteLater();
        m_question = nullptr;
    }
}

void ChampionshipSimLiveScreen::leave()
{
    closeQuestion();
    closeRun();
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->pop();
    }
}

void ChampionshipSimLiveScreen::endCheck()
{
    if (m_closing || m_endHandled || !m_clock->matchEnded()) {
        return;
    }
    m_endHandled = true;
    const QString status = m_clock->reachedNaturalEnd() ? QStringLiteral("completed") : QStringLiteral("abandoned");
    if (m_persistence) {
        m_persistence->finishPersistence(status);
    }
    QPointer<ChampionshipSimLiveScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) {
            return;
        }
        if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(self)) {
            messenger->showSnackBar(
                QStringLiteral("Match frozen. Export later from Past Matches → Review."), kSimOrange, 4000);
        }
    });
}

QList<range::LaneState> ChampionshipSimLiveScreen::targetLanes() const
{
    QList<range::LaneState> connected;
    for (int lane : m_bridge->realLanes()) {
        const range::LaneState* state = m_lanes->lanePointer(lane);
        if (state != nullptr && state->connected && state->targetIp
            && *state->targetIp != QLatin1String(kManualLaneAddress)) {
            connected.append(*state);
        }
    }
    return connected;
}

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

void ChampionshipSimLiveScreen::redraw()
{
    m_redrawPending = false;
    ++m_redraws;
    const bool sighters = m_clock->phase() == AcademyPhase::sighters;
    const bool ended = m_clock->matchEnded();
    m_banner->setVisible(sighters);
    m_startSighters->setVisible(sighters && !m_countdown->isRunning());
    m_skip->setVisible(sighters && m_countdown->isRunning());
    if (sighters) {
        m_banner->setText(m_countdown->isRunning()
                ? QStringLiteral("SIGHTERS PHASE — Real players can fire sighting shots — ghosts are paused. %1 remaining.")
                      .arg(formatMinSec(m_countdown->remainingMs()))
                : QStringLiteral("SIGHTERS PHASE — Press Start to begin the 15-minute sighters window. Ghosts wait until "
                                 "sighters end."));
    }
    m_pause->setVisible(!sighters && !ended);
    m_pause->setText(m_clock->isPaused() ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    m_end->setVisible(m_clock->isRunning() && !ended);
    m_clockText->setText(sighters ? formatMinSec(m_countdown->remainingMs()) : formatMinSec(m_clock->elapsedMs()));
    const QString state = ended ? QStringLiteral("Ended")
        : sighters               ? (m_countdown->isRunning() ? QStringLiteral("Sighters") : QStringLiteral("Ready"))
        : m_clock->isPaused()    ? QStringLiteral("Paused")
                                 : QStringLiteral("Live");
    m_status->setText(QStringLiteral("%1 · %2 · %3 ghosts on series · \u2212%4")
                          .arg(state, formatMinSec(m_clock->elapsedMs()))
                          .arg(m_bridge->ghostsOnSeries())
                          .arg(formatMinSec(m_clock->remainingMs())));
    const QList<FieldStandingRow> rows
        = fieldStandingRows(*m_lanes, m_lineup, AcademyLaneBridge::firstGhostLane(m_lineup));
    const bool decimal = m_lineup.event.decimalScoring;
    m_fieldList->showRows(rows, decimal);
    m_topGhosts->setVisible(std::any_of(rows.begin(), rows.end(), [](const auto& row) { return !row.real; }));
    m_topGhosts->showRows(rows, decimal, m_lineup.event.shotsTotal);
    for (QLabel* card : m_grid->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^simLane_\\d+$")))) {
        const int lane = card->objectName().mid(8).toInt();
        const range::LaneState* state = m_lanes->lanePointer(lane);
        const QString name = card->property("laneName").toString();
        if (state == nullptr) {
            card->setText(QStringLiteral("L%1  %2").arg(lane).arg(name));
            continue;
        }
        const QString total = state->useDecimal ? QString::number(state->totalScore, 'f', 1)
                                                : QString::number(state->totalScoreInt);
        card->setText(QStringLiteral("L%1  %2  %3 (%4)").arg(lane).arg(name, total).arg(state->matchShotCount));
    }
}

} // namespace tarvex::simulation
