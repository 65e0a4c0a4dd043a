#include "range/dashboard/target_test_runner.h"

#include "platform/signal_wait.h"
#include "range/controller/controller_service.h"

#include <QStringList>

#include <chrono>

namespace tarvex::range
{

LiveSessionPrompt liveSessionPrompt(const QString& actionName, const QList<int>& liveLanes)
{
    QStringList names;
    for (int lane : liveLanes) {
        names.append(QStringLiteral("L%1").arg(lane));
    }
    LiveSessionPrompt prompt;
    prompt.title = actionName + QStringLiteral(" during a live session?");
    prompt.text = names.join(QStringLiteral(", "))
        + (liveLanes.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are"))
        + QStringLiteral(" mid-string. Run ") + actionName + QStringLiteral(" anyway?");
    prompt.runLabel = QStringLiteral("RUN ") + actionName.toUpper();
    return prompt;
}

ControllerService* TargetTestRunner::controller() const
{
    return m_controller.data();
}

TargetTestRunner::TargetTestRunner(ControllerService& controller, std::function<QList<LaneState>()> targets,
    bool confirmWhenLive, TargetTestTiming timing)
    : m_controller(&controller)
    , m_targets(std::move(targets))
    , m_confirmWhenLive(confirmWhenLive)
    , m_timing(timing)
{
}

QCoro::Task<> TargetTestRunner::paperTest(TestRunnerView view) const
{
    return run(*this, std::move(view), false);
}

QCoro::Task<> TargetTestRunner::ledTest(TestRunnerView view) const
{
    return run(*this, std::move(view), true);
}

QCoro::Task<> TargetTestRunner::run(TargetTestRunner runner, TestRunnerView view, bool led)
{
    const QList<LaneState> lanes = runner.targets();
    if (lanes.isEmpty() || !view.screen || !runner.m_controller) {
        co_return;
    }
    const QString action = led ? QStringLiteral("LED test") : QStringLiteral("paper test");
    QList<int> live;
    for (const LaneState& lane : lanes) {
        if (lane.isSessionActive) {
            live.append(static_cast<int>(lane.lane));
        }
    }
    if (runner.m_confirmWhenLive && !live.isEmpty()) {
        const bool go = view.confirmLive ? co_await view.confirmLive(liveSessionPrompt(action, live)) : false;
        if (!go || !view.screen || !runner.m_controller) {
            co_return;
        }
    }
    const Json test { { "TEST", led ? 14 : 6 } };
    for (const LaneState& lane : lanes) {
        runner.m_controller->links().sendToLane(static_cast<int>(lane.lane), test);
    }
    if (view.screen && view.notice) {
        view.notice(QStringLiteral("%1 test sent to %2 targets")
                        .arg(led ? QStringLiteral("LED") : QStringLiteral("Paper"))
                        .arg(lanes.size()),
            NoticeTone::partial, 2000);
    }
    if (!led) {
        co_return;
    }
    // The controller's end ends the wait: the restore is for its links, and the frame finishes.
    if (co_await SignalWait(runner.m_timing.ledRestoreDelayMs)
                .on(runner.m_controller.data(), &QObject::destroyed)
            != SignalWait::End::timeUp
        || !runner.m_controller) {
        co_return;
    }
    const Json restore { { "LED_BRIGHT", 75 } };
    for (const LaneState& lane : lanes) {
        runner.m_controller->links().sendToLane(static_cast<int>(lane.lane), restore);
    }
}

} // namespace tarvex::range
