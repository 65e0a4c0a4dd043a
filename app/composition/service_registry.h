#pragma once

#include "shell/application_services.h"

#include <QCoroTask>

namespace tarvex::composition
{

// Fills the service registry once, in its fixed order, after the boot gate.
QCoro::Task<void> runServiceLocator(shell::ServiceLocator& locator);

} // namespace tarvex::composition
