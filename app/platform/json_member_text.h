#pragma once

#include "platform/json.h"

#include <string>
#include <string_view>

namespace tarvex
{

// Appends `opening` (what comes before a member's value: a separator and its quoted key, as in
// R"(,"x":)") and `value` as its tree's dump writes it. For the messages a range writes for every
// shot straight as text, where a tree made of each would only be dumped once.
inline void appendJsonMember(std::string& out, std::string_view opening, const Json& value)
{
    out += opening;
    out += value.dump();
}

} // namespace tarvex
