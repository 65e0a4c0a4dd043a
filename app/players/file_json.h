#pragma once

#include "platform/json.h"

namespace tarvex::players
{

// The member of a parsed file object; null when it is missing or the value is not an object.
inline const Json& fileField(const Json& object, const char* key)
{
    static const Json none;
    if (!object.is_object()) {
        return none;
    }
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

} // namespace tarvex::players
