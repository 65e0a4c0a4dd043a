/*
 * Reads the Academy's statistics from JSON data packs and keeps the results in memory. The short
 * way is one ready-made statistics file; if that fails, fetchLiveStats counts the entries in the
 * competition packs themselves, and if that fails too it hands out built-in figures. Reading and
 * parsing go through readJson, whose exceptions are turned into a log line and a substitute result
 * by the public methods. The caches are plain members without a lock, so calls on one loader must
 * not overlap.
 */
#include "modes/academy/academy_stats_loader.h"

#include "platform/debug_log.h"

#include <QLocale>
#include <QStringList>

#include <stdexcept>

namespace tarvex::academy
{

namespace
{

// Both lists are matched by position with the pointer arrays in countFromData, so their order has
// to change together. The spelling matters too, as the names become parts of asset names and the
// tiers are also JSON keys.
const char* const kEventGroups[] = { "APM", "APW", "ARM", "ARW" };
const char* const kTiers[] = { "Beginner", "Amateur", "Pro", "Elite", "Champion" };

int listSize(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return 0;
    }
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? static_cast<int>(found->size()) : 0;
}

// Returns a reference into the object passed in, so that object must outlive the result; never
// pass a temporary. The static empty object gives the other cases something that stays valid, and
// lets callers look up keys without checking first.
const Json& memberObject(const Json& object, const char* key)
{
    static const Json empty = Json::object();
    if (!object.is_object()) {
        return empty;
    }
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : empty;
}

} // namespace

QString latestCompetitionMonth(const Json& championshipData)
{
    const QString fallback = QStringLiteral("April 2026");
    try {
        if (!championshipData.is_object()) {
            return fallback;
        }
        const auto list = championshipData.find("competitions");
        if (list == championshipData.end() || !list->is_array()) {
            return fallback;
        }
        std::optional<QString> latest;
        for (const Json& item : *list) {
            if (!item.is_object()) {
                continue;
            }
            const auto date = item.find("date");
            if (date == item.end()) {
                continue;
            }
            // A date of another type means the file is not what it claims; no month is read from it.
            if (!date->is_string()) {
                return fallback;
            }
            const QString text = QString::fromStdString(date->get<std::string>());
            // Compared as text, which matches date order only for year-first dates with padded
            // months and days: "2026-04-18" is greater than "2025-11-02". Being optional, latest
            // tells "no date seen" apart from an empty date.
            if (!latest || text > *latest) {
                latest = text;
            }
        }
        if (!latest) {
            return fallback;
        }
        // "2026-04-18" splits into "2026", "04" and "18"; month 4 gives "April 2026". A month that
        // is not a number from 1 to 12 is kept as written, so "2026-13" gives "13 2026". The
        // locale is fixed to English, whatever the system uses.
        const QStringList parts = latest->split(QLatin1Char('-'));
        if (parts.size() < 2) {
            return *latest;
        }
        bool ok = false;
        const int month = parts.at(1).toInt(&ok);
        const QString name = ok && month >= 1 && month <= 12
            ? QLocale(QLocale::English).monthName(month, QLocale::LongFormat)
            : parts.at(1);
        return name + QLatin1Char(' ') + parts.at(0);
    } catch (...) {
        return fallback;
    }
}

AcademyStatsLoader::AcademyStatsLoader(shell::PackBytesLoader loader)
    : m_loader(std::move(loader))
{
}

Json AcademyStatsLoader::readJson(const QString& asset) const
{
    const QString text = shell::loadScrambledDataPack(asset, m_loader);
    return Json::parse(text.toStdString());
}

AcademyStats AcademyStatsLoader::loadAcademyStats()
{
    if (m_fileCache) {
        return *m_fileCache;
    }
    try {
        const Json json = readJson(QString::fromLatin1(statsAsset));
        if (!json.is_object()) {
            throw std::runtime_error("the statistics file is not an object");
        }
        m_fileCache = academyStatsFromMap(json);
        return *m_fileCache;
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("loadAcademyStats failed, using fallback: ") + QString::fromUtf8(error.what()));
    }
    // The file cache stays empty on this path, so the next call tries the file again. A file that
    // is an object but lacks some keys does not end up here: it counts as read, with 0 for those
    // counts.
    AcademyStats fallback = academyStatsFallback();
    fallback.isFallback = true;
    return fallback;
}

