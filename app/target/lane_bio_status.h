#pragma once

#include <optional>

namespace tarvex::target
{

// A lane shooter's live headband readings, as the range sends them to the
// TV views ("bio").
struct LaneBioStatus {
    int focus = 0;
    std::optional<int> bpm {};
    bool ok = false;
    // Running count since the headband connected.
    std::optional<int> blinks {};

    bool operator==(const LaneBioStatus& other) const = default;
};

} // namespace tarvex::target
