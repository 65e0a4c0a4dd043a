#pragma once

#include "shell/app_settings_repository.h"

#include <memory>

class QWidget;

namespace tarvex::shell
{

struct ProcessHooks;

// The settings repository the root handed to the navigator that holds the screen; null outside one.
std::shared_ptr<AppSettingsRepository> appSettingsRepositoryOf(const QWidget* screen);
// The process hooks the root handed to the navigator that holds the screen; null outside one.
std::shared_ptr<const ProcessHooks> processHooksOf(const QWidget* screen);

} // namespace tarvex::shell
