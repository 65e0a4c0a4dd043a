/*
 * Raises the modal prompts of a running relay and carries out what was chosen in them. Expired
 * sighting leads to a countdown prompt that extends the clock or starts the match; match time
 * running out on the shooting lanes leads to a second prompt, which extends the clock or goes on
 * to the End Relay dialog. Ending or completing a relay replaces the dashboard by the results page
 * and then has the reports generated. The prompts are coroutines that can outlive this object
 * during a wait, so each takes a guarded pointer to itself first and tests it before touching a
 * member again. Flags on the presenter keep a prompt from opening twice.
 */
#include "range/dashboard/ui/relay_run_prompts.h"

#include "platform/debug_log.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lane_state.h"
#include "range/dashboard/range_dashboard_presenter.h"
#include "range/dashboard/relay_run_texts.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/end_relay_dialog.h"
#include "range/dashboard/ui/relay_complete_dialog.h"
#include "range/dashboard/ui/relay_dialog_style.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

// A button closes its overlay with one of these and the waiting coroutine compares the answer with
// the same constant. An empty answer means that no button was pressed.
const QString kExtend = QStringLiteral("extend");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");

QString autoStartText(int seconds)
{
    return QStringLiteral("Auto-starting match in %1s...").arg(seconds);
}

// The countdown is repeated on the button: 60 gives "Start Match (60)".
QString startMatchLabel(int seconds)
{
    return QStringLiteral("Start Match (%1)").arg(seconds);
}

// The icon label's object name is the title's with "Icon" added, so "timeUpTitle" also gives
// "timeUpTitleIcon". The stretch of 1 gives the title the rest of the row.
QHBoxLayout* promptTitleRow(
    const QString& text, const QString& name, const QColor& iconColour, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(
        relayLabel(QStringLiteral("◷"), name + QStringLiteral("Icon"), iconColour, 22, false, parent));
    row->addWidget(relayLabel(text, name, relayColours::text, 20, true, parent), 1);
    return row;
}

} // namespace

