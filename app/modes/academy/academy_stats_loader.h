#pragma once

#include "modes/academy/academy_stats.h"
#include "shell/data_pack_reader.h"

#include <optional>

namespace tarvex::academy
{

// "April 2026" from the greatest "date" of a Championship Sim data object's "competitions".
QString latestCompetitionMonth(const Json& championshipData);

// The Academy's statistics for the whole run, from the statistics pack, else from the historical
// data packs, else the built-in figures. Three caches with their own rules: the file's figures
// once read; the hub's only when not the fallback; the live ones whatever they are, so a failed
// live count is never tried again.
class AcademyStatsLoader
{
public:
    // Without a loader the packs come from the application's resources.
    explicit AcademyStatsLoader(shell::PackBytesLoader loader = {});

    // The statistics file, or the built-in figures with isFallback set (not cached).
    AcademyStats loadAcademyStats();
    // For the lane display's tour and popups.
    AcademyStats loadAcademyStatsCached();
    // For the desktop's tour and popups: never isFallback.
    AcademyStats fetchLiveStats();

    static constexpr const char* statsAsset = "assets/competitions/academy_stats.json";

private:
    Json readJson(const QString& asset) const;
    AcademyStats countFromData() const;

    shell::PackBytesLoader m_loader;
    std::optional<AcademyStats> m_fileCache;
    std::optional<AcademyStats> m_hubCache;
    std::optional<AcademyStats> m_liveCache;
};

} // namespace tarvex::academy
