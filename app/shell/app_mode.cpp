/*
 * Translates the machine's role to its stored name and back through one shared table.
 */
#include "shell/app_mode.h"

#include <array>
#include <utility>

namespace tarvex::shell
{

namespace
{

// A role added to the enum needs a row here; without one it would be stored as controller and come
// back as controller.
const std::array<std::pair<AppMode, const char*>, 4> storedNames { {
    { AppMode::controller, "controller" },
    { AppMode::display, "display" },
    { AppMode::tvDisplay, "tvDisplay" },
    { AppMode::training, "training" },
} };

} // namespace

QString toStoredName(AppMode mode)
{
    for (const auto& [value, name] : storedNames) {
        if (value == mode) {
            return QLatin1String(name);
        }
    }
    return QStringLiteral("controller");
}

AppMode appModeFromStoredName(const QString& name)
{
    for (const auto& [value, storedName] : storedNames) {
        // The comparison is exact, including case: "Display" gives controller.
        if (name == QLatin1String(storedName)) {
            return value;
        }
    }
    return AppMode::controller;
}

QString toText(AppMode mode)
{
    return QStringLiteral("AppMode.") + toStoredName(mode);
}

} // namespace tarvex::shell
