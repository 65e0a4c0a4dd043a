#pragma once

#include <QString>

namespace tarvex
{

// "true" or "false", as log lines print flags.
inline QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace tarvex
