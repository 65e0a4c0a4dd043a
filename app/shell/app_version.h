#pragma once

#include <QString>

namespace tarvex::shell
{

// The application's version and build number, fixed when it is built.
QString appVersion();
QString appBuildNumber();
// "v0.1.0+1", as the entry screens show it.
QString appVersionLabel();

} // namespace tarvex::shell
