/*
 * Carries out the target actions of the live screen. Most of them start from targetLanes(), which
 * narrows the lineup's real lanes to the selected and linked ones, and end in a notice when that
 * list is empty. Clearing and disconnecting first hand a question to the screen, and the lane
 * manager is changed only when the confirming button's action runs. Scans, tests and questions can
 * finish after this object is gone, so their later steps go through a QPointer to it. The changed
 * signal tells listeners to read the scanning flag and the lane links again.
 */
#include "modes/range_simulation/ui/sim_target_tools.h"

#include "modes/range_simulation/records/simulation_lineup.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/target_test_runner.h"
#include "range/dashboard/ui/target_action_dialogs.h"
#include "range/setup/ui/lane_hardware_dialogs.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/network_scan.h"

#include <QWidget>

namespace tarvex::simulation
{

namespace
{

const QColor kToolsOrange(0xFF, 0x8A, 0x00);
constexpr int kToolNoticeMs = 2000;

} // namespace

// The view is also the QObject parent, so the tools are deleted with it; m_view is a QPointer
// because the view can go while a task or dialog is still pending.
SimTargetTools::SimTargetTools(SimTargetToolsParts parts, QWidget* view)
    : QObject(view)
    , m_parts(std::move(parts))
    , m_view(view)
{
}

// The address is optional, so its presence is tested before it is read.
bool SimTargetTools::isLinkedTarget(const range::LaneState& state) const
{
    // A manual lane counts as connected but has no target to reach.
    return state.connected && state.targetIp && !state.targetIp->isEmpty()
        && *state.targetIp != QLatin1String(kManualLaneAddress);
}

// With real lanes 1, 2 and 5 and the selection {2, 9}, only lane 2 is looked up: 9 is not a real
// lane and 1 and 5 are not selected. The result keeps the order of realLanes and holds copies, so
// it does not follow later lane updates.
QList<range::LaneState> SimTargetTools::targetLanes() const
{
    QList<range::LaneState> lanes;
    if (m_parts.lanes == nullptr) {
        return lanes;
    }
    // A missing callback counts as an empty selection, which means all real lanes.
    const QSet<int> selection = m_parts.selection ? m_parts.selection() : QSet<int>();
    for (int lane : m_parts.realLanes) {
        if (!selection.isEmpty() && !selection.contains(lane)) {
            continue;
        }
        const range::LaneState* state = m_parts.lanes->lanePointer(lane);
        if (state != nullptr && isLinkedTarget(*state)) {
            lanes.append(*state);
        }
    }
    return lanes;
}

// Ignores the selection, unlike targetLanes(), so it can be true while the selected lanes have no
// target.
bool SimTargetTools::anyRealLaneConnected() const
{
    if (m_parts.lanes == nullptr) {
        return false;
    }
    for (int lane : m_parts.realLanes) {
        const range::LaneState* state = m_parts.lanes->lanePointer(lane);
        if (state != nullptr && isLinkedTarget(*state)) {
            return true;
        }
    }
    return false;
}

// A notice is dropped, not queued, when the view is gone or hidden or has no messenger.
void SimTargetTools::notice(const QString& text) const
{
    if (!m_view || !m_view->isVisible()) {
        return;
    }
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(m_view)) {
        messenger->showSnackBar(text, kToolsOrange, kToolNoticeMs);
    }
}

QCoro::Task<> SimTargetTools::scanTargets()
{
    // Held weakly across the wait, since the scan service may disappear before the result is read.
    QPointer<target::NetworkScan> scan = m_parts.scan;
    if (!scan) {
        notice(QStringLiteral("Network scan unavailable"));
        co_return;
    }
    QPointer<SimTargetTools> self(this);
    // Set before the signal, because the listeners read isScanning() while they handle it.
    m_scanning = true;
    Q_EMIT changed();
    // The coroutine suspends here and this object may be deleted meanwhile, so no member may be
    // touched before self is checked.
    const QList<target::DiscoveredDevice> found = co_await scan->startScan();
    if (!self) {
        co_return;
    }
    // An error counts as a failure only when nothing was found; an error after three devices still
    // reports 3 targets.
    if (scan && scan->lastError() && found.isEmpty()) {
        notice(QStringLiteral("Scan failed: ") + *scan->lastError());
    } else {
        notice(QStringLiteral("Scan complete — found %1 target(s)").arg(found.size()));
    }
    m_scanning = false;
    Q_EMIT changed();
}

// Collects the lane numbers, asks, and resets the lanes only from the "Clear" action.
void SimTargetTools::clearTargetShots()
{
    // The lanes as they are now: the answer acts on these.
    QList<int> lanes;
    for (const range::LaneState& state : targetLanes()) {
        lanes.append(static_cast<int>(state.lane));
    }
    if (lanes.isEmpty()) {
        notice(QStringLiteral("No connected targets"));
        return;
    }
    // Chooses the plural: 1 gives "1 target", 3 gives "3 targets".
    const qsizetype n = lanes.size();
    QPointer<SimTargetTools> self(this);
    SimToolQuestion question;
    question.name = QStringLiteral("simClearShotsDialog");
    question.title = QStringLiteral("Clear shots?");
    question.text
        = QStringLiteral("Clear all match + sighting shots on %1 target%2? Their scores reset to 0. Ghost "
                         "lanes are not affected.")
              .arg(n)
              .arg(n == 1 ? QString() : QStringLiteral("s"));
    question.buttons = { { QStringLiteral("Cancel"), [] {} },
        { QStringLiteral("Clear"), [self, lanes] {
             // The answer may come after the tools are gone, so self is tested before its members
             // are used.
             if (!self || self->m_parts.lanes == nullptr) {
                 return;
             }
             for (int lane : lanes) {
                 // Shots, series, totals and counters are reset in one change, so no lane is left
                 // with a score that its shot list does not support.
                 self->m_parts.lanes->updateLane(lane, [](const range::LaneState& state) {
                     range::LaneChanges changes;
                     changes.matchShots = range::ShotList();
                     changes.sightingShots = range::ShotList();
                     changes.series = range::SeriesList();
                     changes.currentSeriesIndex = 0;
                     changes.totalScore = 0.0;
                     changes.totalScoreInt = 0;
                     changes.matchShotCount = 0;
                     return state.with(changes);
                 });
             }
             // Called after the lanes are reset, with the same lane numbers that were cleared.
             if (self->m_parts.shotsCleared) {
                 self->m_parts.shotsCleared(lanes);
             }
             self->notice(QStringLiteral("Cleared shots on %1 target(s)").arg(lanes.size()));
         } } };
    // Without an ask callback the question is dropped and nothing is cleared.
    if (m_parts.ask) {
        m_parts.ask(std::move(question));
    }
}

