#pragma once

#include <QString>

namespace tarvex::shell
{

// How the focus alert reaches the shooter.
enum class TrainingAppFocusAlertMode { voice, tone, vibrate };

QString toStoredName(TrainingAppFocusAlertMode mode);
// A name that matches no mode gives voice.
TrainingAppFocusAlertMode focusAlertModeFromStoredName(const QString& name);

} // namespace tarvex::shell
