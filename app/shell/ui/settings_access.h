#pragma once

#include "shell/app_settings_repository.h"

#include <memory>

namespace tarvex::shell
{

// The settings repository for screens: the registry's when it holds one (the
// same process-wide instance at run time), else the process-wide one.
std::shared_ptr<AppSettingsRepository> appSettingsRepository();

} // namespace tarvex::shell
