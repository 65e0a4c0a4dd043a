#pragma once

namespace tarvex::solo
{

// The solo final is complete exactly in its last phase; the session save
// writes this under "isComplete" of the finals state.
inline constexpr const char* kFinalsCompleteKey = "isComplete";

template <typename Phase> constexpr bool isComplete(Phase phase)
{
    return phase == Phase::completed;
}

} // namespace tarvex::solo
