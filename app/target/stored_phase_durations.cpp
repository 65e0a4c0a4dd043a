/*
 * Maps the practice formats to match modes and loads the phase durations stored for them. The
 * loader asks the panel for its format, clears the old overrides, reads one preference per phase
 * over the mode's defaults, and hands the result back only if the panel still shows the same
 * choice.
 */
#include "target/stored_phase_durations.h"

#include "platform/preference_store.h"
#include "training/solo_mode_rules.h"

namespace tarvex::target
{

using training::MatchMode;

QString practiceFormatLabel(PracticeFormat format)
{
    switch (format) {
    case PracticeFormat::practice:
        return QStringLiteral("Practice (no sighting)");
    case PracticeFormat::match40:
        return QStringLiteral("40-Shot Match (sighting + match)");
    case PracticeFormat::match60:
        return QStringLiteral("60-Shot Match (sighting + match)");
    case PracticeFormat::finals:
        return QStringLiteral("Finals (24 shots, ISSF windows)");
    case PracticeFormat::unlimited:
        return QStringLiteral("Unlimited");
    }
    // Reached only by a value outside the enumeration; the switch has no default label, so
    // compilers can warn when a new format is not handled.
    return {};
}

std::optional<MatchMode> practiceFormatMode(PracticeFormat format)
{
    switch (format) {
    case PracticeFormat::practice:
        return std::nullopt;
    case PracticeFormat::match40:
        return MatchMode::match40;
    case PracticeFormat::match60:
        return MatchMode::match60;
    case PracticeFormat::finals:
        return MatchMode::finals;
    case PracticeFormat::unlimited:
        return MatchMode::practice;
    }
    return std::nullopt;
}

bool hasStoredDurations(PracticeFormat format)
{
    return format == PracticeFormat::match40 || format == PracticeFormat::match60
        || format == PracticeFormat::finals;
}

QString practiceFormatDurationKey(MatchMode mode, const QString& part)
{
    // The key contains the mode's stored name, so renaming a mode there would orphan the durations
    // users have already saved.
    return QStringLiteral("standalone_format_") + training::valueName(mode) + QLatin1Char('_') + part;
}

PhaseDurations defaultPhaseDurations(MatchMode mode)
{
    const training::ModeDurations durations = training::standaloneFormatDefaults(mode);
    return { durations.matchSeconds, durations.sightingSeconds, durations.preparationSeconds };
}

std::optional<PhaseDurations> readStoredPhaseDurations(const PreferenceStore& store, MatchMode mode)
{
    PhaseDurations durations = defaultPhaseDurations(mode);
    // The pointers lead into the local durations, so the loop overwrites the defaults in place and
    // a missing key leaves its default standing.
    const std::pair<const char*, int*> parts[] {
        { "match", &durations.match },
        { "sighting", &durations.sighting },
        { "prep", &durations.preparation },
    };
    for (const auto& [part, value] : parts) {
        const QString key = practiceFormatDurationKey(mode, QString::fromLatin1(part));
        if (!store.contains(key)) {
            continue;
        }
        bool ok = false;
        const int stored = store.getString(key).trimmed().toInt(&ok);
        // One unreadable part rejects the whole set, not just itself: " 90 " is trimmed and read
        // as 90, but "1.5" or an empty string gives none. A negative number such as -1 parses, and
        // merely keeps the default.
        if (!ok) {
            return std::nullopt;
        }
        if (stored >= 0) {
            *value = stored;
        }
    }
    return durations;
}

void loadStoredFormatDurations(const PreferenceStore& store, const StoredDurationsPanel& panel)
{
    // Asked afresh on each call, so the choice can be compared again after the overrides were
    // cleared and the store was read.
    const auto chosenMode = [&panel]() -> std::optional<MatchMode> {
        const std::optional<PracticeFormat> format = panel.chosenFormat ? panel.chosenFormat() : std::nullopt;
        return format ? practiceFormatMode(*format) : std::nullopt;
    };
    const std::optional<PracticeFormat> format = panel.chosenFormat ? panel.chosenFormat() : std::nullopt;
    const std::optional<MatchMode> mode = chosenMode();
    const auto shown = [&panel] { return !panel.isShown || panel.isShown(); };
    if (!shown()) {
        return;
    }
    if (panel.setOverrides) {
        panel.setOverrides(std::nullopt, std::nullopt);
    }
    // Practice has no mode, and unlimited has a mode but no stored durations; both stop here with
    // the overrides already cleared.
    if (!mode || !format || !hasStoredDurations(*format)) {
        return;
    }
    const std::optional<PhaseDurations> durations = readStoredPhaseDurations(store, *mode);
    // The callback that clears the overrides runs panel code, which may hide the panel or change
    // the format; durations of the earlier choice must not then be shown.
    if (!durations || !shown() || chosenMode() != mode) {
        return;
    }
    if (panel.setOverrides) {
        panel.setOverrides(durations, mode);
    }
}

} // namespace tarvex::target
