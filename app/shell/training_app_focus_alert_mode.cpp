/*
 * Translates the focus alert mode to and from the text kept in stored preferences, with both
 * directions reading one table so they cannot drift apart.
 */
#include "shell/training_app_focus_alert_mode.h"

#include <array>
#include <utility>

namespace tarvex::shell
{

namespace
{

// These texts are matched exactly, case included. A mode without a row here would be stored as
// "voice" and come back as voice.
const std::array<std::pair<TrainingAppFocusAlertMode, const char*>, 3> storedFocusAlertNames { {
    { TrainingAppFocusAlertMode::voice, "voice" },
    { TrainingAppFocusAlertMode::tone, "tone" },
    { TrainingAppFocusAlertMode::vibrate, "vibrate" },
} };

} // namespace

QString toStoredName(TrainingAppFocusAlertMode mode)
{
    for (const auto& [value, name] : storedFocusAlertNames) {
        if (value == mode) {
            return QLatin1String(name);
        }
    }
    return QStringLiteral("voice");
}

TrainingAppFocusAlertMode focusAlertModeFromStoredName(const QString& name)
{
    for (const auto& [value, storedName] : storedFocusAlertNames) {
        if (name == QLatin1String(storedName)) {
            return value;
        }
    }
    return TrainingAppFocusAlertMode::voice;
}

} // namespace tarvex::shell
