/*
 * Opens the shooting screen that the factory in the navigator's routes builds, or a not-available
 * page on top when no screen comes, and returns false only when the factory throws a
 * std::exception.
 */
#include "shell/ui/solo_screen_route.h"

#include "platform/debug_log.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/shell_routes.h"

namespace tarvex::shell
{

bool openSoloScreen(Navigator& navigator, const training::SessionTimingPreset& preset,
    const std::optional<training::Session>& resume, SoloScreenPlacement placement)
{
    if (const SoloScreenFactory& factory = navigator.shellRoutes().soloScreen) {
        QWidget* screen = nullptr;
        try {
            screen = factory(preset, resume);
        } catch (const std::exception& e) {
            debugLog("SoloScreenRoute",
                QStringLiteral("Could not open the shooting screen: ") + QString::fromUtf8(e.what()));
            return false;
        }
        // A factory that returns null falls through to the not-available page, which is pushed
        // whatever the placement and still counts as opened.
        if (screen != nullptr) {
            if (placement == SoloScreenPlacement::overTop) {
                navigator.push(screen);
            } else {
                navigator.replace(screen);
            }
            return true;
        }
    }
    navigator.push(new NotAvailablePage(QStringLiteral("Solo shooting")));
    return true;
}

} // namespace tarvex::shell
