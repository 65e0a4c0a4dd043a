#include "shell/ui/launch_router.h"

#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "shell/boot_destination.h"
#include "shell/controller_lock.h"
#include "shell/ui/launch_screen.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_screens.h"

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

} // namespace

QCoro::Task<void> launchRouter(AppSettings settings, QPointer<LaunchScreen> launch)
{
    if (!launch || !launch->isCurrent()) {
        co_return;
    }
    if (!settings.lastUpdated) {
        debugPrint(QStringLiteral("[AppLaunch] First launch - showing mode selection"));
        replaceLaunch(launch, new ModeSelectionScreen);
        co_return;
    }
    debugPrint(QStringLiteral("[AppLaunch] Settings found: ") + toStoredName(settings.appMode)
        + QStringLiteral(", ") + distanceLabel(settings.rangeType));

    switch (destinationFor(settings.appMode)) {
    case BootDestination::laneDisplay:
        replaceLaunch(launch, buildLaneDisplaySetupScreen());
        break;
    case BootDestination::tvDisplay:
        replaceLaunch(launch, buildTvDisplayScreen());
        break;
    case BootDestination::trainingDoor:
        replaceLaunch(launch, new ModeSelectionScreen);
        break;
    case BootDestination::controllerHome: {
        // The offer to resume a competition from a drive comes first; without one the door choice.
        QWidget* offer = nullptr;
        if (roleScreens().usbResumeOffer) {
            offer = co_await roleScreens().usbResumeOffer();
            if (!launch || !launch->isCurrent()) {
                delete offer;
                co_return;
            }
        }
        // A controller whose set-up is stored starts into it on the stored range type and PIN; the
        // questions of the set-up are for a machine that has none.
        const bool setUp = settings.controllerPin && !settings.controllerPin->isEmpty();
        PreferenceStore preferences;
        const bool locked = setUp && isControllerLocked(preferences);
        if (locked) {
            debugPrint(QStringLiteral("[AppLaunch] Controller locked - its PIN opens it again"));
        }
        QPointer<QWidget> home;
        if (offer == nullptr && setUp && !locked && roleScreens().controllerHome) {
            debugPrint(QStringLiteral("[AppLaunch] Controller set up - opening the range controller"));
            offer = roleScreens().controllerHome(settings.rangeType);
            home = offer;
        }
        Navigator* nav = Navigator::of(launch);
        // A locked controller starts at the door choice; a final or a relay it was running is still
        // offered over it, as the competitions door (which asks no PIN) reaches them too: without the
        // offer a crash would hide the resume four screens deep.
        if (offer == nullptr && setUp && locked) {
            offer = new ModeSelectionScreen;
            home = offer;
        }
        replaceLaunch(launch, offer != nullptr ? offer : new ModeSelectionScreen);
        // What the controller was running when it stopped is offered as it comes back, each where it
        // resumes: a final by its finals list, a relay by the relay run that asks to resume it.
        if (home && nav != nullptr) {
            QPointer<Navigator> stack(nav);
            for (const auto& offerOf : { roleScreens().interruptedFinalOffer, roleScreens().interruptedRelayOffer }) {
                if (!offerOf) {
                    continue;
                }
                QWidget* interrupted = co_await offerOf();
                if (interrupted == nullptr) {
                    continue;
                }
                if (stack && home && stack->top() == home) {
                    stack->push(interrupted);
                } else {
                    delete interrupted;
                }
                break;
            }
        }
        break;
    }
    }
    co_return;
}

} // namespace tarvex::shell
