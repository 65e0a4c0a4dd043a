/*
 * Asks for the maintenance password, lets the user set up a run of simulated shots in a bottom
 * sheet, then feeds those shots one after another into the screen's shot intake. Control passes
 * from openDevToolPassword to openVirtualShotInjector to fireSimulatedShots, and each step starts
 * only if the one before ended with a yes. The steps are coroutines, so the screen can close while
 * one of them waits; it is held by QPointer and tested again before it is used. The intake's
 * devToolFiring flag marks a run and doubles as its stop signal.
 */
#include "solo/views/solo_dev_tool.h"

#include "platform/debug_log.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/shot_intake.h"
#include "solo/views/solo_maintenance_tools.h"
#include "target/console/ui/admin_authentication_dialog.h"
#include "training/target_geometry.h"

#include <cmath>
#include <memory>

namespace tarvex::solo
{

namespace
{

// QString::number keeps up to six significant digits and drops trailing zeros, so the log shows
// 10.0 as "10" and 10.4 as "10.4".
QString scoreText(double value)
{
    return QString::number(value);
}

} // namespace

target::console::SimulatorPace simulatorPace(const SoloMaintenanceServices& tools)
{
    // The standard pace is used in two cases: no function was set, or the function was set but
    // returned none.
    if (tools.simulatorPace) {
        if (std::optional<target::console::SimulatorPace> handed = tools.simulatorPace()) {
            return *handed;
        }
    }
    return target::console::SimulatorPace::standard();
}

void openDevToolPassword(
    QWidget* context, HomeScreenController& controller, const SoloMaintenanceServices& tools)
{
    QPointer<QWidget> host(context);
    QPointer<HomeScreenController> screen(&controller);
    target::console::PasswordPrompt prompt;
    prompt.title = QStringLiteral("Dev Tool");
    prompt.confirm = QStringLiteral("Enter");
    prompt.wrongInPlace = QStringLiteral("Wrong password");
    prompt.kind = target::console::MaintenancePasswordKind::devTool;
    // The coroutine gets what it needs as parameters, which are kept in its frame. Captures would
    // be lost: the closure is a temporary that dies at the end of this statement, while the dialog
    // is still open.
    [](QPointer<QWidget> host, QPointer<HomeScreenController> screen, target::console::PasswordPrompt prompt,
        SoloMaintenanceServices tools) -> QCoro::Task<> {
        const target::console::PasswordOutcome outcome
            = co_await target::console::askMaintenancePassword(host, prompt, maintenanceSecretStore(tools));
        // The wait lasts as long as the user takes, so both the widget and the controller may be
        // gone even when the password was right.
        if (outcome == target::console::PasswordOutcome::accepted && host && screen) {
            openVirtualShotInjector(host, *screen, tools);
        }
    }(host, screen, prompt, tools);
}

void openVirtualShotInjector(
    QWidget* context, HomeScreenController& controller, const SoloMaintenanceServices& tools)
{
    QPointer<HomeScreenController> screen(&controller);
    const target::console::SimulatorPace pace = simulatorPace(tools);
    // Read once, when the sheet opens; the sheet works with this number from then on.
    const int remaining = controller.state.shotsRemaining;
    [](QWidget* context, QPointer<HomeScreenController> screen, int remaining,
        target::console::SimulatorPace pace) -> QCoro::Task<> {
        // Shared by the sheet's handler and this coroutine. It stays empty when the sheet is
        // closed without firing, and then no run starts.
        auto run = std::make_shared<std::optional<target::console::SimulatorRun>>();
        co_await shell::showThemedBottomSheet(context, [run, remaining, pace](shell::ModalOverlay* overlay) {
            auto* sheet = new target::console::VirtualShotInjector(remaining, pace.random);
            QObject::connect(sheet, &target::console::VirtualShotInjector::fireRequested, overlay,
                [run, overlay](const target::console::SimulatorRun& asked) {
                    *run = asked;
                    // The run is stored before the close, since closing ends the wait above and
                    // the run is read right after it.
                    overlay->close(true);
                });
            return sheet;
        });
        if (*run && screen) {
            co_await fireSimulatedShots(screen, **run, pace);
        }
    }(context, screen, remaining, pace);
}

void consumeSimulatedShotTime(HomeScreenController& controller, std::chrono::seconds taken)
{
    // With 40 seconds left and 60 taken the result is -20, so the clock is set to 5:00; with 100
    // left it simply becomes 40.
    std::chrono::seconds left = controller.state.timeLeft - taken;
    if (left < std::chrono::seconds(0)) {
        left = std::chrono::minutes(5);
    }
    controller.state.timeLeft = left;
    controller.requestUpdate();
}

QCoro::Task<> fireSimulatedShots(QPointer<HomeScreenController> controller, target::console::SimulatorRun run,
    target::console::SimulatorPace pace)
{
    if (!controller) {
        co_return;
    }
    // Without a chosen event the shots are drawn for the 10 m air pistol target.
    const training::EventType event = controller->match().event().value_or(training::EventType::airPistol10m);
    const std::unique_ptr<training::TargetGeometry> geometry = training::targetGeometryFor(event);
    const double ringWidth = target::console::simulatorRingWidth(event);
    const int total = run.planned ? static_cast<int>(run.planned->size()) : run.count;
    const QString eventName = training::toStoredName(event);
    const qint64 delayMs = run.delay.count();

    // Must be set before the loop, which stops at its first pass when the flag is off. Clearing it
    // from elsewhere during a run ends the run before its next shot.
    controller->shotIntake().setDevToolFiring(true);
    controller->state.isPaused = true;
    controller->requestUpdate();
    if (run.planned) {
        double sum = 0.0;
        for (double score : *run.planned) {
            sum += score;
        }
        debugPrint(QStringLiteral(
            "[DevTool] Starting Target Score: %1 shots, planned total=%2, delay %3ms, event=%4")
                       .arg(total)
                       .arg(scoreText(sum))
                       .arg(delayMs)
                       .arg(eventName));
    } else {
        debugPrint(QStringLiteral("[DevTool] Starting Manual: %1 shots, score %2-%3, delay %4ms, event=%5")
                       .arg(run.count)
                       .arg(scoreText(run.minScore), scoreText(run.maxScore))
                       .arg(delayMs)
                       .arg(eventName));
    }
    for (int j = 0; j < total; ++j) {
        // The null test comes first and guards the others, so a controller that went away during
        // the last delay is never read, not even for the log line below.
        const bool mounted = !controller.isNull();
        const bool firing = mounted && controller->shotIntake().devToolFiring();
        const bool complete = mounted && controller->state.phase == training::MatchPhase::complete;
        const bool noneLeft = mounted && controller->state.shotsRemaining < 1;
        if (!mounted || !firing || complete || noneLeft) {
            debugPrint(
                QStringLiteral(
                    "[DevTool] Stopped at shot %1/%2 (mounted=%3, firing=%4, phase=%5, remaining=%6)")
                    .arg(j + 1)
                    .arg(total)
                    .arg(mounted ? QStringLiteral("true") : QStringLiteral("false"),
                        firing ? QStringLiteral("true") : QStringLiteral("false"),
                        mounted ? training::toStoredName(controller->state.phase) : QStringLiteral("none"))
                    .arg(mounted ? controller->state.shotsRemaining : 0));
            break;
        }
        // A planned score is the lower end of a band of 0.9: a planned 9 is drawn between 9.0 and
        // 9.9. A manual run uses the same limits for each shot.
        const double lo = run.planned ? (*run.planned)[j] : run.minScore;
        const double hi = run.planned ? (*run.planned)[j] + 0.9 : run.maxScore;
        training::Shot shot
            = target::console::drawSimulatedShot(lo, hi, *geometry, ringWidth, j, pace.random);
        ShotOrigin origin;
        origin.fromDevTool = true;
        co_await controller->shotIntake().handleShot(shot, origin);
        // The intake may have waited for long enough that the screen closed, so the pointer is
        // tested again before the clock is touched.
        if (!controller) {
            break;
        }
        // For a draw from 0 up to but not including 1 this gives 50 to 75 whole seconds; a draw of
        // 0.5 gives 50 + 13 = 63.
        consumeSimulatedShotTime(
            *controller, std::chrono::seconds(50 + static_cast<int>(pace.random() * 26.0)));
        // Tested right after the shot as well as at the top of the loop, so a finished match does
        // not sit through another delay.
        if (controller->state.phase == training::MatchPhase::complete
            || controller->state.shotsRemaining < 1) {
            debugPrint(QStringLiteral("[DevTool] Match completed at shot %1/%2, stopping")
                           .arg(j + 1)
                           .arg(run.count));
            break;
        }
        if (j < run.count - 1) {
            co_await pace.wait(run.delay);
        }
    }
    // Each break of the loop ends up here, so the flag is cleared however the run stopped, as long
    // as the screen still exists.
    if (controller) {
        controller->shotIntake().setDevToolFiring(false);
        controller->requestUpdate();
    }
    debugPrint(QStringLiteral("[DevTool] Firing complete"));
}

} // namespace tarvex::solo
