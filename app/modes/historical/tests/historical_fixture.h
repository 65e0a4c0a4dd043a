/*
 * Builds small competition packs for the tests, in the JSON shape the loader reads. Helpers make
 * shot rows, finalists and whole finals, which are combined into one document per file. The last
 * function writes the complete set into a pack folder, after which a test can remove or damage
 * single files. Names, totals and row positions are fixed because tests address them directly.
 */
#pragma once

#include "modes/historical/competition_data.h"
#include "tests/support/pack_folder.h"

#include <qcoro/qcorotask.h>

namespace tarvex::historical::test
{

inline const char* const kGroups[] = { "APM", "APW", "ARM", "ARW" };

inline QString finalsFile(const QString& group)
{
    return QStringLiteral("assets/competitions/10m_finals_") + group + QStringLiteral(".json");
}

inline const QString kChampionshipFile = QStringLiteral("assets/competitions/10m_championship_sim.json");
inline const QString kDifficultyFile = QStringLiteral("assets/competitions/difficulty_levels.json");

inline Json shotRows(int count)
{
    // Shot numbers run from 1, so the row at index 5 is shot 6. The inner ten and the timestamp
    // are left out, as both are optional in a shot.
    Json shots = Json::array();
    for (int i = 1; i <= count; ++i) {
        shots.push_back(Json { { "shot_number", i }, { "score", 10.1 }, { "x", 0.001 }, { "y", -0.002 } });
    }
    return shots;
}

// One finalist; a winner with full data has 24 shots, 9 series and 24 shot rows.
inline Json finalist(const std::string& name, int rank, double total, const std::string& competition,
    const std::string& city, const std::string& date, bool fullData = true)
{
    Json row { { "name", name }, { "nation", "GER" }, { "rank", rank }, { "total_numeric", total } };
    if (fullData) {
        row["num_shots"] = 24;
        row["series"] = Json::array({ 50.1, 50.2, 20.1, 20.2, 20.3, 20.4, 20.5, 20.6, 20.7 });
        row["shots"] = shotRows(24);
    } else {
        // The short form has two series and leaves out num_shots and shots, so it lacks what full
        // gold data needs.
        row["series"] = Json::array({ 50.1, 50.2 });
    }
    row["competition"] = competition;
    row["city"] = city;
    row["date"] = date;
    return row;
}

// A final of count finalists named "<prefix><rank>", written in the given rank order.
inline void addFinal(Json& entries, const std::string& prefix, int count, const std::string& competition,
    const std::string& city, const std::string& date, double goldTotal, bool reversed = false)
{
    // Reversed writes the last rank first, so the winner is not the first row of the final. Totals
    // drop by one point per rank: a goldTotal of 243.0 gives rank 1 a total of 242.0 and rank 8
    // one of 235.0.
    for (int i = 0; i < count; ++i) {
        const int rank = reversed ? count - i : i + 1;
        entries.push_back(
            finalist(prefix + std::to_string(rank), rank, goldTotal - rank, competition, city, date));
    }
}

// The finals of the query tests, for APM: three tiers, a six-finalist final, and two finals in one
// city on one date.
inline Json fixtureFinals()
{
    Json entries = Json::array();
    // The reversed final comes first in the file. Its ranks run from 8 down to 1, so entry 3 of
    // the document is rank 5.
    addFinal(entries, "wc", 8, "ISSF World Cup Cairo", "Cairo", "2024-03-01", 243.0, true);
    addFinal(entries, "sea", 8, "sea GAMES Hanoi", "Hanoi", "2025-05-02", 240.0);
    addFinal(entries, "nat", 8, "Dutch Nationals", "Apeldoorn", "2023-01-09", 238.0);
    addFinal(entries, "six", 6, "ISSF World Cup Lima", "Lima", "2026-01-01", 244.0);
    // This final and the next differ in the competition name but not in city or date, so a group
    // key without the name would merge their 14 finalists.
    addFinal(entries, "spring", 7, "Hannover Spring Open", "Hannover", "2025-03-22", 236.0);
    addFinal(entries, "club", 7, "Hannover Club Cup", "Hannover", "2025-03-22", 235.0);
    addFinal(entries, "wch", 8, "ISSF World Championship Baku", "Baku", "2025-09-01", 241.0);
    return Json { { "entries", entries } };
}

inline Json fixtureChampionship()
{
    // The first competition sets category and age_group to values other than the struct defaults,
    // while the second leaves both out. APM is listed by both competitions and ARW by the first
    // alone.
    Json competitions = Json::array();
    competitions.push_back(Json { { "id", "c1" }, { "name", "Cup One" }, { "city", "Suhl" },
        { "date", "2025-02-01" }, { "category", "international" }, { "age_group", "junior" },
        { "events", Json::array({ "APM", "ARW" }) } });
    competitions.push_back(Json { { "id", "c2" }, { "name", "Cup Two" }, { "city", "Pune" },
        { "date", "2025-03-01" }, { "events", Json::array({ "APM" }) } });
    Json apm = Json::array();
    // The text and the number agree, as "571" and 571.0 for the first row. The series mixes 95.7
    // with whole numbers, so the reader meets both kinds of JSON number. Two entries belong to c1
    // and the third to c2.
    for (int i = 1; i <= 3; ++i) {
        apm.push_back(Json { { "name", "A" + std::to_string(i) }, { "nation", "IND" }, { "rank", i },
            { "total", "57" + std::to_string(i) }, { "total_numeric", 570.0 + i },
            { "series", Json::array({ 95.7, 96, 97, 94, 95, 96 }) },
            { "competition_id", i == 3 ? "c2" : "c1" } });
    }
    // The metadata repeats the counts of the rows built above, so it must change along with them.
    return Json { { "competitions", competitions }, { "entries", { { "APM", apm } } },
        { "metadata", { { "total_entries", 3 }, { "total_competitions", 2 } } } };
}

inline Json fixtureDifficulty()
{
    Json levels = Json::array();
    levels.push_back(Json { { "level", "Beginner" }, { "min_score", 540 }, { "max_score", 559 } });
    // The top level has no max_score, which stands for an open upper end.
    levels.push_back(Json { { "level", "Champion" }, { "min_score", 583 } });
    Json athlete { { "name", "T1" }, { "nation", "FRA" }, { "total", "585" }, { "total_numeric", 585 },
        { "series", Json::array({ 97.9, 98, 97, 98, 97, 98 }) } };
    // Athletes sit under their event and then their level name, while the score bounds are kept
    // apart under "levels".
    return Json { { "levels", { { "APM", levels } } },
        { "events",
            { { "APM",
                { { "Champion",
                    { { "total_athletes", 1 }, { "athletes", Json::array({ athlete }) } } } } } } } };
}

// Every file the loader reads, with the fixture finals for APM and one final for the others.
inline void writeFixtureData(tarvex::test::PackFolder& packs)
{
    // Six files in total, the number of reads the loading tests expect: these two and four finals
    // packs. The group name is the name prefix in the other three finals, so they hold "APW1" to
    // "APW8" and so on.
    packs.write(kChampionshipFile, fixtureChampionship());
    packs.write(kDifficultyFile, fixtureDifficulty());
    packs.write(finalsFile(QStringLiteral("APM")), fixtureFinals());
    for (const char* group : { "APW", "ARM", "ARW" }) {
        Json entries = Json::array();
        addFinal(entries, group, 8, "Grand Prix Plzen", "Plzen", "2024-05-18", 240.0);
        packs.write(finalsFile(QLatin1String(group)), Json { { "entries", entries } });
    }
}

} // namespace tarvex::historical::test
