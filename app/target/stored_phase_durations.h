#pragma once

#include "training/match_mode.h"
#include "training/stored_names.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::target
{

// Whole seconds.
struct PhaseDurations {
    int match = 0;
    int sighting = 0;
    int preparation = 0;

    bool operator==(const PhaseDurations&) const = default;
};

// The formats of the lane display's practice set-up panel.
enum class PracticeFormat { practice, match40, match60, finals, unlimited };

QString practiceFormatLabel(PracticeFormat format);
// None for practice without sighting; unlimited runs as practice.
std::optional<training::MatchMode> practiceFormatMode(PracticeFormat format);
bool hasStoredDurations(PracticeFormat format);
// "standalone_format_match40_sighting"; the part is "match", "sighting" or "prep".
QString practiceFormatDurationKey(training::MatchMode mode, const QString& part);

PhaseDurations defaultPhaseDurations(training::MatchMode mode);
// The mode's defaults with each stored part of 0 or more in its place. None
// when a stored value is not a whole number.
std::optional<PhaseDurations> readStoredPhaseDurations(
    const PreferenceStore& store, training::MatchMode mode);

// The panel's side of loadStoredFormatDurations.
struct StoredDurationsPanel {
    std::function<std::optional<PracticeFormat>()> chosenFormat;
    std::function<bool()> isShown;
    // Both none clears the overrides; a redraw follows.
    std::function<void(std::optional<PhaseDurations>, std::optional<training::MatchMode>)> setOverrides;
};

// Clears the panel's overrides, then shows the stored durations of the chosen
// format while that format is still the chosen one.
void loadStoredFormatDurations(const PreferenceStore& store, const StoredDurationsPanel& panel);

} // namespace tarvex::target

template <> struct tarvex::training::StoredNames<tarvex::target::PracticeFormat> {
    static constexpr std::string_view prefix { "PracticeFormat" };
    static constexpr std::array<std::string_view, 5> names { "practice", "match40", "match60", "finals",
        "unlimited" };
    static constexpr tarvex::target::PracticeFormat fallback = tarvex::target::PracticeFormat::practice;
};
