/*
 * Stores the results of three field modes as JSON detail and reads them back. Each ToDetail
 * function writes a map that the FromDetail function of the same mode reads by the same keys, and
 * the RowColumns functions pair that JSON text with a few summary columns. Stored text goes
 * through decodeFieldDetail first, then to the reader of its mode. The small detail helpers throw
 * on a missing or mistyped value, and readFieldDetail turns that into an empty result, so a caller
 * gets a complete result or none.
 */
#include "modes/field/field_details.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/whole_number.h"
#include "training/stored_names.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace tarvex::field
{

namespace
{

constexpr const char* kFieldDetailTag = "ModeHistory";

// Raised by the helpers below and caught as std::exception in readFieldDetail, so it stays inside
// this code.
class FieldDetailError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets the typed readers go straight on after a failed check. For key "rank"
// and type "a number" the message is: "rank" is not a number.
[[noreturn]] void detailWrongType(const char* key, const char* type)
{
    throw FieldDetailError(std::string("\"") + key + "\" is not " + type);
}

// A key that is present but null passes here and is then refused by the type check of the caller.
// The reference points into map, so map has to outlive it.
const Json& detailRequired(const Json& map, const char* key)
{
    if (!map.is_object()) {
        throw FieldDetailError(std::string("the value holding \"") + key + "\" is not a map");
    }
    const auto found = map.find(key);
    if (found == map.end()) {
        throw FieldDetailError(std::string("missing \"") + key + "\"");
    }
    return *found;
}

// Missing and null both give nullptr, which lets writers store null for an absent value. A holder
// that is not a map still throws, and the pointer is valid as long as map is.
const Json* detailOptional(const Json& map, const char* key)
{
    if (!map.is_object()) {
        throw FieldDetailError(std::string("the value holding \"") + key + "\" is not a map");
    }
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? nullptr : &*found;
}

int detailIntOf(const Json& value, const char* key)
{
    // This branch has to come first: is_number_integer is also true for unsigned values, and one
    // above the int64 range would turn negative in the signed read below, slipping past the upper
    // limit.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            detailWrongType(key, "a whole number in range");
        }
        return static_cast<int>(value.get<std::uint64_t>());
    }
    // A number written with a fraction part is refused even when it is whole, so 3.0 does not read
    // as 3.
    if (!value.is_number_integer()) {
        detailWrongType(key, "a whole number");
    }
    const std::int64_t number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        detailWrongType(key, "a whole number in range");
    }
    return static_cast<int>(number);
}

double detailRealOf(const Json& value, const char* key)
{
    // Integers are accepted too and widened, so 97 reads as 97.0. The whole-ring series written by
    // rankMeResultToDetail depend on this.
    if (!value.is_number()) {
        detailWrongType(key, "a number");
    }
    return value.get<double>();
}

int detailInt(const Json& map, const char* key)
{
    return detailIntOf(detailRequired(map, key), key);
}

double detailReal(const Json& map, const char* key)
{
    return detailRealOf(detailRequired(map, key), key);
}

QString detailTextOf(const Json& value, const char* key)
{
    if (!value.is_string()) {
        detailWrongType(key, "a text");
    }
    return QString::fromStdString(value.get<std::string>());
}

QString detailText(const Json& map, const char* key)
{
    return detailTextOf(detailRequired(map, key), key);
}

QString detailTextOr(const Json& map, const char* key, const QString& fallback)
{
    const Json* value = detailOptional(map, key);
    return value ? detailTextOf(*value, key) : fallback;
}

bool detailBoolOf(const Json& value, const char* key)
{
    // The numbers 0 and 1 are not taken as booleans.
    if (!value.is_boolean()) {
        detailWrongType(key, "true or false");
    }
    return value.get<bool>();
}

bool detailBool(const Json& map, const char* key)
{
    return detailBoolOf(detailRequired(map, key), key);
}

const Json& detailListOf(const Json& value, const char* key)
{
    if (!value.is_array()) {
        detailWrongType(key, "a list");
    }
    return value;
}

QList<double> detailReals(const Json* list, const char* key)
{
    QList<double> values;
    // An absent list reads as empty, but a single element that is not a number fails the whole
    // detail, reported under the list's key.
    if (list != nullptr) {
        for (const Json& value : detailListOf(*list, key)) {
            values.append(detailRealOf(value, key));
        }
    }
    return values;
}

