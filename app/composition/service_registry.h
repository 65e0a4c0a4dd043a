#pragma once

#include "shell/application_services.h"

#include <QCoroTask>

#include <functional>

namespace tarvex::composition
{

// The registrations that exist only when the cloud backend started (sign-in, the cloud stores and
// their syncs), run last and inside the registry's guard: an error there leaves what came before.
using CloudRegistrations = std::function<void(shell::ServiceLocator&)>;

// Fills the service registry once, in its fixed order, after the boot gate; the cloud block runs
// cloud when the cloud backend started.
QCoro::Task<void> runServiceLocator(shell::ServiceLocator& locator, CloudRegistrations cloud = {});

} // namespace tarvex::composition
