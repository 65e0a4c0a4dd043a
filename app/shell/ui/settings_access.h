#pragma once

#include "shell/app_settings_repository.h"

#include <memory>

namespace tarvex::shell
{

// The settings repository for screens: the registry's, made there on first need.
std::shared_ptr<AppSettingsRepository> appSettingsRepository();

} // namespace tarvex::shell