// Series are whole numbers however the number was written.
QList<int> detailWholes(const Json* list, const char* key)
{
    QList<int> values;
    if (list != nullptr) {
        for (const Json& value : detailListOf(*list, key)) {
            values.append(wholeNumber<int>(detailRealOf(value, key)));
        }
    }
    return values;
}

// Any event the nine stored names do not hold reads as 10 m air pistol.
training::EventType detailEvent(const Json& map)
{
    // A missing, null or non-text event takes the default instead of throwing, unlike the required
    // fields.
    const Json* value = detailOptional(map, "eventType");
    return value && value->is_string()
        ? training::fromStoredName<training::EventType>(QString::fromStdString(value->get<std::string>()))
        : training::EventType::airPistol10m;
}

Json detailRealList(const QList<double>& values)
{
    // Starting from an array makes an empty list store as [] rather than null.
    Json list = Json::array();
    for (double value : values) {
        list.push_back(value);
    }
    return list;
}

Json detailWholeList(const QList<int>& values)
{
    Json list = Json::array();
    for (int value : values) {
        list.push_back(value);
    }
    return list;
}

void logUnreadDetail(const char* mode, const QString& why)
{
    debugLog(kFieldDetailTag, QLatin1String(mode) + QStringLiteral(" detail does not read: ") + why);
}

// Runs a reader; every failure it meets becomes none and one log line.
template <typename Result, typename Reader>
std::optional<Result> readFieldDetail(const char* mode, const Json& detail, Reader reader)
{
    try {
        // Checked before the reader runs, so a wrong root gets its own message rather than one
        // about the first key.
        if (!detail.is_object()) {
            throw FieldDetailError("the detail is not a map");
        }
        // Exceptions from the JSON library or from the historical entry reader also end in the
        // catch below; a partly filled result is dropped with the stack.
        return reader(detail);
    } catch (const std::exception& error) {
        logUnreadDetail(mode, errorText(error));
    }
    return std::nullopt;
}

RankMeEntry rankMeEntryOf(const Json& map)
{
    RankMeEntry entry;
    entry.name = detailText(map, "name");
    entry.nation = detailText(map, "nation");
    entry.totalNumeric = detailReal(map, "totalNumeric");
    entry.innerTens = detailInt(map, "innerTens");
    entry.totalDisplay = detailText(map, "totalDisplay");
    entry.series = detailReals(detailOptional(map, "series"), "series");
    entry.isUser = detailBool(map, "isUser");
    // An absent rank reads as 0, the value that stands for no rank here.
    const Json* rank = detailOptional(map, "displayRank");
    entry.displayRank = rank ? detailIntOf(*rank, "displayRank") : 0;
    return entry;
}

TXFinalsStandingRow standingRowOf(const Json& map)
{
    TXFinalsStandingRow row;
    row.name = detailText(map, "name");
    row.nation = detailText(map, "nation");
    row.total = detailReal(map, "total");
    row.rank = detailInt(map, "rank");
    row.isUser = detailBool(map, "isUser");
    row.isEliminated = detailBool(map, "isEliminated");
    // Left unset when the round is missing or null, which matches the null that
    // txFinalsResultToDetail writes for a row without a round.
    if (const Json* round = detailOptional(map, "eliminatedInRound")) {
        row.eliminatedInRound = detailIntOf(*round, "eliminatedInRound");
    }
    row.shots = detailReals(detailOptional(map, "shots"), "shots");
    return row;
}

} // namespace

Json rankMeResultToDetail(const RankMeResult& result)
{
    // An explicit array, because the reader requires a list: an empty leaderboard left as null
    // would make the whole detail unreadable.
    Json board = Json::array();
    for (const RankMeEntry& entry : result.leaderboard) {
        Json line = Json::object();
        line["name"] = entry.name;
        line["nation"] = entry.nation;
        line["totalNumeric"] = entry.totalNumeric;
        line["innerTens"] = entry.innerTens;
        line["totalDisplay"] = entry.totalDisplay;
        // Whole rings stay whole numbers in the stored form; tenths are kept as they are.
        if (result.isIntegerScoring) {
            QList<int> whole;
            for (double series : entry.series) {
                // Rounding matters for sums held as doubles: 96.9999999 becomes 97, where a bare
                // cast would cut it to 96.
                whole.append(static_cast<int>(std::lround(series)));
            }
            line["series"] = detailWholeList(whole);
        } else {
            line["series"] = detailRealList(entry.series);
        }
        line["isUser"] = entry.isUser;
        line["displayRank"] = entry.displayRank;
        board.push_back(std::move(line));
    }
    Json map = Json::object();
    map["userRank"] = result.userRank;
    map["fieldSize"] = result.fieldSize;
    map["userTotal"] = result.userTotal;
    map["userInnerTens"] = result.userInnerTens;
    map["userName"] = result.userName;
    map["userNation"] = result.userNation;
    map["eventName"] = result.eventName;
    // The stored name is the form detailEvent looks up on reading.
    map["eventType"] = training::toStoredName(result.eventType);
    map["difficultyLevel"] = result.difficultyLevel;
    map["isIntegerScoring"] = result.isIntegerScoring;
    map["leaderboard"] = std::move(board);
    return map;
}

