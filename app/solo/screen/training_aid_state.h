#pragma once

#include "training/stored_names.h"

namespace tarvex::solo
{

enum class StaminaMode { off, progressive, pyramid, focused };

// Which training aid runs on the target. The aids exclude each other.
struct TrainingAidState {
    bool followThrough = false;
    // The rhythm (tabata) programme.
    bool rhythm = false;
    StaminaMode staminaMode = StaminaMode::off;

    // On clears the rhythm and stamina; off leaves them.
    void setFollowThrough(bool on);
    // On clears follow-through and stamina; off leaves them.
    void setRhythm(bool on);
    // Any mode but off clears the other two.
    void setStaminaMode(StaminaMode mode);

    // The same rules as copies; the receiver stays as it is.
    TrainingAidState withFollowThrough(bool on) const;
    TrainingAidState withRhythm(bool on) const;
    TrainingAidState withStaminaMode(StaminaMode mode) const;

    bool operator==(const TrainingAidState&) const = default;
};

} // namespace tarvex::solo

template <> struct tarvex::training::StoredNames<tarvex::solo::StaminaMode> {
    static constexpr std::string_view prefix { "StaminaMode" };
    static constexpr std::array<std::string_view, 4> names { "off", "progressive", "pyramid", "focused" };
    static constexpr tarvex::solo::StaminaMode fallback = tarvex::solo::StaminaMode::off;
};