AcademyStats AcademyStatsLoader::loadAcademyStatsCached()
{
    if (m_hubCache) {
        return *m_hubCache;
    }
    const AcademyStats stats = loadAcademyStats();
    if (!stats.isFallback) {
        m_hubCache = stats;
    }
    return stats;
}

AcademyStats AcademyStatsLoader::fetchLiveStats()
{
    if (m_liveCache) {
        return *m_liveCache;
    }
    // A file result is flagged only when it failed, so this flag decides whether the packs are
    // counted. The figures stored further down carry no flag, neither the counted ones nor the
    // built-in ones.
    const AcademyStats fromFile = loadAcademyStats();
    if (!fromFile.isFallback) {
        m_liveCache = fromFile;
        return *m_liveCache;
    }
    try {
        m_liveCache = countFromData();
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("AcademyTourService.fetchLiveStats failed: ") + QString::fromUtf8(error.what()));
        m_liveCache = academyStatsFallback();
    }
    return *m_liveCache;
}

// Reads 26 packs: the championship data, 4 finals, 20 shadow files and the difficulty levels. An
// exception from one of them drops the whole count, so a half-filled result never reaches the
// caller.
AcademyStats AcademyStatsLoader::countFromData() const
{
    AcademyStats stats;
    const Json championship = readJson(QStringLiteral("assets/competitions/10m_championship_sim.json"));
    const Json& metadata = memberObject(championship, "metadata");
    // The contains test has to come first, because operator[] on a const JSON object must not be
    // given a missing key.
    stats.totalEntries = metadata.contains("total_entries") ? wholeCount(metadata["total_entries"]) : 0;
    stats.totalCompetitions
        = metadata.contains("total_competitions") ? wholeCount(metadata["total_competitions"]) : 0;
    stats.latestDate = latestCompetitionMonth(championship);

    int* finals[] = { &stats.finalsAPM, &stats.finalsAPW, &stats.finalsARM, &stats.finalsARW };
    for (int group = 0; group < 4; ++group) {
        const Json data = readJson(
            QStringLiteral("assets/competitions/10m_finals_") + QLatin1String(kEventGroups[group]) + ".json");
        *finals[group] = listSize(data, "entries");
    }
    stats.totalFinalists = stats.finalsAPM + stats.finalsAPW + stats.finalsARM + stats.finalsARW;

    for (const char* group : kEventGroups) {
        for (const char* tier : kTiers) {
            // The tier is lower-cased for the asset name only, as in
            // "10m_shadow_APM_beginner.json"; the difficulty lookup below uses it capitalised.
            const Json data
                = readJson(QStringLiteral("assets/competitions/10m_shadow_") + QLatin1String(group)
                    + QLatin1Char('_') + QString::fromLatin1(tier).toLower() + QStringLiteral(".json"));
            stats.totalOpponents += listSize(data, "entries");
        }
    }

    const Json difficulty = readJson(QStringLiteral("assets/competitions/difficulty_levels.json"));
    int* tiers[] = { &stats.beginnerCount, &stats.amateurCount, &stats.proCount, &stats.eliteCount,
        &stats.championCount };
    const Json& events = memberObject(difficulty, "events");
    for (const auto& [name, event] : events.items()) {
        for (int tier = 0; tier < 5; ++tier) {
            const Json& level = memberObject(event, kTiers[tier]);
            if (level.contains("total_athletes")) {
                *tiers[tier] += wholeCount(level["total_athletes"]);
            }
        }
    }
    stats.rankMeAthletes
        = stats.beginnerCount + stats.amateurCount + stats.proCount + stats.eliteCount + stats.championCount;
    return stats;
}

} // namespace tarvex::academy
