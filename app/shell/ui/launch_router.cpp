#include "shell/ui/launch_router.h"

#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "shell/boot_destination.h"
#include "shell/controller_lock.h"
#include "shell/ui/launch_screen.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/shell_routes.h"

#include <QPointer>

namespace tarvex::shell
{

namespace
{

void replaceLaunch(LaunchScreen* launch, QWidget* screen)
{
    if (Navigator* nav = Navigator::of(launch)) {
        nav->replace(screen);
    } else {
        delete screen;
    }
}

// What the application was running when it stopped is offered as it comes back, over whichever
// screen the start settled on, each where it resumes: a final by its finals list, a relay by the
// relay run that asks to resume it. Every road gets it: an organiser who never set a controller PIN
// would otherwise find the relay several screens deep.
QCoro::Task<void> offerInterrupted(QPointer<Navigator> stack, QPointer<QWidget> first)
{
    if (!stack || !first) {
        co_return;
    }
    const RoleScreens& roles = stack->shellRoutes().roles;
    for (const auto& offerOf : { roles.interruptedFinalOffer, roles.interruptedRelayOffer }) {
        if (!offerOf) {
            continue;
        }
        QWidget* interrupted = co_await offerOf();
        if (interrupted == nullptr) {
            continue;
        }
        if (stack && first && stack->top() == first) {
            stack->push(interrupted);
        } else {
            delete interrupted;
        }
        break;
    }
}

} // namespace

QCoro::Task<void> launchRouter(AppSettings settings, QPointer<LaunchScreen> launch)
{
    if (!launch || !launch->isCurrent()) {
        co_return;
    }
    QPointer<Navigator> nav(Navigator::of(launch));
    if (!nav) {
        co_return;
    }
    const RoleScreens& roles = nav->shellRoutes().roles;
    if (!settings.lastUpdated) {
        debugPrint(QStringLiteral("[AppLaunch] First launch - showing mode selection"));
        QPointer<QWidget> first(new ModeSelectionScreen(roles));
        replaceLaunch(launch, first);
        co_await offerInterrupted(nav, first);
        co_return;
    }
    debugPrint(QStringLiteral("[AppLaunch] Settings found: ") + toStoredName(settings.appMode)
        + QStringLiteral(", ") + distanceLabel(settings.rangeType));

    switch (destinationFor(settings.appMode)) {
    case BootDestination::laneDisplay:
        replaceLaunch(launch, buildLaneDisplaySetupScreen(roles));
        break;
    case BootDestination::tvDisplay:
        replaceLaunch(launch, buildTvDisplayScreen(roles));
        break;
    case BootDestination::trainingDoor: {
        QPointer<QWidget> first(new ModeSelectionScreen(roles));
        replaceLaunch(launch, first);
        co_await offerInterrupted(nav, first);
        break;
    }
    case BootDestination::controllerHome: {
        // A controller whose set-up is stored starts into it on the stored range type and PIN; the
        // questions of the set-up are for a machine that has none. A locked one starts at the door
        // choice, where its PIN opens it again.
        const bool setUp = settings.controllerPin && !settings.controllerPin->isEmpty();
        bool locked = false;
        if (setUp) {
            PreferenceStore preferences;
            locked = isControllerLocked(preferences);
        }
        const RangeType rangeType = settings.rangeType;
        const auto home = [setUp, locked, rangeType](const RoleScreens& screens) -> QWidget* {
            if (setUp && !locked && screens.controllerHome) {
                debugPrint(QStringLiteral("[AppLaunch] Controller set up - opening the range controller"));
                return screens.controllerHome(rangeType);
            }
            return new ModeSelectionScreen(screens);
        };
        // The offer to resume a competition from a drive comes first; leaving it opens the home the
        // start would have opened, so a stored range type is not asked again.
        QWidget* offer = nullptr;
        if (roles.usbResumeOffer) {
            offer = co_await roles.usbResumeOffer(
                [home](Navigator& stack) { stack.replace(home(stack.shellRoutes().roles)); });
            if (!launch || !launch->isCurrent() || !nav) {
                delete offer;
                co_return;
            }
        }
        if (locked) {
            debugPrint(QStringLiteral("[AppLaunch] Controller locked - its PIN opens it again"));
        }
        QPointer<QWidget> first(offer != nullptr ? offer : home(nav->shellRoutes().roles));
        replaceLaunch(launch, first);
        // A relay this machine's own database left running matters more than a drive's other
        // competition: it is offered over the drive's screen too.
        co_await offerInterrupted(nav, first);
        break;
    }
    }
    co_return;
}

} // namespace tarvex::shell
