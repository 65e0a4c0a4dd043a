/*
 * Connects, reconnects, clears and syncs the range's targets on behalf of the dashboard, and
 * reports the outcomes as notices. Most of the work runs in coroutines that suspend while a target
 * or a dialog answers, so they watch this object through a QPointer and test it before using
 * members again. Optional view callbacks supply the selections, the visibility and the way to show
 * a notice. Clearing passes through sendAndAwaitAck: an AckWaiter picks the reply out of the
 * router's acknowledgements, and the ackArrived signal wakes the waiting coroutine. Lane state
 * comes from the controller's LaneManager, and pointers into it are read before a wait, not after.
 */
#include "range/dashboard/target_actions.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/signal_wait.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lost_lane_hosts.h"
#include "shell/attempt_guard.h"
#include "target/connection/manual_entry_password.h"
#include "target/network_scan.h"

#include <QElapsedTimer>

#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace tarvex::range
{

namespace
{

constexpr const char* kTargetActionsTag = "Dashboard";

void actionsLog(const QString& text)
{
    debugLog(kTargetActionsTag, text);
}

// Receives the acknowledgements of one target while a command waits for its answer.
class AckWaiter
{
public:
    // Create the waiter before sending the command, or a quick answer could arrive with no one
    // listening.
    AckWaiter(
        ControllerService& controller, QString targetKey, std::string ackName, std::function<void()> answered)
        : m_controller(&controller)
        , m_key(std::move(targetKey))
        , m_name(std::move(ackName))
        , m_answered(std::move(answered))
    {
        // The watcher captures this, so the object must stay at its address until the destructor
        // removes the watcher.
        m_id = controller.router().addAckWatcher([this](const QString& key, const Json& object) {
            const auto ack = object.find("ACK");
            // Only the first reply with the right target key and name is kept; later ones are
            // ignored. The string test must come before get_ref, which throws when the value has
            // another type.
            if (m_reply || key != m_key || ack == object.end() || !ack->is_string()
                || ack->get_ref<const std::string&>() != m_name) {
                return;
            }
            // The reply is stored before the callback runs, so a coroutine woken by it finds the
            // answer in place.
            m_reply = object;
            m_answered();
        });
    }
    ~AckWaiter()
    {
        // The waiter lives in a coroutine frame and may outlast the controller; the QPointer is
        // null then and there is no router left to unregister from.
        if (m_controller) {
            m_controller->router().removeAckWatcher(m_id);
        }
    }
    // A copy would remove the same watcher id a second time, while the callback would still point
    // at the first object.
    AckWaiter(const AckWaiter&) = delete;
    AckWaiter& operator=(const AckWaiter&) = delete;

    const std::optional<Json>& reply() const { return m_reply; }

private:
    QPointer<ControllerService> m_controller;
    QString m_key;
    std::string m_name;
    std::function<void()> m_answered;
    int m_id = 0;
    std::optional<Json> m_reply;
};

} // namespace

QString blackBoxNotice(int lane, const target::ReconcileResult& result, int appMatch, int appSighting)
{
    // The order of the tests matters: a negative match count means the target gave no counts, so
    // nothing after this may quote them.
    if (result.espMatch < 0) {
        return QStringLiteral("Black Box: target not responding");
    }
    // Recovered shots are reported ahead of the sync state, so a lane that got shots back shows
    // their number even if it is now in sync.
    if (result.sent >= 1) {
        return QStringLiteral("Black Box: %1 shots recovered").arg(result.sent);
    }
    if (result.synced) {
        return QStringLiteral("Black Box: lane %1 in sync").arg(lane);
    }
    return QStringLiteral("Black Box: counts differ — target has %1/%2, app has %3/%4")
        .arg(result.espMatch)
        .arg(result.espSight)
        .arg(appMatch)
        .arg(appSighting);
}

// The plural follows the number printed just before the word: 1 and 0 give "Cleared 1 target",
// while 3 and 1 give "Cleared 3, failed 1 target".
QString clearSummary(int cleared, int failed)
{
    if (failed == 0) {
        return QStringLiteral("Cleared %1 target%2 — all shot data wiped")
            .arg(cleared)
            .arg(cleared == 1 ? QString() : QStringLiteral("s"));
    }
    return QStringLiteral("Cleared %1, failed %2 target%3")
        .arg(cleared)
        .arg(failed)
        .arg(failed == 1 ? QString() : QStringLiteral("s"));
}

// Maps lane number to result: above zero is shots recovered, below zero is a failed lane, and zero
// adds nothing. Lane 1 with 2, lane 3 with -1 and lane 4 with 0 give "Recovered 2 shots: 2 on Lane
// 1, 1 lane(s) failed".
QString firmwareSyncSummary(const QMap<int, int>& recovered)
{
    QStringList parts;
    int sum = 0;
    int failed = 0;
    for (auto it = recovered.cbegin(); it != recovered.cend(); ++it) {
        if (it.value() > 0) {
            sum += it.value();
            parts.append(QStringLiteral("%1 on Lane %2").arg(it.value()).arg(it.key()));
        } else if (it.value() < 0) {
            ++failed;
        }
    }
    // The failure count is tested too, so a run that recovered nothing but had a failed lane is
    // not announced as synced.
    if (parts.isEmpty() && failed == 0) {
        return QStringLiteral("All lanes synced — no missing shots");
    }
    if (failed > 0) {
        parts.append(QStringLiteral("%1 lane(s) failed").arg(failed));
    }
    return QStringLiteral("Recovered %1 shots: ").arg(sum) + parts.join(QStringLiteral(", "));
}

// The controller is used by reference and must outlive this object. The scan may be null: the
// methods that use it check first.
TargetActions::TargetActions(ControllerService& controller, target::NetworkScan* scan,
    target::ManualEntryPassword& manualEntry, TargetActionsTiming timing, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_scan(scan)
    , m_manualEntry(manualEntry)
    , m_timing(timing)
{
}

TargetActions::~TargetActions() = default;

bool TargetActions::shown() const
{
    // Without an isShown callback the view counts as shown.
    return !m_view.isShown || m_view.isShown();
}

void TargetActions::notify(const QString& text, NoticeTone tone, int durationMs) const
{
    // A notice raised while the view is hidden is dropped, not kept for later.
    if (m_view.notice && shown()) {
        m_view.notice(text, tone, durationMs);
    }
}

void TargetActions::setConnectInProgress(bool busy)
{
    // The signal goes out only on a real change, so setting the same value again causes no redraw.
    if (m_connectInProgress != busy) {
        m_connectInProgress = busy;
        Q_EMIT changed();
    }
}

bool TargetActions::isPracticeMode() const
{
    return !m_controller.competitionContext().active;
}

QSet<QString> TargetActions::selectedTargetIps() const
{
    return m_view.selectedTargetIps ? m_view.selectedTargetIps() : QSet<QString>();
}

QList<target::DiscoveredDevice> TargetActions::availableTargets() const
{
    QList<target::DiscoveredDevice> available;
    if (!m_scan) {
        return available;
    }
    QSet<QString> used;
    const LaneManager& lanes = m_controller.lanes();
    for (int number : lanes.laneNumbers()) {
        const LaneState* lane = lanes.lanePointer(number);
        // The connected flag is not tested, so a lane that lost its link still holds its address
        // and its target is not offered as free.
        if (lane != nullptr && lane->targetIp) {
            used.insert(*lane->targetIp);
        }
    }
    // A connected target on two links answers discovery on the other one too: that is the same target,
    // in use, not another one to put on a lane.
    for (const target::DiscoveredDevice& device : withoutConnectedLanesOtherLinks(m_scan->devices(), lanes)) {
        // A lane knows its target by address, or by address and port off the target port.
        if (!used.contains(device.ip) && !used.contains(device.key())) {
            available.append(device);
        }
    }
    return available;
}

bool TargetActions::anyConnected() const
{
    return m_controller.lanes().connectedLaneCount().value() > 0;
}

// Returns copies, which stay valid while a caller such as clearSavedShots waits between lanes.
QList<LaneState> TargetActions::targetLanes() const
{
    QList<LaneState> lanes;
    forEachTargetLane([&lanes](const LaneState& lane) { lanes.append(lane); });
    return lanes;
}

void TargetActions::forEachTargetLane(const std::function<void(const LaneState&)>& visit) const
{
    // An empty selection, or no callback to ask, means every connected lane with an address is
    // visited.
    const QSet<int> selected = m_view.selectedLanes ? m_view.selectedLanes() : QSet<int>();
    const LaneManager& manager = m_controller.lanes();
    for (int number : manager.laneNumbers()) {
        const LaneState* lane = manager.lanePointer(number);
        if (lane == nullptr || !lane->connected || !lane->targetIp || lane->targetIp->isEmpty()) {
            continue;
        }
        if (!selected.isEmpty() && !selected.contains(number)) {
            continue;
        }
        visit(*lane);
    }
}

QCoro::Task<> TargetActions::connectTarget(target::DiscoveredDevice device)
{
    QPointer<TargetActions> self(this);
    setConnectInProgress(true);
    // The text is shared with the callback, so the callback has valid storage to write to whatever
    // becomes of this object.
    auto message = std::make_shared<QString>();
    const int lane = TargetLinks::parseLaneNumber(device);
    const QString label = target::laneLabelForIp(device.ip);
    try {
        const bool connected = co_await m_controller.links().registerTargetSocket(
            device, std::nullopt, [message](const QString& text) { *message = text; });
        if (!self) {
            co_return;
        }
        if (shown()) {
            // A message from the link takes precedence over the returned flag, so its specific
            // reason is shown instead of the general notice.
            if (!message->isEmpty()) {
                if (m_view.showConnectionFailure) {
                    m_view.showConnectionFailure(*message);
                }
            } else if (connected) {
                notify(QStringLiteral("Connected Lane %1").arg(lane), NoticeTone::success, 4000);
            } else {
                notify(QStringLiteral("Failed to connect to %1").arg(label), NoticeTone::failure, 4000);
            }
        }
    } catch (const std::exception& e) {
        if (!self) {
            co_return;
        }
        actionsLog(QStringLiteral("Connect failed: ") + errorText(e));
        notify(QStringLiteral("Failed to connect to %1").arg(label), NoticeTone::failure, 4000);
    }
    if (shown()) {
        setConnectInProgress(false);
    }
}

QCoro::Task<> TargetActions::connectTargets(QList<target::DiscoveredDevice> devices)
{
    QPointer<TargetActions> self(this);
    if (devices.isEmpty()) {
        co_return;
    }
    // A selection narrows the list to the chosen addresses; with none, all the given devices are
    // connected. If none of the chosen ones is listed, nothing starts and the busy flag stays
    // untouched.
    if (const QSet<QString> selected = selectedTargetIps(); !selected.isEmpty()) {
        devices.removeIf(
            [&selected](const target::DiscoveredDevice& device) { return !selected.contains(device.ip); });
        if (devices.isEmpty()) {
            co_return;
        }
    }
    setConnectInProgress(true);
    auto message = std::make_shared<QString>();
    // All attempts write to the same text, so the last message wins and at most one failure is
    // shown for the batch.
    const auto store = [message](const QString& text) { *message = text; };
    // Started together; the waits below only collect them.
    std::vector<QCoro::Task<bool>> pending;
    pending.reserve(static_cast<std::size_t>(devices.size()));
    for (const target::DiscoveredDevice& device : std::as_const(devices)) {
        pending.push_back(m_controller.links().registerTargetSocket(device, std::nullopt, store));
    }
    int connected = 0;
    // The loop uses only locals and free functions, no members, so one test of self after it is
    // enough even if this object goes away during a wait.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const QString name = devices[static_cast<qsizetype>(i)].displayName();
        // Each wait has its own try, so one target that throws does not stop the results of the
        // others from being collected.
        try {
            const bool ok = co_await std::move(pending[i]);
            if (ok) {
                ++connected;
                actionsLog(QStringLiteral("Connected to ") + name);
            }
        } catch (const std::exception& e) {
            actionsLog(QStringLiteral("Failed to connect to %1: %2").arg(name, errorText(e)));
        }
    }
    if (!self) {
        co_return;
    }
    // The selection is cleared whatever the outcome, and listeners are told even when the view is
    // hidden.
    if (m_view.clearSelectedTargetIps) {
        m_view.clearSelectedTargetIps();
    }
    Q_EMIT changed();
    if (!shown()) {
        co_return;
    }
    setConnectInProgress(false);
    // Any failure message replaces the success count, so a batch with 3 connected and 1 message
    // shows just the message.
    if (!message->isEmpty()) {
        if (m_view.showConnectionFailure) {
            m_view.showConnectionFailure(*message);
        }
        co_return;
    }
    if (connected >= 1) {
        notify(QStringLiteral("Connected to %1 targets").arg(connected), NoticeTone::success, 2000);
    }
}

// The result tells the reconnect timer whether to go on: false once no lane is missing.
bool TargetActions::autoConnectStep()
{
    if (missingLanes().isEmpty()) {
        return false;
    }
    // The task is not awaited: a QCoro task starts at once and runs on after its handle is
    // dropped. This is why autoConnectTick guards itself with a QPointer.
    autoConnectTick();
    return true;
}

QList<int> TargetActions::missingLanes() const
{
    QList<int> missing;
    const LaneManager& lanes = m_controller.lanes();
    if (isPracticeMode()) {
        for (int number : lanes.laneNumbers()) {
            const LaneState* lane = lanes.lanePointer(number);
            // In practice mode only a configured lane with a shooter is worth waiting for; an
            // unused lane would otherwise keep the reconnect timer running.
            if (lane != nullptr && lane->isConfigured() && lane->shooter && !lane->connected) {
                missing.append(number);
            }
        }
        return missing;
    }
    for (const Assignment& assignment : m_controller.competitionContext().assignments) {
        // Lanes marked dns or dnf are not expected back, so they do not hold the timer open.
        if (assignment.status == competition::AssignmentStatus::dns
            || assignment.status == competition::AssignmentStatus::dnf) {
            continue;
        }
        const LaneState* lane = lanes.lanePointer(assignment.laneNumber);
        // A lane that the registry does not hold counts as missing as well. The contains test
        // keeps a lane with two assignments from being listed twice.
        if ((lane == nullptr || !lane->connected) && !missing.contains(assignment.laneNumber)) {
            missing.append(assignment.laneNumber);
        }
    }
    return missing;
}

QCoro::Task<> TargetActions::autoConnectTick()
{
    QPointer<TargetActions> self(this);
    const QList<int> missing = missingLanes();
    if (missing.isEmpty() || !m_scan) {
        co_return;
    }
    if (!m_scan->isScanning()) {
        m_scan->startScan();
    }
    // Iterates over a local list, since the scan can change its own devices while a connection is
    // awaited.
    const QList<target::DiscoveredDevice> devices = m_scan->devices();
    for (const target::DiscoveredDevice& device : devices) {
        const int lane = TargetLinks::parseLaneNumber(device);
        // Devices that give no lane number from 1 up, or belong to a lane that is not missing, are
        // passed over.
        if (lane < 1 || !missing.contains(lane)) {
            continue;
        }
        try {
            co_await m_controller.links().registerTargetSocket(device);
        } catch (const std::exception&) {
            // A lane that does not come back is tried again on the next tick.
        }
        // Placed after the catch so that it covers both a normal return and a failed attempt
        // before m_controller is used again.
        if (!self) {
            co_return;
        }
    }
}

QCoro::Task<bool> TargetActions::reconnectLane(int lane)
{
    QPointer<TargetActions> self(this);
    const LaneState* state = m_controller.lanes().lanePointer(lane);
    if (state == nullptr || !state->targetIp || state->targetIp->isEmpty()) {
        co_return false;
    }
    // Copied out of the lane state, which may change or go away during the wait; the key is needed
    // again for the log.
    const QString key = *state->targetIp;
    setConnectInProgress(true);
    bool back = false;
    try {
        back = co_await m_controller.links().reconnectTarget(key, lane, std::nullopt,
            [](const QString& error) { actionsLog(QStringLiteral("Reconnect error: ") + error); });
    } catch (const std::exception& e) {
        actionsLog(QStringLiteral("Reconnect failed: ") + errorText(e));
    }
    // If this object is gone, the caller still gets the result, but no notice or flag change is
    // attempted.
    if (!self) {
        co_return back;
    }
    if (back) {
        actionsLog(QStringLiteral("Reconnected lane %1").arg(lane));
        notify(QStringLiteral("Reconnected to Lane %1").arg(lane), NoticeTone::success, 4000);
    } else {
        actionsLog(
            QStringLiteral("Reconnect failed: lane %1 (%2) did not answer, lock or sync").arg(lane).arg(key));
        notify(QStringLiteral("Failed to reconnect Lane %1").arg(lane), NoticeTone::failure, 4000);
    }
    if (shown()) {
        setConnectInProgress(false);
    }
    co_return back;
}

// Failures are thrown: no target, a failed send, no answer in time, or a refusal. True means the
// target confirmed the command; false comes back only when this object was destroyed during the
// wait.
QCoro::Task<bool> TargetActions::sendAndAwaitAck(int lane, Json command, QString ackName)
{
    QPointer<TargetActions> self(this);
    const LaneState* state = m_controller.lanes().lanePointer(lane);
    if (state == nullptr || !state->targetIp) {
        throw std::runtime_error("lane has no target");
    }
    // Registered before the send, so an answer that arrives while sendToLane is still running is
    // caught and the loop below is skipped.
    AckWaiter waiter(m_controller, *state->targetIp, ackName.toStdString(), [this] { Q_EMIT ackArrived(); });
    if (!m_controller.links().sendToLane(lane, command)) {
        throw std::runtime_error("could not send " + command.dump());
    }
    QElapsedTimer waited;
    waited.start();
    // ackArrived is shared by every command waiting on this object, so waking up does not prove
    // that this reply came; the loop checks again.
    while (!waiter.reply()) {
        // The limit covers the whole wait, not each wake-up: with a limit of 3000 ms and a wake-up
        // for another command at 1000 ms, 2000 ms remain.
        const qint64 left = m_timing.clearAckTimeoutMs - waited.elapsed();
        if (left <= 0) {
            throw std::runtime_error((ackName + QStringLiteral(" not answered")).toStdString());
        }
        co_await SignalWait(left).on(this, &TargetActions::ackArrived);
        if (!self) {
            co_return false;
        }
    }
    const Json& reply = *waiter.reply();
    const auto ok = reply.find("OK");
    // Only a boolean true counts as success; a missing OK or one of another type is treated as a
    // refusal.
    if (ok == reply.end() || !ok->is_boolean() || !ok->get<bool>()) {
        throw std::runtime_error((ackName + QStringLiteral(" refused")).toStdString());
    }
    co_return true;
}

QCoro::Task<> TargetActions::clearSavedShots()
{
    QPointer<TargetActions> self(this);
    bool confirmed = false;
    // With no confirm callback the answer stays false, so nothing is wiped without a question
    // having been asked.
    if (m_view.confirmClear) {
        confirmed = co_await m_view.confirmClear();
    }
    if (!self || !confirmed || !shown()) {
        co_return;
    }
    // Read after the confirmation, so the command goes to the lanes connected and selected at that
    // moment, not when the dialog opened.
    const QList<LaneState> lanes = targetLanes();
    if (lanes.isEmpty()) {
        notify(QStringLiteral("No connected targets"), NoticeTone::plain, 4000);
        co_return;
    }
    // Locals: the commands and names must outlive the waits.
    const Json endCommand { { "COMP_END", 1 } };
    const Json clearCommand { { "COMP_CLEAR", 1 }, { "CLEAR_ALL", 1 } };
    const QString endName = QStringLiteral("COMP_END");
    const QString clearName = QStringLiteral("COMP_CLEAR");
    int cleared = 0;
    int failed = 0;
    for (const LaneState& lane : lanes) {
        const int number = static_cast<int>(lane.lane);
        try {
            // The end command must be acknowledged before the clear is sent. If it is not, the
            // exception skips the clear and the lane counts as failed.
            co_await sendAndAwaitAck(number, endCommand, endName);
            if (!self) {
                co_return;
            }
            co_await QCoro::sleepFor(std::chrono::milliseconds(m_timing.clearGapMs));
            if (!self) {
                co_return;
            }
            co_await sendAndAwaitAck(number, clearCommand, clearName);
            if (!self) {
                co_return;
            }
            ++cleared;
            actionsLog(QStringLiteral("Cleared firmware data on lane %1").arg(number));
        } catch (const std::exception& e) {
            // The exception may arrive after this object was destroyed, so the test is needed here
            // too. Otherwise the loop goes on, and one failed lane does not keep the next from
            // being cleared.
            if (!self) {
                co_return;
            }
            ++failed;
            actionsLog(QStringLiteral("Failed to clear lane %1: %2").arg(number).arg(errorText(e)));
        }
    }
    notify(clearSummary(cleared, failed), failed == 0 ? NoticeTone::success : NoticeTone::partial, 3000);
}

bool TargetActions::isBlackBoxArmed(int lane) const
{
    const target::TargetBlackBox* box
        = m_blackBox.blackBoxForLane ? m_blackBox.blackBoxForLane(lane) : nullptr;
    // A lane without a black box, or a missing lookup callback, reads as not armed.
    return box != nullptr && box->isActive();
}

QCoro::Task<> TargetActions::blackBoxSyncLane(int lane)
{
    QPointer<TargetActions> self(this);
    const LaneState* state = m_controller.lanes().lanePointer(lane);
    // Held through a QPointer, which turns a missing callback, a missing box and a destroyed one
    // into the same null test.
    QPointer<target::TargetBlackBox> box(
        m_blackBox.blackBoxForLane ? m_blackBox.blackBoxForLane(lane) : nullptr);
    if (state == nullptr || !box) {
        co_return;
    }
    // Counted once before the wait, so the notice quotes the same numbers the target was compared
    // with, even if shots arrive meanwhile.
    const int appMatch = static_cast<int>(state->matchShots.size());
    const int appSighting = static_cast<int>(state->sightingShots.size());
    const target::ReconcileResult result = co_await box->reconcileIfActive(appMatch, appSighting);
    if (!self) {
        co_return;
    }
    notify(blackBoxNotice(lane, result, appMatch, appSighting), NoticeTone::plain, 3000);
}

QCoro::Task<> TargetActions::syncAllLanes()
{
    QPointer<TargetActions> self(this);
    LaneSyncResult result;
    if (m_blackBox.manualSyncAllLanes) {
        result = co_await m_blackBox.manualSyncAllLanes();
        if (!self) {
            co_return;
        }
    }
    // A lane whose target did not answer is never reported in sync: red when no lane answered,
    // orange when some did or shots came back.
    const NoticeTone tone = result.allFailed() ? NoticeTone::failure
        : result.inSync()                      ? NoticeTone::success
                                               : NoticeTone::partial;
    notify(result.summaryText(), tone, 2000);
}

QCoro::Task<> TargetActions::syncShotsWithFirmware()
{
    QPointer<TargetActions> self(this);
    notify(QStringLiteral("Syncing shots with firmware..."), NoticeTone::plain, 1000);
    QMap<int, int> recovered;
    if (m_blackBox.manualSyncLanes) {
        recovered = co_await m_blackBox.manualSyncLanes();
        if (!self) {
            co_return;
        }
    }
    // A lane that failed is not in sync: the notice is never green then.
    const bool partial
        = std::any_of(recovered.cbegin(), recovered.cend(), [](int count) { return count != 0; });
    notify(firmwareSyncSummary(recovered), partial ? NoticeTone::partial : NoticeTone::success, 4000);
}

// The typed text is taken by value so that it lives in the coroutine frame during the comparison.
// No member is used after that wait, so there is no QPointer here.
QCoro::Task<TargetActions::ManualEntryAnswer> TargetActions::checkManualEntryPassword(QString typed)
{
    shell::AttemptGuard& guard = shell::attemptGuard();
    // Asked before the comparison, so a refused attempt learns nothing about the password and is
    // not recorded as another failure.
    if (const std::optional<QString> refusal = guard.check(shell::attemptKeys::manualEntryPassword)) {
        co_return ManualEntryAnswer { ManualEntryOutcome::refused, *refusal };
    }
    const bool match = co_await m_manualEntry.matches(typed);
    if (!match) {
        guard.recordFailure(shell::attemptKeys::manualEntryPassword);
        co_return ManualEntryAnswer { ManualEntryOutcome::incorrect, {} };
    }
    guard.recordSuccess(shell::attemptKeys::manualEntryPassword);
    co_return ManualEntryAnswer { ManualEntryOutcome::accepted, {} };
}

QCoro::Task<bool> TargetActions::manualEntryPasswordIsSet()
{
    // Hands on the task from isSet and is not a coroutine itself, so no code here runs after the
    // wait.
    return m_manualEntry.isSet();
}

void TargetActions::addManualTarget(const QString& address, const QString& name)
{
    // Without a scan there is no device list to add to, and the call does nothing.
    if (m_scan) {
        m_scan->addManualDevice(address, name);
    }
}

} // namespace tarvex::range

#include "moc_target_actions.cpp"