Json champSimResultToDetail(const ChampSimResult& result)
{
    Json field = Json::array();
    // Entries use the historical module's own map form, so their keys are set there and not in
    // this function.
    for (const historical::HistoricalAthleteEntry& entry : result.field) {
        field.push_back(historical::historicalAthleteEntryToMap(entry));
    }
    Json map = Json::object();
    map["rank"] = result.rank;
    map["totalCompetitors"] = result.totalCompetitors;
    map["userTotal"] = result.userTotal;
    map["userInnerTens"] = result.userInnerTens;
    map["competitionName"] = result.competitionName;
    map["competitionCity"] = result.competitionCity;
    map["eventName"] = result.eventName;
    map["field"] = std::move(field);
    map["gapToFinals"] = result.gapToFinals;
    map["percentileBeaten"] = result.percentileBeaten;
    map["madeFinalsCut"] = result.madeFinalsCut;
    map["isIntegerScoring"] = result.isIntegerScoring;
    map["userName"] = result.userName;
    map["userNation"] = result.userNation;
    map["userSeries"] = detailRealList(result.userSeries);
    return map;
}

Json txFinalsResultToDetail(const TXFinalsResult& result)
{
    Json standings = Json::array();
    for (const TXFinalsStandingRow& row : result.standings) {
        Json line = Json::object();
        line["name"] = row.name;
        line["nation"] = row.nation;
        line["total"] = row.total;
        line["rank"] = row.rank;
        line["isUser"] = row.isUser;
        line["isEliminated"] = row.isEliminated;
        // The key is written for every row, with null for a row that has no elimination round.
        line["eliminatedInRound"] = row.eliminatedInRound ? Json(*row.eliminatedInRound) : Json(nullptr);
        line["shots"] = detailRealList(row.shots);
        standings.push_back(std::move(line));
    }
    Json map = Json::object();
    map["standings"] = std::move(standings);
    map["userPlacement"] = result.userPlacement;
    map["userTotal"] = result.userTotal;
    map["userName"] = result.userName;
    map["userNation"] = result.userNation;
    map["eventType"] = training::toStoredName(result.eventType);
    map["competitionName"] = result.competitionName;
    map["competitionCity"] = result.competitionCity;
    map["userWon"] = result.userWon;
    return map;
}

std::optional<Json> decodeFieldDetail(const QString& text)
{
    Json map = parseJson(text);
    // A discarded parse result is not an object either, so one test covers both failures and the
    // log text tells them apart. The keys inside are left for the mode's reader to check.
    if (!map.is_object()) {
        debugLog(kFieldDetailTag,
            QStringLiteral("Stored detail does not read: ")
                + (map.is_discarded() ? QStringLiteral("not JSON") : QStringLiteral("not a map")));
        return std::nullopt;
    }
    return map;
}

std::optional<RankMeResult> rankMeResultFromDetail(const Json& detail)
{
    // The first argument names the mode in the log line and has no effect on reading.
    return readFieldDetail<RankMeResult>("Zive Da", detail, [](const Json& map) {
        RankMeResult result;
        result.userRank = detailInt(map, "userRank");
        result.fieldSize = detailInt(map, "fieldSize");
        result.userTotal = detailReal(map, "userTotal");
        result.userInnerTens = detailInt(map, "userInnerTens");
        result.userName = detailText(map, "userName");
        result.userNation = detailText(map, "userNation");
        result.eventName = detailText(map, "eventName");
        result.eventType = detailEvent(map);
        result.difficultyLevel = detailText(map, "difficultyLevel");
        result.isIntegerScoring = detailBool(map, "isIntegerScoring");
        // One bad line rejects the whole result, so a shortened leaderboard is not shown next to
        // the stored fieldSize and userRank.
        for (const Json& line : detailListOf(detailRequired(map, "leaderboard"), "leaderboard")) {
            result.leaderboard.append(rankMeEntryOf(line));
        }
        return result;
    });
}

