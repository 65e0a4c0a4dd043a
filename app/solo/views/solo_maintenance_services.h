#pragma once

#include "target/console/shot_simulator.h"

#include <functional>
#include <memory>
#include <optional>

namespace tarvex
{
class SecretStore;
}

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::solo
{

// What the solo screen's maintenance and developer tools read at each use; the screen's factory
// fills them from the registry. An unset or empty one falls back to the system's.
struct SoloMaintenanceServices {
    // Where the maintenance passwords are kept.
    std::function<std::shared_ptr<SecretStore>()> secrets;
    // How the developer simulator draws and waits.
    std::function<std::optional<target::console::SimulatorPace>()> simulatorPace;
    // The database whose zero reviews go into an error report.
    std::function<std::shared_ptr<storage::DatabaseHelper>()> database;
    // What the help, the contact card and the error report ask of the desktop; none: the desktop's own.
    std::shared_ptr<shell::SystemActions> actions;
};

} // namespace tarvex::solo
