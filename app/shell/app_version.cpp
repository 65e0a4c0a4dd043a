/*
 * Wraps two macros, which must expand to string literals, as QStrings and joins them into one
 * label.
 */
#include "shell/app_version.h"

namespace tarvex::shell
{

QString appVersion()
{
    return QStringLiteral(TARVEX_APP_VERSION);
}

QString appBuildNumber()
{
    return QStringLiteral(TARVEX_BUILD_NUMBER);
}

QString appVersionLabel()
{
    return QStringLiteral("v") + appVersion() + QLatin1Char('+') + appBuildNumber();
}

} // namespace tarvex::shell
