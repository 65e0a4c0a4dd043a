#pragma once

#include "channel/value.h"

#include <QString>

namespace tarvex::channel
{

// One call on a method channel: a method name and its arguments (null when none).
struct MethodCall {
    QString method;
    Value arguments;

    bool operator==(const MethodCall&) const = default;
};

} // namespace tarvex::channel
