#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex::academy
{

// How much historical competition data stands behind the Academy's modes.
struct AcademyStats {
    int totalEntries = 0;
    int totalCompetitions = 0;
    int totalOpponents = 0;
    int totalFinalists = 0;
    int finalsAPM = 0;
    int finalsAPW = 0;
    int finalsARM = 0;
    int finalsARW = 0;
    int opponentsAPM = 0;
    int opponentsAPW = 0;
    int opponentsARM = 0;
    int opponentsARW = 0;
    int rankMeAthletes = 0;
    int beginnerCount = 0;
    int amateurCount = 0;
    int proCount = 0;
    int eliteCount = 0;
    int championCount = 0;
    QString latestDate = QStringLiteral("April 2026");
    // Set only on the built-in figures handed out after the statistics file could not be read.
    bool isFallback = false;

    bool operator==(const AcademyStats&) const = default;
};

// Counts truncate to whole numbers (0 when missing or not a number); the date "April 2026" when
// missing or empty. Never throws.
AcademyStats academyStatsFromMap(const Json& map);
// The 19 stored keys in their order, without the fallback flag.
Json academyStatsToMap(const AcademyStats& stats);
// The built-in figures, isFallback false.
AcademyStats academyStatsFallback();

// A JSON number truncated to an integer, 0 for anything else.
int wholeCount(const Json& value);

} // namespace tarvex::academy