std::optional<ChampSimResult> champSimResultFromDetail(const Json& detail)
{
    return readFieldDetail<ChampSimResult>("Championship Sim", detail, [](const Json& map) {
        ChampSimResult result;
        result.rank = detailInt(map, "rank");
        result.totalCompetitors = detailInt(map, "totalCompetitors");
        result.userTotal = detailReal(map, "userTotal");
        result.userInnerTens = detailInt(map, "userInnerTens");
        result.competitionName = detailText(map, "competitionName");
        result.competitionCity = detailText(map, "competitionCity");
        result.eventName = detailText(map, "eventName");
        for (const Json& entry : detailListOf(detailRequired(map, "field"), "field")) {
            // The shape is checked here, before the entry goes to a reader from another module, so
            // the message names "field".
            if (!entry.is_object()) {
                detailWrongType("field", "a list of maps");
            }
            result.field.append(historical::historicalAthleteEntryFromMap(entry));
        }
        result.gapToFinals = detailReal(map, "gapToFinals");
        result.percentileBeaten = detailReal(map, "percentileBeaten");
        result.madeFinalsCut = detailBool(map, "madeFinalsCut");
        const Json* integer = detailOptional(map, "isIntegerScoring");
        // A missing or null flag means decimal scoring, while a present value of another type
        // still throws. The pointer test has to come first, since it guards the dereference.
        result.isIntegerScoring = integer && detailBoolOf(*integer, "isIntegerScoring");
        // The shooter's name, nation and series may be absent in a stored detail. The name then
        // reads "YOU", and the other two are empty.
        result.userName = detailTextOr(map, "userName", QStringLiteral("YOU"));
        result.userNation = detailTextOr(map, "userNation", {});
        result.userSeries = detailReals(detailOptional(map, "userSeries"), "userSeries");
        return result;
    });
}

std::optional<TXFinalsResult> txFinalsResultFromDetail(const Json& detail)
{
    return readFieldDetail<TXFinalsResult>("TX Finals", detail, [](const Json& map) {
        TXFinalsResult result;
        for (const Json& row : detailListOf(detailRequired(map, "standings"), "standings")) {
            result.standings.append(standingRowOf(row));
        }
        // Placement and total are read as stored, not worked out again from the standings above.
        result.userPlacement = detailInt(map, "userPlacement");
        result.userTotal = detailReal(map, "userTotal");
        result.userName = detailText(map, "userName");
        result.userNation = detailText(map, "userNation");
        result.eventType = detailEvent(map);
        result.competitionName = detailText(map, "competitionName");
        result.competitionCity = detailText(map, "competitionCity");
        result.userWon = detailBool(map, "userWon");
        return result;
    });
}

QString fieldCompetitionLabel(const QString& competition, const QString& city)
{
    // Without a city the separator is left out too, so the label does not end in a comma.
    return city.isEmpty() ? competition : competition + QStringLiteral(", ") + city;
}

// The values go in by position: label, placement, number of competitors, total and detail text.
// The label here is the difficulty level, as this result carries no competition name.
FieldRowColumns rankMeRowColumns(const RankMeResult& result)
{
    return FieldRowColumns { result.difficultyLevel, result.userRank, result.fieldSize, result.userTotal,
        jsonText(rankMeResultToDetail(result)) };
}

FieldRowColumns champSimRowColumns(const ChampSimResult& result)
{
    // totalCompetitors already includes the shooter, so a field of 40 is stored as 41.
    return FieldRowColumns { fieldCompetitionLabel(result.competitionName, result.competitionCity),
        result.rank, result.totalCompetitors, result.userTotal, jsonText(champSimResultToDetail(result)) };
}

FieldRowColumns txFinalsRowColumns(const TXFinalsResult& result)
{
    // The number of competitors is taken from the standings rows, so eight rows give 8.
    return FieldRowColumns { fieldCompetitionLabel(result.competitionName, result.competitionCity),
        result.userPlacement, static_cast<int>(result.standings.size()), result.userTotal,
        jsonText(txFinalsResultToDetail(result)) };
}

} // namespace tarvex::field
