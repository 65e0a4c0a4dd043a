/*
 * Fetches shared services through the navigator that holds a widget; both lookups test that
 * navigator for null before asking it and return a shared pointer.
 */
#include "shell/ui/settings_access.h"

#include "shell/ui/navigator.h"

namespace tarvex::shell
{

std::shared_ptr<AppSettingsRepository> appSettingsRepositoryOf(const QWidget* screen)
{
    const Navigator* navigator = Navigator::of(screen);
    return navigator != nullptr ? navigator->appSettings() : nullptr;
}

std::shared_ptr<const ProcessHooks> processHooksOf(const QWidget* screen)
{
    const Navigator* navigator = Navigator::of(screen);
    return navigator != nullptr ? navigator->processHooks() : nullptr;
}

} // namespace tarvex::shell
