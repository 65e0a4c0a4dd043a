#pragma once

#include <QMetaType>

#include <QString>

namespace tarvex::shell
{

// The role of this machine, stored by value name in app_settings.app_mode.
enum class AppMode { controller, display, tvDisplay, training };

QString toStoredName(AppMode mode);
// A name that matches no role gives controller.
AppMode appModeFromStoredName(const QString& name);
// "AppMode.display"
QString toText(AppMode mode);

} // namespace tarvex::shell

Q_DECLARE_METATYPE(tarvex::shell::AppMode)