void SimTargetTools::openMotorTool()
{
    const QList<range::LaneState> lanes = targetLanes();
    // A missing controller or view ends in the same notice as an empty lane list, and the pointers
    // are dereferenced only past this check.
    if (lanes.isEmpty() || !m_parts.controller || !m_view) {
        notice(QStringLiteral("No connected targets"));
        return;
    }
    range::openLaneMotorSettings(m_view, *m_parts.controller, lanes);
}

void SimTargetTools::openBrightnessTool()
{
    const QList<range::LaneState> lanes = targetLanes();
    if (lanes.isEmpty() || !m_parts.controller || !m_view) {
        notice(QStringLiteral("No connected targets"));
        return;
    }
    // The lanes are already filtered by the selection. It is passed on as well, with no selection
    // given as nullopt and not as an empty set.
    const QSet<int> selection = m_parts.selection ? m_parts.selection() : QSet<int>();
    range::openLaneBrightness(m_view, *m_parts.controller, lanes,
        selection.isEmpty() ? std::nullopt : std::optional<QSet<int>>(selection));
}

QCoro::Task<> SimTargetTools::testPaperTool()
{
    return runTest(false);
}

QCoro::Task<> SimTargetTools::testLedTool()
{
    return runTest(true);
}

// Shared by both tests; the flag only decides which of the runner's methods is awaited.
QCoro::Task<> SimTargetTools::runTest(bool led)
{
    const QList<range::LaneState> lanes = targetLanes();
    if (lanes.isEmpty() || !m_parts.controller) {
        notice(QStringLiteral("No connected targets to test"));
        co_return;
    }
    // The runner gets a fixed copy of the lanes, so changing the selection during a test does not
    // change its targets. It lives in the coroutine's frame and so lasts until the awaited test
    // ends.
    const range::TargetTestRunner runner(
        *m_parts.controller, [lanes] { return lanes; }, true);
    QPointer<SimTargetTools> self(this);
    range::TestRunnerView view;
    view.screen = m_view.data();
    // The runner's tone and duration are ignored, as notice() has one colour and one time for
    // everything.
    view.notice = [self](const QString& text, range::NoticeTone, int) {
        if (self) {
            self->notice(text);
        }
    };
    QPointer<QWidget> context = m_view;
    // With the view gone there is nowhere to ask, so the answer is a task that yields false.
    view.confirmLive = [context](range::LiveSessionPrompt prompt) -> QCoro::Task<bool> {
        if (!context) {
            return []() -> QCoro::Task<bool> { co_return false; }();
        }
        return range::showLiveSessionDialog(context, std::move(prompt));
    };
    if (led) {
        co_await runner.ledTest(std::move(view));
    } else {
        co_await runner.paperTest(std::move(view));
    }
}

// The callback is moved into the "Disconnect" action, so it does not run on "Cancel".
void SimTargetTools::confirmDisconnectLane(int lane, std::function<void()> afterDisconnect)
{
    if (m_parts.lanes == nullptr) {
        return;
    }
    const range::LaneState* state = m_parts.lanes->lanePointer(lane);
    // The same words stand for a lane the manager does not know and for a lane without a shooter.
    const QString shooter
        = state != nullptr && state->shooter ? state->shooter->name : QStringLiteral("no shooter");
    QPointer<SimTargetTools> self(this);
    SimToolQuestion question;
    question.name = QStringLiteral("simDisconnectDialog");
    question.title = QStringLiteral("Disconnect target?");
    question.text
        = QStringLiteral("Lane %1 (%2) will be disconnected from the simulation. Shots fired before now are "
                         "kept. You can resume later from the load screen.")
              .arg(lane)
              .arg(shooter);
    question.buttons = { { QStringLiteral("Cancel"), [] {} },
        { QStringLiteral("Disconnect"), [self, lane, afterDisconnect = std::move(afterDisconnect)] {
             if (!self || self->m_parts.lanes == nullptr) {
                 return;
             }
             // Starts from a full copy and changes two fields, which keeps shots and scores.
             // Either field alone would make isLinkedTarget() false.
             self->m_parts.lanes->updateLane(lane, [](const range::LaneState& current) {
                 range::LaneState next = current;
                 next.connected = false;
                 next.targetIp.reset();
                 return next;
             });
             // Runs after the lane is updated and before changed is emitted, so it already sees
             // the lane as disconnected.
             if (afterDisconnect) {
                 afterDisconnect();
             }
             Q_EMIT self->changed();
         } } };
    if (m_parts.ask) {
        m_parts.ask(std::move(question));
    }
}

} // namespace tarvex::simulation

#include "moc_sim_target_tools.cpp"
