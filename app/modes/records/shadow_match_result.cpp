/*
 * Derives the figures shown for a finished match and moves the result to and from its stored
 * detail map. The margin, the outcome word, the score text and the opponent's series totals are
 * worked out from the fields on each call and change nothing in the result. shadowMatchDetailMap
 * and shadowMatchResultFromDetail mirror each other key by key, so a key renamed in one must be
 * renamed in the other. The reader throws on malformed data, and its callers have to be ready for
 * that.
 */
#include "modes/records/shadow_match_result.h"

#include "modes/records/academy_history_row.h"
#include "training/stored_names.h"

#include <cmath>
#include <stdexcept>

namespace tarvex::mode_records
{

double ShadowMatchResult::margin() const
{
    return std::abs(userTotal - opponentTotal);
}

// Starts from the stored series and, with decimal scoring, overwrites those that have recorded
// shots. An entry without shots therefore gives opponentSeries back unchanged.
QList<double> ShadowMatchResult::opponentSeriesTotals() const
{
    QList<double> totals;
    for (double value : opponentSeries) {
        totals.append(value);
    }
    if (isIntegerScoring) {
        return totals;
    }
    // A row stored before the series kept their tenths holds whole numbers (99.9 shot as 99), and six
    // of them would not add up to the opponent's own decimal total: the shots tell the series.
    QList<double> shot;
    // Tells a series without recorded shots from one whose shots add up to 0.0; only the first
    // keeps its stored total.
    QList<bool> held;
    for (const historical::HistoricalShot& one : opponent.shots) {
        // Shot numbers count from 1. Number 0 would slip into the first series, since -1 / 10
        // truncates to 0, and -20 would give the index -2.
        if (one.shotNumber < 1) {
            continue;
        }
        // Shots 1 to 10 fall into index 0, shot 11 into 1 and shot 60 into 5.
        const int series = (one.shotNumber - 1) / 10;
        // Both lists grow together, so one index serves both and the shots may come in any order.
        while (shot.size() <= series) {
            shot.append(0.0);
            held.append(false);
        }
        shot[series] += one.score;
        held[series] = true;
    }
    for (int i = 0; i < shot.size(); ++i) {
        if (!held[i]) {
            continue;
        }
        // Tenths have no exact binary form, so a sum may end up as 104.30000000000001; rounding
        // brings it back to 104.3.
        const double value = std::round(shot[i] * 10.0) / 10.0;
        if (i < totals.size()) {
            totals[i] = value;
        } else if (i == totals.size()) {
            // Appends only directly behind the last total, which keeps the index equal to the
            // series number. With two totals and shots only for index 3, that series is left out.
            totals.append(value);
        }
    }
    return totals;
}

QString ShadowMatchResult::formatScore(double value) const
{
    const int decimals = isIntegerScoring ? 0 : 1;
    const double scale = isIntegerScoring ? 1.0 : 10.0;
    const double rounded = std::round(value * scale) / scale;
    // Turns a negative zero into a plain one: -0.04 rounds to -0.0, which would print as "-0.0".
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

QString ShadowMatchResult::outcomeWord() const
{
    if (userWon) {
        return QStringLiteral("WIN");
    }
    return isTied ? QStringLiteral("TIE") : QStringLiteral("LOSS");
}

namespace
{

// Null stands for shots that were not kept and differs from an empty list; seriesShotsOf reads it
// back as no value.
Json seriesShotsJson(const std::optional<SeriesShots>& series)
{
    if (!series) {
        return Json(nullptr);
    }
    Json list = Json::array();
    for (const QList<training::Shot>& shots : *series) {
        Json row = Json::array();
        for (const training::Shot& shot : shots) {
            row.push_back(shot.toStoredListMap());
        }
        list.push_back(std::move(row));
    }
    return list;
}

// A missing key counts like null, so details without shot lists still load. A value of the wrong
// shape throws with the key in the message.
std::optional<SeriesShots> seriesShotsOf(const Json& map, std::string_view key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_array()) {
        throw std::runtime_error(std::string(key) + " is not a list");
    }
    SeriesShots series;
    for (const Json& row : *found) {
        if (!row.is_array()) {
            throw std::runtime_error(std::string(key) + " holds a series that is not a list");
        }
        QList<training::Shot> shots;
        for (const Json& shot : row) {
            if (!shot.is_object()) {
                throw std::runtime_error(std::string(key) + " holds a shot that is not a map");
            }
            shots.append(training::Shot::fromMap(shot));
        }
        series.append(std::move(shots));
    }
    return series;
}

// A missing or null key gives an empty list, so neither series is required in the stored details.
template <typename T> QList<T> numberList(const Json& map, std::string_view key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) {
        return {};
    }
    if (!found->is_array()) {
        throw std::runtime_error(std::string(key) + " is not a list");
    }
    QList<T> values;
    for (const Json& value : *found) {
        // A list of doubles accepts whole JSON numbers, 95 as 95.0, while an integral T refuses
        // 95.5 instead of cutting it to 95.
        const bool fits = std::is_integral_v<T> ? value.is_number_integer() : value.is_number();
        if (!fits) {
            throw std::runtime_error(std::string(key) + " holds a value of the wrong type");
        }
        values.append(value.get<T>());
    }
    return values;
}

} // namespace

