#pragma once

#include "training/stored_names.h"

namespace tarvex::target
{

// The stages of a 25 m course, in the order the target numbers them.
enum class StageType25m {
    sighting,
    precision150s,
    timed20s,
    rapid10s,
    precision240s,
    rapid3s,
    rapidFire8s,
    rapidFire6s,
    rapidFire4s,
};

} // namespace tarvex::target

template <> struct tarvex::training::StoredNames<tarvex::target::StageType25m> {
    static constexpr std::string_view prefix { "StageType25m" };
    static constexpr std::array<std::string_view, 9> names { "sighting", "precision150s", "timed20s",
        "rapid10s", "precision240s", "rapid3s", "rapidFire8s", "rapidFire6s", "rapidFire4s" };
    static constexpr tarvex::target::StageType25m fallback = tarvex::target::StageType25m::precision150s;
};
