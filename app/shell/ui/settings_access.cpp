#include "shell/ui/settings_access.h"

#include "shell/service_locator.h"

namespace tarvex::shell
{

std::shared_ptr<AppSettingsRepository> appSettingsRepository()
{
    auto& locator = ServiceLocator::instance();
    if (locator.isRegistered<AppSettingsRepository>()) {
        return locator.lookup<AppSettingsRepository>();
    }
    return AppSettingsRepository::instance();
}

} // namespace tarvex::shell
