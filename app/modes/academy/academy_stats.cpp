/*
 * Converts the Academy's counts between JSON and AcademyStats and supplies a set of built-in
 * figures. One table pairs JSON keys with struct members, so reading and writing walk the same
 * list and use the same names. The date is text and is handled beside the table in both
 * directions. Nothing here keeps state between calls.
 */
#include "modes/academy/academy_stats.h"

#include <cmath>
#include <limits>

namespace tarvex::academy
{

namespace
{

// Lets one loop reach any int member through stats.*field.member. A new count needs a row in the
// table, or it is neither read nor written.
struct StatsField {
    const char* key;
    int AcademyStats::*member;
};

const StatsField kStatsFields[] = {
    { "totalEntries", &AcademyStats::totalEntries },
    { "totalCompetitions", &AcademyStats::totalCompetitions },
    { "totalOpponents", &AcademyStats::totalOpponents },
    { "totalFinalists", &AcademyStats::totalFinalists },
    { "finalsAPM", &AcademyStats::finalsAPM },
    { "finalsAPW", &AcademyStats::finalsAPW },
    { "finalsARM", &AcademyStats::finalsARM },
    { "finalsARW", &AcademyStats::finalsARW },
    { "opponentsAPM", &AcademyStats::opponentsAPM },
    { "opponentsAPW", &AcademyStats::opponentsAPW },
    { "opponentsARM", &AcademyStats::opponentsARM },
    { "opponentsARW", &AcademyStats::opponentsARW },
    { "rankMeAthletes", &AcademyStats::rankMeAthletes },
    { "beginnerCount", &AcademyStats::beginnerCount },
    { "amateurCount", &AcademyStats::amateurCount },
    { "proCount", &AcademyStats::proCount },
    { "eliteCount", &AcademyStats::eliteCount },
    { "championCount", &AcademyStats::championCount },
};

const QString kDefaultLatestDate = QStringLiteral("April 2026");

} // namespace

int wholeCount(const Json& value)
{
    if (!value.is_number()) {
        return 0;
    }
    // Truncation comes before the range test, so 2147483647.5 becomes 2147483647 and is kept. NaN,
    // infinities and larger values give 0, because casting a double outside the range of int is
    // undefined.
    const double number = std::trunc(value.get<double>());
    if (!std::isfinite(number) || number > std::numeric_limits<int>::max()
        || number < std::numeric_limits<int>::min()) {
        return 0;
    }
    return static_cast<int>(number);
}

AcademyStats academyStatsFromMap(const Json& map)
{
    AcademyStats stats;
    if (!map.is_object()) {
        return stats;
    }
    for (const StatsField& field : kStatsFields) {
        const auto found = map.find(field.key);
        stats.*field.member = found != map.end() ? wholeCount(*found) : 0;
    }
    const auto date = map.find("latestDate");
    if (date != map.end() && date->is_string() && !date->get<std::string>().empty()) {
        stats.latestDate = QString::fromStdString(date->get<std::string>());
    } else {
        stats.latestDate = kDefaultLatestDate;
    }
    return stats;
}

Json academyStatsToMap(const AcademyStats& stats)
{
    Json map = Json::object();
    for (const StatsField& field : kStatsFields) {
        map[field.key] = stats.*field.member;
    }
    map["latestDate"] = stats.latestDate.toStdString();
    return map;
}

AcademyStats academyStatsFallback()
{
    // The four finals counts add up to the total: 707 + 689 + 778 + 756 = 2930. The per-event
    // opponent counts stay 0, so the desktop tour quotes totalOpponents under the label "10m".
    AcademyStats stats;
    stats.totalEntries = 19553;
    stats.totalCompetitions = 69;
    stats.totalOpponents = 19407;
    stats.totalFinalists = 2930;
    stats.finalsAPM = 707;
    stats.finalsAPW = 689;
    stats.finalsARM = 778;
    stats.finalsARW = 756;
    stats.rankMeAthletes = 10058;
    stats.beginnerCount = 2617;
    stats.amateurCount = 2608;
    stats.proCount = 3057;
    stats.eliteCount = 1444;
    stats.championCount = 332;
    stats.latestDate = kDefaultLatestDate;
    return stats;
}

} // namespace tarvex::academy
