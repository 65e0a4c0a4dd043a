#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tarvex::historical
{

// A row that breaks a required key (missing or of another type): the whole file is refused.
class HistoricalRowError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The level of a historical final's competition.
enum class FinalsCompetitionTier { international, regional, nationalOpen };

QString toStoredName(FinalsCompetitionTier tier);
// Unknown names give nationalOpen.
FinalsCompetitionTier finalsTierFromStoredName(const QString& name);
// "FinalsCompetitionTier.international".
QString finalsTierText(FinalsCompetitionTier tier);
// "International", "Regional", "National / Open".
QString finalsTierLabel(FinalsCompetitionTier tier);
// The favourites scope of a tier's gold medalists: "shadow_finals:" and the stored name.
QString shadowFinalsKey(FinalsCompetitionTier tier);

inline constexpr FinalsCompetitionTier kFinalsTiers[] = { FinalsCompetitionTier::international,
    FinalsCompetitionTier::regional, FinalsCompetitionTier::nationalOpen };

struct HistoricalShot {
    int shotNumber = 0;
    double score = 0.0;
    // Metres, y up.
    double x = 0.0;
    double y = 0.0;
    std::optional<bool> innerTen;
    std::optional<QString> timestamp;

    static HistoricalShot fromJson(const Json& row);
    Json toJson() const;
    bool operator==(const HistoricalShot&) const = default;
};

struct DifficultyLevel {
    QString level;
    int minScore = 0;
    std::optional<int> maxScore;

    static DifficultyLevel fromJson(const Json& row);
    bool operator==(const DifficultyLevel&) const = default;
};

struct TierAthlete {
    QString name;
    QString nation;
    QString total;
    double totalNumeric = 0.0;
    int innerTens = 0;
    // As the results list them, in the event's scoring (tenths for decimal events).
    QList<double> series;

    static TierAthlete fromJson(const Json& row);
    bool operator==(const TierAthlete&) const = default;
};

struct HistoricalFinalist {
    QString name;
    QString nation;
    int rank = 0;
    double totalNumeric = 0.0;
    int numShots = 25;
    QList<double> series;
    QList<HistoricalShot> shots;
    QString competition;
    QString city;
    QString country;
    // Year first, so that text order is date order.
    QString date;

    static HistoricalFinalist fromJson(const Json& row);
    // Gold with the whole medal match: rank 1, 24 shots, 9 series and 24 shot records.
    bool hasFullGoldData() const;
    bool operator==(const HistoricalFinalist&) const = default;
};

struct ChampSimCompetition {
    QString id;
    QString name;
    QString city;
    QString country;
    QString date;
    QString category = QStringLiteral("national");
    QString ageGroup = QStringLiteral("senior");
    QList<QString> events;

    static ChampSimCompetition fromJson(const Json& row);
    bool operator==(const ChampSimCompetition&) const = default;
};

struct ChampSimEntry {
    QString name;
    QString nation;
    int rank = 0;
    QString total;
    double totalNumeric = 0.0;
    int innerTens = 0;
    QList<double> series;
    QString competitionId;

    static ChampSimEntry fromJson(const Json& row);
    bool operator==(const ChampSimEntry&) const = default;
};

struct HistoricalAthleteEntry {
    int rank = 0;
    QString name;
    QString nation;
    QString total;
    double totalNumeric = 0.0;
    int innerTens = 0;
    QList<double> series;
    std::optional<QString> athleteRunningId;
    int numShots = 60;
    QList<HistoricalShot> shots;
    QString competition;
    QString city;
    QString country;
    QString date;

    static HistoricalAthleteEntry fromJson(const Json& row);
    bool operator==(const HistoricalAthleteEntry&) const = default;
};

// The fourteen keys in their order; the map reads back equal.
Json historicalAthleteEntryToMap(const HistoricalAthleteEntry& entry);
HistoricalAthleteEntry historicalAthleteEntryFromMap(const Json& map);
// A finalist in the keys HistoricalFinalist::fromJson reads; it reads back equal.
Json historicalFinalistToMap(const HistoricalFinalist& finalist);

// One historical final, summed up from its finalists.
struct FinalsCompetition {
    QString title;
    QString city;
    QString date;
    QString goldName;
    QString goldNation;
    double goldTotal = 0.0;
    int finalistCount = 0;
    // The "<competition>_<city>_<date>" of its finalists: picks exactly this final's opponents.
    QString groupKey;

    bool operator==(const FinalsCompetition&) const = default;
};

// A number as a real; a text parsed as a real (0 when it does not parse or is NaN); 0 otherwise.
double lenientNumber(const Json& value);

// The rows of a JSON array, each read by the record's reader; raises for a missing or odd list.
template <typename Record> QList<Record> readRows(const Json& rows, const char* what)
{
    if (!rows.is_array()) {
        throw HistoricalRowError(std::string(what) + " is not a list");
    }
    QList<Record> records;
    records.reserve(static_cast<qsizetype>(rows.size()));
    for (const Json& row : rows) {
        records.append(Record::fromJson(row));
    }
    return records;
}

} // namespace tarvex::historical