RelayRunPrompts::RelayRunPrompts(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_screen(m_parts.screen)
    , m_presenter(m_parts.presenter)
    , m_summaryHost(std::make_shared<QPointer<QWidget>>())
{
    // Only the interval is set here; checkRelayTimeUp starts and stops the timer.
    m_timeUpRecheck.setInterval(m_parts.timing.timeUpRecheckMs);
    connect(&m_timeUpRecheck, &QTimer::timeout, this, &RelayRunPrompts::checkRelayTimeUp);
    ControllerService* service = controller();
    // Without a controller there is no hook and no listener to put in, and the destructor skips
    // the removal by the same test.
    if (service == nullptr) {
        return;
    }
    QPointer<RelayRunPrompts> self(this);
    // The hook shares this holder rather than a copy of its content: replaceByRelayResults fills
    // it later, and the hook must still find the results page when this object is gone.
    std::shared_ptr<QPointer<QWidget>> host = m_summaryHost;
    std::shared_ptr<shell::SystemActions> actions = m_parts.actions;
    // The hook outlives this dashboard when it handed over to the relay results: the summary of
    // the relay it ended opens there.
    service->setRelayEndSummaryHook([self, host, actions](const RelayEndSummary& summary) {
        if (self) {
            self->showRelayCompleteSummary(summary);
        } else if (*host && shell::isOnNavigator(host->data())) {
            showRelayCompleteDialog(host->data(), summary, actions);
        }
    });
    m_relayCompletedListener = service->relayCompleted().addListener([self](const bool& completed) {
        if (self) {
            self->onRelayCompleted(completed);
        }
    });
    // A relay that completed while no dashboard was shown (its last shot came in during the resume
    // that opens this one) gets its screen and documents once this dashboard is on screen.
    if (service->relayCompleted().value()) {
        // The zero delay moves the call out of the constructor to the event loop, after the code
        // that is building the dashboard has returned.
        QTimer::singleShot(0, this, [self] {
            if (self) {
                self->onRelayCompleted(true);
            }
        });
    }
}

// The listener is removed here because the controller can go on living after the dashboard.
RelayRunPrompts::~RelayRunPrompts()
{
    m_timeUpRecheck.stop();
    // The summary hook stays: it holds only guarded pointers, and a dashboard opened since has put
    // in its own.
    if (ControllerService* service = controller()) {
        service->relayCompleted().removeListener(m_relayCompletedListener);
    }
}

ControllerService* RelayRunPrompts::controller() const
{
    return m_parts.controller.get();
}

// All four must hold: the screen and the presenter still exist, the presenter is not disposed, and
// the host says the dashboard is shown. An empty shown function counts as not shown.
bool RelayRunPrompts::shown() const
{
    return m_screen && m_presenter && !m_presenter->isDisposed() && m_parts.shown && m_parts.shown();
}

qint64 RelayRunPrompts::nowUs() const
{
    return m_parts.timing.clockUs ? m_parts.timing.clockUs() : nowMicros();
}

std::optional<int> RelayRunPrompts::autoStartCountdown() const
{
    return m_countdown ? std::optional<int>(*m_countdown) : std::nullopt;
}

// autoStartPromptActive goes up at the start of the prompt and down at its end, so a repeated
// expiry in between opens nothing.
void RelayRunPrompts::onSightingExpired(bool expired)
{
    if (!expired || !shown() || m_presenter->autoStartPromptActive) {
        return;
    }
    // The task is not awaited: it runs up to its first wait and goes on by itself from there.
    runSightingCompletePrompt();
}

// Waits for the answer and acts on it. Only the Extend button extends the clock; the Start button,
// the countdown reaching its end and an overlay closed without a value all start the match.
QCoro::Task<> RelayRunPrompts::runSightingCompletePrompt()
{
    QPointer<RelayRunPrompts> self(this);
    m_presenter->autoStartPromptActive = true;
    // One shared number serves the ticker, which lowers it, and autoStartCountdown, which reads it
    // through m_countdown. Shared ownership keeps it valid for the ticker even if this object goes
    // first.
    auto countdown = std::make_shared<int>(m_parts.timing.autoStartSeconds);
    m_countdown = countdown;
    const int tickMs = m_parts.timing.autoStartTickMs;
    shell::ModalOverlay* overlay = shell::openAppDialog(
        m_screen,
        [countdown, tickMs](shell::ModalOverlay* where) -> QWidget* {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("sightingCompleteDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 22, 24, 14);
            column->setSpacing(10);
            column->addLayout(promptTitleRow(QStringLiteral("Sighting Period Complete"),
                QStringLiteral("sightingCompleteTitle"), relayColours::orange, content));
            column->addWidget(
                relayLabel(QStringLiteral("Sighting time has elapsed. All lanes will switch to MATCH phase."),
                    QStringLiteral("sightingCompleteText"), relayColours::text, 14, false, content));
            QLabel* left = relayLabel(autoStartText(*countdown), QStringLiteral("sightingCompleteCountdown"),
                relayColours::orange, 14, true, content);
            column->addWidget(left);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            QPushButton* extend = relayButton(
                QStringLiteral("Extend 5 min"), QStringLiteral("sightingCompleteExtend"), {}, content);
            QPushButton* start = relayButton(startMatchLabel(*countdown),
                QStringLiteral("sightingCompleteStart"), relayColours::green, content);
            closeOverlayWith(extend, where, kExtend);
            closeOverlayWith(start, where, kStart);
            buttons->addWidget(extend);
            buttons->addWidget(start);
            column->addLayout(buttons);
            // The ticker belongs to the dialog: it goes with it, whatever closed it.
            auto* ticker = new QTimer(content);
            // A precise timer keeps the steps near tickMs; Qt's default coarse timer may be off by
            // some 5 percent.
            ticker->setTimerType(Qt::PreciseTimer);
            ticker->setInterval(tickMs);
            QPointer<shell::ModalOverlay> guard(where);
            QObject::connect(ticker, &QTimer::timeout, content, [countdown, ticker, left, start, guard] {
                // With a start of 60 and a step of 1000 ms the first tick shows 59. The 60th finds
                // 1, lowers it to 0 and closes, so the match starts after a full 60 seconds and
                // "0" is not displayed.
                const int was = *countdown;
                *countdown -= 1;
                if (was <= 1 || *countdown < 0) {
                    // Stopped before the close, so that no further tick comes while the overlay
                    // goes away.
                    ticker->stop();
                    if (guard) {
                        guard->close(kStart);
                    }
                    return;
                }
                left->setText(autoStartText(*countdown));
                start->setText(startMatchLabel(*countdown));
            });
            ticker->start();
            return content;
        },
        false);
    const QString answer = co_await overlayAnswer(overlay);
    // This object may have been destroyed during the wait; no member may be read before this test.
    if (!self) {
        co_return;
    }
    m_countdown.reset();
    if (ControllerService* service = controller()) {
        if (answer == kExtend) {
            debugPrint(QStringLiteral("[Dashboard] Sighting extended by 5 min"));
            service->relayClock().extendRelayClock();
        } else {
            debugPrint(QStringLiteral("[Dashboard] Sighting over: lanes switch to MATCH"));
            service->startMatchOnSightingLanes();
        }
        // autoStartPromptActive is still up while this value changes, so an onSightingExpired call
        // caused by the change cannot open a second prompt.
        service->relayClock().sightingExpired().set(false);
    }
    if (m_presenter) {
        m_presenter->autoStartPromptActive = false;
    }
}

// An empty list means no lane is done, so looking again is pointless and the recheck stops.
void RelayRunPrompts::onRelayLanesDone(const QList<int>& lanes)
{
    if (lanes.isEmpty()) {
        m_timeUpRecheck.stop();
        return;
    }
    checkRelayTimeUp();
}

// Goes over the relay's assignments and prompts when no shooting lane has time left. It is called
// when lanes are done and again by m_timeUpRecheck, which runs while at least one lane still has
// time.
void RelayRunPrompts::checkRelayTimeUp()
{
    ControllerService* service = controller();
    if (service == nullptr || !shown() || m_timeUpPrompted || m_presenter->relayEndPromptShown
        || !m_presenter->isCompetition() || !service->competitionContext().active) {
        // Any of these conditions ends the rechecking too; otherwise the timer would go on firing
        // for a prompt that cannot open.
        m_timeUpRecheck.stop();
        return;
    }
    const qint64 now = nowUs();
    int candidates = 0;
    for (const Assignment& assignment : service->competitionContext().assignments) {
        // Assignments marked dns or dnf do not hold the prompt back, and neither do lanes without
        // an active session or outside the match phase, which are passed over below.
        if (assignment.status == competition::AssignmentStatus::dns
            || assignment.status == competition::AssignmentStatus::dnf) {
            continue;
        }
        const LaneState* lane = service->lanes().lanePointer(assignment.laneNumber);
        if (lane == nullptr || !lane->isSessionActive || lane->phase != training::MatchPhase::match) {
            continue;
        }
        ++candidates;
        // One lane with time left is enough to wait. With three shooting lanes of which two are
        // up, the check ends here and runs again after the recheck interval.
        if (!lane->isTimeUp(now)) {
            // A lane's own clock may trail the relay clock by its phase change.
            if (!m_timeUpRecheck.isActive()) {
                m_timeUpRecheck.start();
            }
            return;
        }
    }
    m_timeUpRecheck.stop();
    // No lane is shooting in the match phase, so there is nobody whose time could be up.
    if (candidates == 0) {
        return;
    }
    // This flag is not lowered again, so extending the clock does not bring the prompt back on
    // this dashboard. relayEndPromptShown, in contrast, comes down when the prompt closes.
    m_timeUpPrompted = true;
    m_presenter->relayEndPromptShown = true;
    promptRelayTimeUp();
}

// Shows who is done and who is still shooting, then extends the clock or goes on to the End Relay
// dialog. An overlay closed without a value does neither, unlike the sighting prompt.
QCoro::Task<> RelayRunPrompts::promptRelayTimeUp()
{
    QPointer<RelayRunPrompts> self(this);
    ControllerService* service = controller();
    if (service == nullptr || !shown()) {
        // checkRelayTimeUp has already raised the flag, so it must come down on this early way out
        // as well.
        if (m_presenter) {
            m_presenter->relayEndPromptShown = false;
        }
        co_return;
    }
    m_presenter->relayEndPromptShown = true;
    const CompetitionContext& context = service->competitionContext();
    const std::optional<training::MatchMode> mode
        = context.event ? std::optional<training::MatchMode>(context.event->matchType) : std::nullopt;
    // Worked out once, before the dialog opens; the text does not follow shots that come in while
    // it is open. The local lives in the coroutine's frame through the wait, so the builder may
    // take it by reference.
    const RelayTimeUpPrompt prompt
        = relayTimeUpPrompt(liveAssignments(context, service->lanes()), relayExpectedShots(mode));
    shell::ModalOverlay* overlay = shell::openAppDialog(
        m_screen,
        [&prompt](shell::ModalOverlay* where) -> QWidget* {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("matchTimeExpiredDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 22, 24, 14);
            column->setSpacing(10);
            column->addLayout(
                promptTitleRow(prompt.title, QStringLiteral("timeUpTitle"), relayColours::red, content));
            // value(0) gives an empty text when there are no lines, where at(0) would be out of
            // range.
            column->addWidget(relayLabel(prompt.lines.value(0), QStringLiteral("timeUpCompleted"),
                relayColours::text, 14, false, content));
            if (prompt.lines.size() > 1) {
                column->addWidget(relayLabel(prompt.lines.at(1), QStringLiteral("timeUpStillShooting"),
                    relayColours::orange, 14, false, content));
            }
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            QPushButton* extend
                = relayButton(prompt.extendLabel, QStringLiteral("timeUpExtend"), {}, content);
            QPushButton* end
                = relayButton(prompt.endLabel, QStringLiteral("timeUpEnd"), relayColours::red, content);
            closeOverlayWith(extend, where, kExtend);
            closeOverlayWith(end, where, kEnd);
            buttons->addWidget(extend);
            buttons->addWidget(end);
            column->addLayout(buttons);
            return content;
        },
        false);
    const QString chosen = co_await overlayAnswer(overlay);
    if (!self) {
        co_return;
    }
    if (m_presenter) {
        // Lowered before the choice is carried out, so the flag is already down while the End
        // Relay dialog is open.
        m_presenter->relayEndPromptShown = false;
    }
    if (chosen == kExtend) {
        // The controller is asked for again after the wait instead of using the earlier pointer.
        if (ControllerService* still = controller()) {
            still->relayClock().extendRelayClock();
        }
    } else if (chosen == kEnd && shown()) {
        co_await runEndRelayDialog();
    }
}

// Lets the officer settle each lane's status, applies the statuses through the session and then
// hands over to the results page. A dismissed dialog, a missing session or a dashboard gone in the
// meantime ends it early.
QCoro::Task<> RelayRunPrompts::runEndRelayDialog()
{
    QPointer<RelayRunPrompts> self(this);
    ControllerService* service = controller();
    if (service == nullptr || !shown()) {
        co_return;
    }
    QList<EndRelayRow> rows = endRelayRows(service->competitionContext(), service->lanes());
    QWidget* where = m_screen.data();
    const std::optional<EndRelayChoice> choice = co_await showEndRelayDialog(where, rows);
    if (!self || !choice) {
        co_return;
    }
    // The local copy of the shared pointer keeps the session alive during the wait below, even if
    // this object and its m_parts go.
    std::shared_ptr<CompSession> session = m_parts.compSession;
    if (!session) {
        debugPrint(QStringLiteral("[Dashboard] End relay: no competition session"));
        co_return;
    }
    QHash<int, QString> statuses = choice->statuses;
    QHash<int, QString> overrides = choice->overrides;
    QString reason = choice->reason;
    debugPrint(QStringLiteral("[Dashboard] Ending relay: ") + reason);
    co_await session->applyRelayEndStatuses(statuses, overrides, reason);
    if (!self || !shown()) {
        co_return;
    }
    // The results page first, so that the summary opens over it; the reports are not awaited.
    ControllerService* still = controller();
    // The controller pointer is fetched before this call, because the replace takes the dashboard
    // away and no member may be read afterwards.
    replaceByRelayResults();
    still->generateRelayEndReports();
}

void RelayRunPrompts::printRelayReports()
{
    if (ControllerService* service = controller()) {
        service->generateRelayEndReports();
    }
}

// Opens over the dashboard while that is shown, else over the results page that took its place,
// else not at all. The summary is taken by value because the coroutine can outlast the caller's
// argument.
QCoro::Task<> RelayRunPrompts::showRelayCompleteSummary(RelayEndSummary summary)
{
    QWidget* where = nullptr;
    if (shown()) {
        where = m_screen;
    } else if (*m_summaryHost && shell::isOnNavigator(m_summaryHost->data())) {
        where = m_summaryHost->data();
    }
    if (where == nullptr) {
        co_return;
    }
    std::shared_ptr<shell::SystemActions> actions = m_parts.actions;
    co_await showRelayCompleteDialog(where, std::move(summary), actions);
}

// takeUnshownRelayCompletion is asked last, so a completion is not taken while the dashboard is
// not shown and stays for a later call.
void RelayRunPrompts::onRelayCompleted(bool completed)
{
    ControllerService* service = controller();
    if (!completed || service == nullptr || !shown() || !service->takeUnshownRelayCompletion()) {
        return;
    }
    replaceByRelayResults();
    service->generateRelayEndReports();
}

// Builds the results page and puts it in the dashboard's place. The page is noted in m_summaryHost
// before the replace, so that a summary arriving later finds where to open. Without a controller
// or a navigator nothing changes.
void RelayRunPrompts::replaceByRelayResults()
{
    ControllerService* service = controller();
    shell::Navigator* nav = m_screen ? shell::Navigator::of(m_screen) : nullptr;
    if (service == nullptr || nav == nullptr) {
        return;
    }
    const CompetitionContext& context = service->competitionContext();
    // A context without a competition or relay gives the page default-made ones.
    QWidget* page
        = buildRelayResultsScreen(m_parts.pages, context.competition.value_or(competition::Competition {}),
            context.relay.value_or(competition::Relay {}));
    *m_summaryHost = page;
    // The dashboard goes with the replace: nothing of it is touched from here on.
    nav->replace(page);
}

} // namespace tarvex::range

#include "moc_relay_run_prompts.cpp"
