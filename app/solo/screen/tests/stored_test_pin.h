#pragma once

#include "shell/controller_pin.h"

#include <QString>

namespace tarvex::solo::test
{

// PIN 1234 in its stored form, salted once per runner: the slow digest costs a fifth of a second,
// most of a test function's time, and the screen never reads the PIN.
inline const QString& storedTestPin()
{
    static const QString pin = shell::saltPin(QStringLiteral("1234"));
    return pin;
}

} // namespace tarvex::solo::test
