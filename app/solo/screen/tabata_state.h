#pragma once

#include "platform/json.h"
#include "training/stored_names.h"

#include <QDateTime>

#include <chrono>
#include <optional>

namespace tarvex::solo
{

enum class TabataPhase { stopped, rest, alert, firing };

// The rhythm (tabata) timer's value; the phase timer runs it.
struct TabataState {
    bool isEnabled = false;
    std::chrono::seconds restDuration { 10 };
    std::chrono::seconds alertDuration { 3 };
    std::chrono::seconds firingDuration { 5 };
    TabataPhase currentPhase = TabataPhase::stopped;
    std::chrono::seconds remainingTime { 10 };
    int totalShots = 0;
    std::optional<QDateTime> lastShotTime {};

    // Durations in whole seconds, the phase by its stored name.
    Json toMap() const;

    // The time of the last shot does not count.
    bool operator==(const TabataState& other) const;
};

} // namespace tarvex::solo

template <> struct tarvex::training::StoredNames<tarvex::solo::TabataPhase> {
    static constexpr std::string_view prefix { "TabataPhase" };
    static constexpr std::array<std::string_view, 4> names { "stopped", "rest", "alert", "firing" };
    static constexpr tarvex::solo::TabataPhase fallback = tarvex::solo::TabataPhase::stopped;
};