Json shadowMatchDetailMap(const ShadowMatchResult& result)
{
    Json map = Json::object();
    map["userWon"] = result.userWon;
    map["isTied"] = result.isTied;
    map["userTotal"] = result.userTotal;
    map["opponentTotal"] = result.opponentTotal;
    map["opponent"] = historical::historicalAthleteEntryToMap(result.opponent);
    Json userSeries = Json::array();
    for (double value : result.userSeries) {
        userSeries.push_back(value);
    }
    map["userSeries"] = std::move(userSeries);
    Json opponentSeries = Json::array();
    for (double value : result.opponentSeries) {
        opponentSeries.push_back(value);
    }
    map["opponentSeries"] = std::move(opponentSeries);
    map["closestMargin"] = result.closestMargin;
    map["closestMarginShot"] = result.closestMarginShot;
    map["totalShots"] = result.totalShots;
    map["isIntegerScoring"] = result.isIntegerScoring;
    map["userName"] = result.userName.toStdString();
    map["userNation"] = result.userNation.toStdString();
    map["userInnerTens"] = result.userInnerTens;
    map["eventName"] = result.eventName.toStdString();
    // Stored by name, so renumbering the enum leaves stored details readable; renaming a value
    // does not.
    map["eventType"] = training::valueName(result.eventType).toStdString();
    map["userShotsBySeries"] = seriesShotsJson(result.userShotsBySeries);
    map["opponentShotsBySeries"] = seriesShotsJson(result.opponentShotsBySeries);
    return map;
}

ShadowMatchResult shadowMatchResultFromDetail(const Json& map)
{
    if (!map.is_object()) {
        throw std::runtime_error("the details are not a map");
    }
    // Filled locally, so a throw further down gives the caller no half-read result.
    ShadowMatchResult result;
    result.userWon = detailBool(map, "userWon");
    result.isTied = detailBool(map, "isTied");
    result.userTotal = detailReal(map, "userTotal");
    result.opponentTotal = detailReal(map, "opponentTotal");
    const Json& opponent = detailMember(map, "opponent");
    if (!opponent.is_object()) {
        throw std::runtime_error("opponent is not a map");
    }
    result.opponent = historical::historicalAthleteEntryFromMap(opponent);
    result.closestMargin = detailReal(map, "closestMargin");
    result.closestMarginShot = detailInteger(map, "closestMarginShot");
    result.totalShots = detailInteger(map, "totalShots");
    result.userSeries = numberList<double>(map, "userSeries");
    result.opponentSeries = numberList<double>(map, "opponentSeries");
    result.isIntegerScoring = optionalDetailBool(map, "isIntegerScoring", false);
    result.userName = optionalDetailText(map, "userName", QStringLiteral("YOU"));
    result.userNation = optionalDetailText(map, "userNation", QString());
    result.userInnerTens = optionalDetailInteger(map, "userInnerTens", 0);
    result.eventName = optionalDetailText(map, "eventName", QString());
    result.eventType = detailEventType(map);
    result.userShotsBySeries = seriesShotsOf(map, "userShotsBySeries");
    result.opponentShotsBySeries = seriesShotsOf(map, "opponentShotsBySeries");
    return result;
}

} // namespace tarvex::mode_records
