#include "shell/ui/settings_access.h"

#include "shell/application_services.h"
#include "shell/service_locator.h"

namespace tarvex::shell
{

std::shared_ptr<AppSettingsRepository> appSettingsRepository()
{
    return applicationSettingsRepository(ServiceLocator::instance());
}

} // namespace tarvex::shell
