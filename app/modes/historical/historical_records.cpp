/*
 * Converts the historical records between JSON rows and their structs, and names the finals tiers
 * for storage and display. Reading goes through small helpers that treat null like an absent key
 * and throw HistoricalRowError for a missing required value or a wrong type. Shot scores and
 * coordinates are the exception: they are read leniently and fall back to 0. The map functions
 * write the same keys the readers expect, so a written athlete or finalist can be read back.
 */
#include "modes/historical/historical_records.h"

#include <cmath>

namespace tarvex::historical
{

namespace
{

// Returns a reference into the row, so the row must outlive its use. The object check comes first
// so that a malformed row is reported as such and not as a missing key.
const Json& requiredMember(const Json& row, const char* key)
{
    if (!row.is_object()) {
        throw HistoricalRowError("a row is not an object");
    }
    const auto found = row.find(key);
    if (found == row.end() || found->is_null()) {
        throw HistoricalRowError(std::string("missing \"") + key + "\"");
    }
    return *found;
}

// Gives null both for an absent key and for an explicit JSON null, so callers need one test for
// the two cases.
const Json* optionalMember(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found == row.end() || found->is_null() ? nullptr : &*found;
}

// Always throws, which is why the callers can go on to convert the value without an else branch.
[[noreturn]] void wrongType(const char* key, const char* type)
{
    throw HistoricalRowError(std::string("\"") + key + "\" is not " + type);
}

QString textOf(const Json& value, const char* key)
{
    if (!value.is_string()) {
        wrongType(key, "a text");
    }
    return QString::fromStdString(value.get<std::string>());
}

int integerOf(const Json& value, const char* key)
{
    // A number written with a fraction is refused even when it is whole: 24 passes, 24.0 does not.
    if (!value.is_number_integer()) {
        wrongType(key, "an integer");
    }
    return value.get<int>();
}

double realOf(const Json& value, const char* key)
{
    // Integers are accepted too, so a total written as 242 is read as 242.0.
    if (!value.is_number()) {
        wrongType(key, "a number");
    }
    return value.get<double>();
}

QString requiredText(const Json& row, const char* key)
{
    return textOf(requiredMember(row, key), key);
}

int requiredInteger(const Json& row, const char* key)
{
    return integerOf(requiredMember(row, key), key);
}

double requiredReal(const Json& row, const char* key)
{
    return realOf(requiredMember(row, key), key);
}

// The fallback covers an absent or null value; a value of another type still throws.
QString optionalText(const Json& row, const char* key, const QString& fallback = {})
{
    const Json* value = optionalMember(row, key);
    return value ? textOf(*value, key) : fallback;
}

int optionalInteger(const Json& row, const char* key, int fallback)
{
    const Json* value = optionalMember(row, key);
    return value ? integerOf(*value, key) : fallback;
}

// The list must be present but may be empty. One element that is not a number rejects the whole
// row.
QList<double> realSeries(const Json& row, const char* key)
{
    const Json& list = requiredMember(row, key);
    if (!list.is_array()) {
        wrongType(key, "a list");
    }
    QList<double> series;
    for (const Json& value : list) {
        series.append(realOf(value, key));
    }
    return series;
}

QList<HistoricalShot> shotList(const Json& row)
{
    const Json* list = optionalMember(row, "shots");
    return list ? readRows<HistoricalShot>(*list, "\"shots\"") : QList<HistoricalShot> {};
}

Json realList(const QList<double>& values)
{
    // Starting from an array makes an empty series come out as [] and not as null, which
    // realSeries would reject as missing.
    Json list = Json::array();
    for (double value : values) {
        list.push_back(value);
    }
    return list;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

QString toStoredName(FinalsCompetitionTier tier)
{
    switch (tier) {
    case FinalsCompetitionTier::international:
        return QStringLiteral("international");
    case FinalsCompetitionTier::regional:
        return QStringLiteral("regional");
    case FinalsCompetitionTier::nationalOpen:
        // nationalOpen leaves the switch for the final return, so each path returns a name.
        break;
    }
    return QStringLiteral("nationalOpen");
}

// Compares against the output of toStoredName, so the two directions cannot drift apart. A name
// that matches no listed tier gives nationalOpen.
FinalsCompetitionTier finalsTierFromStoredName(const QString& name)
{
    for (FinalsCompetitionTier tier : kFinalsTiers) {
        if (toStoredName(tier) == name) {
            return tier;
        }
    }
    return FinalsCompetitionTier::nationalOpen;
}

QString finalsTierText(FinalsCompetitionTier tier)
{
    return QStringLiteral("FinalsCompetitionTier.") + toStoredName(tier);
}

QString finalsTierLabel(FinalsCompetitionTier tier)
{
    switch (tier) {
    case FinalsCompetitionTier::international:
        return QStringLiteral("International");
    case FinalsCompetitionTier::regional:
        return QStringLiteral("Regional");
    case FinalsCompetitionTier::nationalOpen:
        break;
    }
    return QStringLiteral("National / Open");
}

// Built from the stored name, for example "shadow_finals:regional", so changing a stored name also
// changes this key.
QString shadowFinalsKey(FinalsCompetitionTier tier)
{
    return QStringLiteral("shadow_finals:") + toStoredName(tier);
}

// Accepts a number or a text holding one: " 10.4 " gives 10.4. Unreadable text, NaN, null and
// other types give 0.0, so a result of 0 does not tell whether the value was really zero.
double lenientNumber(const Json& value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isnan(number) ? 0.0 : number;
    }
    if (value.is_string()) {
        bool ok = false;
        const double number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        return ok && !std::isnan(number) ? number : 0.0;
    }
    return 0.0;
}

HistoricalShot HistoricalShot::fromJson(const Json& row)
{
    HistoricalShot shot;
    // Read first because it also checks that the row is an object before the lookups below.
    shot.shotNumber = requiredInteger(row, "shot_number");
    const auto lenient = [&row](const char* key) {
        const auto found = row.find(key);
        return found == row.end() ? 0.0 : lenientNumber(*found);
    };
    shot.score = lenient("score");
    shot.x = lenient("x");
    shot.y = lenient("y");
    // An absent value leaves innerTen unset, which stays distinct from false and is left out again
    // by toJson.
    if (const Json* inner = optionalMember(row, "inner_ten")) {
        if (!inner->is_boolean()) {
            wrongType("inner_ten", "true or false");
        }
        shot.innerTen = inner->get<bool>();
    }
    // Without this test an absent timestamp would be stored as an empty text instead of staying
    // unset.
    if (optionalMember(row, "timestamp")) {
        shot.timestamp = optionalText(row, "timestamp");
    }
    return shot;
}

Json HistoricalShot::toJson() const
{
    Json row = Json::object();
    row["shot_number"] = shotNumber;
    row["score"] = score;
    row["x"] = x;
    row["y"] = y;
    if (innerTen) {
        row["inner_ten"] = *innerTen;
    }
    if (timestamp) {
        row["timestamp"] = utf8(*timestamp);
    }
    return row;
}

DifficultyLevel DifficultyLevel::fromJson(const Json& row)
{
    DifficultyLevel level;
    level.level = requiredText(row, "level");
    level.minScore = requiredInteger(row, "min_score");
    // maxScore stays unset when the row gives no upper limit. The fallback of 0 is never used,
    // since the value is known to be present here.
    if (optionalMember(row, "max_score")) {
        level.maxScore = optionalInteger(row, "max_score", 0);
    }
    return level;
}

TierAthlete TierAthlete::fromJson(const Json& row)
{
    TierAthlete athlete;
    athlete.name = requiredText(row, "name");
    athlete.nation = requiredText(row, "nation");
    athlete.total = requiredText(row, "total");
    athlete.totalNumeric = requiredReal(row, "total_numeric");
    athlete.innerTens = optionalInteger(row, "inner_tens", 0);
    athlete.series = realSeries(row, "series");
    return athlete;
}

HistoricalFinalist HistoricalFinalist::fromJson(const Json& row)
{
    HistoricalFinalist finalist;
    finalist.name = requiredText(row, "name");
    finalist.nation = requiredText(row, "nation");
    finalist.rank = requiredInteger(row, "rank");
    finalist.totalNumeric = requiredReal(row, "total_numeric");
    // A row without num_shots counts as 25 shots and therefore fails hasFullGoldData, which asks
    // for 24.
    finalist.numShots = optionalInteger(row, "num_shots", 25);
    finalist.series = realSeries(row, "series");
    finalist.shots = shotList(row);
    finalist.competition = optionalText(row, "competition");
    finalist.city = optionalText(row, "city");
    finalist.country = optionalText(row, "country");
    finalist.date = optionalText(row, "date");
    return finalist;
}

// Requires the winner's complete record: rank 1, 24 declared shots, 9 series values and 24 shot
// rows. A winner with 23 shot rows is refused even if num_shots says 24. The gold medalist list
// and the counts per tier both rely on this test.
bool HistoricalFinalist::hasFullGoldData() const
{
    return rank == 1 && numShots == 24 && series.size() == 9 && shots.size() == 24;
}

ChampSimCompetition ChampSimCompetition::fromJson(const Json& row)
{
    ChampSimCompetition competition;
    competition.id = requiredText(row, "id");
    competition.name = requiredText(row, "name");
    competition.city = requiredText(row, "city");
    competition.date = requiredText(row, "date");
    competition.country = optionalText(row, "country");
    competition.category = optionalText(row, "category", QStringLiteral("national"));
    competition.ageGroup = optionalText(row, "age_group", QStringLiteral("senior"));
    // The list of event groups is required, and each element must be a text;
    // championshipSimCompetitions filters on it.
    const Json& events = requiredMember(row, "events");
    if (!events.is_array()) {
        wrongType("events", "a list");
    }
    for (const Json& event : events) {
        competition.events.append(textOf(event, "events"));
    }
    return competition;
}

ChampSimEntry ChampSimEntry::fromJson(const Json& row)
{
    ChampSimEntry entry;
    entry.name = requiredText(row, "name");
    entry.nation = requiredText(row, "nation");
    entry.rank = requiredInteger(row, "rank");
    // The total text may be absent here, unlike in the other athlete rows, while the numeric total
    // is still required.
    entry.total = optionalText(row, "total");
    entry.totalNumeric = requiredReal(row, "total_numeric");
    entry.innerTens = optionalInteger(row, "inner_tens", 0);
    entry.series = realSeries(row, "series");
    entry.competitionId = requiredText(row, "competition_id");
    return entry;
}

HistoricalAthleteEntry HistoricalAthleteEntry::fromJson(const Json& row)
{
    HistoricalAthleteEntry entry;
    entry.rank = requiredInteger(row, "rank");
    entry.name = requiredText(row, "name");
    entry.nation = requiredText(row, "nation");
    entry.total = requiredText(row, "total");
    entry.totalNumeric = requiredReal(row, "total_numeric");
    entry.innerTens = optionalInteger(row, "inner_tens", 0);
    entry.series = realSeries(row, "series");
    if (optionalMember(row, "athlete_running_id")) {
        entry.athleteRunningId = optionalText(row, "athlete_running_id");
    }
    // The default here is 60 shots, not the 25 used for a finalist.
    entry.numShots = optionalInteger(row, "num_shots", 60);
    entry.shots = shotList(row);
    entry.competition = optionalText(row, "competition");
    entry.city = optionalText(row, "city");
    entry.country = optionalText(row, "country");
    entry.date = optionalText(row, "date");
    return entry;
}

// Writes each key that fromJson reads, including those that are optional there, so defaults are
// stored as explicit values.
Json historicalAthleteEntryToMap(const HistoricalAthleteEntry& entry)
{
    Json map = Json::object();
    map["rank"] = entry.rank;
    map["name"] = utf8(entry.name);
    map["nation"] = utf8(entry.nation);
    map["total"] = utf8(entry.total);
    map["total_numeric"] = entry.totalNumeric;
    map["inner_tens"] = entry.innerTens;
    map["series"] = realList(entry.series);
    // An unset id is written as null, which the reader treats as absent, so it comes back unset.
    map["athlete_running_id"] = entry.athleteRunningId ? Json(utf8(*entry.athleteRunningId)) : Json(nullptr);
    map["num_shots"] = entry.numShots;
    Json shots = Json::array();
    for (const HistoricalShot& shot : entry.shots) {
        shots.push_back(shot.toJson());
    }
    map["shots"] = std::move(shots);
    map["competition"] = utf8(entry.competition);
    map["city"] = utf8(entry.city);
    map["country"] = utf8(entry.country);
    map["date"] = utf8(entry.date);
    return map;
}

HistoricalAthleteEntry historicalAthleteEntryFromMap(const Json& map)
{
    return HistoricalAthleteEntry::fromJson(map);
}

// The counterpart of HistoricalFinalist::fromJson. It writes the shot count explicitly, so a
// 24-shot final does not turn into the default of 25 when read back.
Json historicalFinalistToMap(const HistoricalFinalist& finalist)
{
    Json map = Json::object();
    map["name"] = utf8(finalist.name);
    map["nation"] = utf8(finalist.nation);
    map["rank"] = finalist.rank;
    map["total_numeric"] = finalist.totalNumeric;
    map["num_shots"] = finalist.numShots;
    map["series"] = realList(finalist.series);
    Json shots = Json::array();
    for (const HistoricalShot& shot : finalist.shots) {
        shots.push_back(shot.toJson());
    }
    map["shots"] = std::move(shots);
    map["competition"] = utf8(finalist.competition);
    map["city"] = utf8(finalist.city);
    map["country"] = utf8(finalist.country);
    map["date"] = utf8(finalist.date);
    return map;
}

} // namespace tarvex::historical
