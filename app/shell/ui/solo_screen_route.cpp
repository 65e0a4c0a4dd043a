#include "shell/ui/solo_screen_route.h"

#include "platform/debug_log.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

namespace tarvex::shell
{

namespace
{

SoloScreenFactory& registeredFactory()
{
    static SoloScreenFactory factory;
    return factory;
}

SoloResumeHooks& registeredResumeHooks()
{
    static SoloResumeHooks hooks;
    return hooks;
}

} // namespace

void setSoloResumeHooks(SoloResumeHooks hooks)
{
    registeredResumeHooks() = std::move(hooks);
}

const SoloResumeHooks& soloResumeHooks()
{
    return registeredResumeHooks();
}

void setSoloScreenFactory(SoloScreenFactory factory)
{
    registeredFactory() = std::move(factory);
}

bool hasSoloScreenFactory()
{
    return static_cast<bool>(registeredFactory());
}

bool openSoloScreen(Navigator& navigator, const training::SessionTimingPreset& preset,
    const std::optional<training::Session>& resume, SoloScreenPlacement placement)
{
    if (const SoloScreenFactory& factory = registeredFactory()) {
        QWidget* screen = nullptr;
        try {
            screen = factory(preset, resume);
        } catch (const std::exception& e) {
            debugLog("SoloScreenRoute",
                QStringLiteral("Could not open the shooting screen: ") + QString::fromUtf8(e.what()));
            return false;
        }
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
