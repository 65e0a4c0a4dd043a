/*
 * Answers what a match mode runs with and which text keys stand for it. Phase times come from
 * standaloneFormatDefaults, and laneSessionDefaults adds the shot counts to them. One key table
 * serves the lookups in both directions and also fills the launcher entries, so a lane key is
 * written in a single place.
 */
#include "training/solo_mode_rules.h"

#include "training/event_rules.h"
#include "training/match_mode_titles.h"

#include <array>
#include <utility>

namespace tarvex::training
{

namespace
{

struct SoloModeKeyRow {
    const char* key;
    MatchMode mode;
};

// Both lookups return the first matching row, so a mode or key must appear only once for the two
// directions to agree. The array size has to follow the number of rows: a size too large would
// leave rows with a null key.
constexpr std::array<SoloModeKeyRow, 9> kSoloModeKeys { {
    { "solo_tx_finals", MatchMode::txFinalsComp },
    { "solo_shadow_finals", MatchMode::shadowFinals },
    { "solo_finals", MatchMode::finals },
    { "solo_catch_me", MatchMode::catchMe },
    { "solo_champ_sim", MatchMode::championshipSim },
    { "solo_tx_spread", MatchMode::txSpread },
    { "solo_tx_trainer", MatchMode::txAcademy },
    { "solo_rank_me", MatchMode::rankMe },
    { "solo_shadow_match", MatchMode::shadowMatch },
} };

} // namespace

bool isMatchTypeMode(MatchMode mode)
{
    return mode == MatchMode::match60 || mode == MatchMode::match40 || isFinalsTypeMode(mode);
}

ModeDurations standaloneFormatDefaults(MatchMode mode)
{
    // 86400 seconds is a full day, with no sighting or preparation phase.
    if (mode == MatchMode::practice) {
        return { 86400, 0, 0 };
    }
    if (isFinalsTypeMode(mode)) {
        return { 3000, 300, 0 };
    }
    if (mode == MatchMode::match40) {
        return { 3000, 900, 0 };
    }
    // The default for modes not handled above: 75 minutes of match after 15 of sighting. match40
    // differs only in its 50 minutes of match.
    return { 4500, 900, 0 };
}

LaneSessionDefaults laneSessionDefaults(MatchMode mode, EventType event)
{
    const ModeDurations durations = standaloneFormatDefaults(mode);
    return LaneSessionDefaults { plannedShotCount(mode),
        isFinalsTypeMode(mode) ? 5 : shotsPerSeriesForEvent(event), durations.matchSeconds,
        durations.sightingSeconds, durations.preparationSeconds };
}

std::optional<QString> soloModeKeyFor(MatchMode mode)
{
    for (const SoloModeKeyRow& row : kSoloModeKeys) {
        if (row.mode == mode) {
            return QString::fromLatin1(row.key);
        }
    }
    return std::nullopt;
}

std::optional<MatchMode> matchModeForSoloModeKey(const QString& key)
{
    for (const SoloModeKeyRow& row : kSoloModeKeys) {
        if (key == QLatin1String(row.key)) {
            return row.mode;
        }
    }
    return std::nullopt;
}

const QList<AcademyLauncherEntry>& academyLauncherEntries()
{
    // Built once, on the first call, so the returned reference stays valid for later callers. The
    // launcher keys are separate from the lane keys: "challenger" starts txAcademy, whose
    // soloModeKey is "solo_tx_trainer".
    static const QList<AcademyLauncherEntry> entries = [] {
        const std::pair<const char*, std::pair<MatchMode, LauncherChoice>> rows[] {
            { "challenger", { MatchMode::txAcademy, LauncherChoice::stage } },
            { "spread", { MatchMode::txSpread, LauncherChoice::stage } },
            { "catchMe", { MatchMode::catchMe, LauncherChoice::stage } },
            { "shadowMatch", { MatchMode::shadowMatch, LauncherChoice::tierAndOpponent } },
            { "shadowFinals", { MatchMode::shadowFinals, LauncherChoice::tierAndGoldMedalOpponent } },
            { "championshipSim", { MatchMode::championshipSim, LauncherChoice::historicalCompetition } },
            { "rankMe", { MatchMode::rankMe, LauncherChoice::difficultyTier } },
            { "txFinals", { MatchMode::txFinalsComp, LauncherChoice::historicalFinal } },
        };
        QList<AcademyLauncherEntry> list;
        for (const auto& [key, modeAndChoice] : rows) {
            // A mode missing from kSoloModeKeys would get an empty soloModeKey without any error,
            // so a new launcher row needs its mode in that table too.
            list.append(AcademyLauncherEntry { QString::fromLatin1(key), modeAndChoice.first,
                soloModeKeyFor(modeAndChoice.first).value_or(QString()), modeAndChoice.second });
        }
        return list;
    }();
    return entries;
}

// The match is case-sensitive, and the entry is returned as a copy.
std::optional<AcademyLauncherEntry> academyLauncherEntry(const QString& key)
{
    for (const AcademyLauncherEntry& entry : academyLauncherEntries()) {
        if (entry.key == key) {
            return entry;
        }
    }
    return std::nullopt;
}

} // namespace tarvex::training
