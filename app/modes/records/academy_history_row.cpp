/*
 * Builds the JSON rows that finished modes store as history, and reads their stored details back.
 * A row starts with the common columns, gains the result columns and the detail map as text, and
 * then goes to a coroutine that inserts it and logs how that went. On the way back,
 * decodeDetailText parses the text and the strict readers throw on a missing or mistyped key;
 * readModeDetail turns such a throw into an empty result and a log line.
 */
#include "modes/records/academy_history_row.h"

#include "modes/academy/academy_mode_repository.h"
#include "modes/records/shadow_match_result.h"
#include "platform/app_logger.h"
#include "storage/database_helper.h"
#include "training/stored_names.h"

#include <QCoroTask>

#include <cmath>
#include <stdexcept>

namespace tarvex::mode_records
{

namespace
{

// The key comes first in the message, as in "position is missing", so the log line shows which
// member stopped the reading.
std::runtime_error keyError(std::string_view key, const char* what)
{
    return std::runtime_error(std::string(key) + " " + what);
}

// The arguments are taken by value because they must live in the coroutine's frame: the caller has
// returned by the time the insert resumes. Nobody awaits the task, so failures are caught and
// logged here instead of being passed on.
QCoro::Task<> insertRow(std::shared_ptr<storage::DatabaseHelper> database, Json row)
{
    // Read before the row is moved into the insert, since the log line afterwards still needs it.
    const QString modeKey = QString::fromStdString(row.value("modeKey", std::string()));
    try {
        if (!database) {
            throw std::runtime_error("no database");
        }
        academy::AcademyModeRepository repository(*database);
        co_await repository.insertAcademyModeSession(std::move(row));
        AppLogger::log(QStringLiteral("Academy history row saved (") + modeKey + QLatin1Char(')'),
            QStringLiteral("HomeScreen"), LogLevel::info);
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Academy history write failed: ") + QString::fromUtf8(e.what()),
            QStringLiteral("HomeScreen"), LogLevel::error);
    }
}

} // namespace

QString placementOutcome(int position, int fieldSize)
{
    return academy::academyModeOutcome(position, fieldSize);
}

int playerScore(double total)
{
    return static_cast<int>(std::round(total));
}

// The total is stored twice, rounded and exact: 623.7 gives a playerScore of 624 and a
// playerDecimal of 623.7.
Json buildModeSessionRow(const QString& eventCode, training::MatchMode mode, const QString& playerId,
    const QString& sessionId, double playerTotal)
{
    Json row = Json::object();
    row["sessionId"] = sessionId.toStdString();
    row["playerId"] = playerId.toStdString();
    row["modeKey"] = training::valueName(mode).toStdString();
    row["eventCode"] = eventCode.toStdString();
    row["playerScore"] = playerScore(playerTotal);
    row["playerDecimal"] = playerTotal;
    return row;
}

Json completeModeSessionRow(Json row, const QString& opponentLabel, std::optional<double> opponentScore,
    int position, int fieldSize, const QString& outcome, const Json& detail)
{
    row["opponentLabel"] = opponentLabel.toStdString();
    row["opponentScore"] = opponentScore ? Json(*opponentScore) : Json(nullptr);
    row["position"] = position;
    row["fieldSize"] = fieldSize;
    row["outcome"] = outcome.toStdString();
    // The details are stored as a JSON text inside the row, not as a nested object, which is why
    // reading them needs a second parse in decodeDetailText.
    row["detailJson"] = detail.dump();
    return row;
}

Json buildShadowMatchSessionRow(const ShadowMatchResult& result, const QString& eventCode,
    const QString& playerId, const QString& sessionId)
{
    // A duel is a field of two, so the position is 1 for a win and 2 for anything else.
    return completeModeSessionRow(
        buildModeSessionRow(eventCode, training::MatchMode::shadowMatch, playerId, sessionId, result.userTotal),
        result.opponent.name, result.opponentTotal, result.userWon ? 1 : 2, 2, result.outcomeWord(),
        shadowMatchDetailMap(result));
}

void saveAcademyHistoryRow(std::shared_ptr<storage::DatabaseHelper> database, Json row)
{
    // Dropping the returned task does not stop the coroutine, which runs on with its own copies of
    // the database pointer and the row.
    insertRow(std::move(database), std::move(row));
}

training::EventType eventTypeByName(const QString& name)
{
    return training::tryFromValueName<training::EventType>(name).value_or(training::EventType::airPistol10m);
}

// The returned reference points into the map, so the map must outlive its use. A value that is not
// an object has no members to find and is reported as a missing key.
const Json& detailMember(const Json& map, std::string_view key)
{
    const auto found = map.find(key);
    if (found == map.end()) {
        throw keyError(key, "is missing");
    }
    return *found;
}

bool detailBool(const Json& map, std::string_view key)
{
    const Json& value = detailMember(map, key);
    if (!value.is_boolean()) {
        throw keyError(key, "is not a boolean");
    }
    return value.get<bool>();
}

double detailReal(const Json& map, std::string_view key)
{
    const Json& value = detailMember(map, key);
    // Whole numbers pass too, so a stored 7 reads as 7.0.
    if (!value.is_number()) {
        throw keyError(key, "is not a number");
    }
    return value.get<double>();
}

int detailInteger(const Json& map, std::string_view key)
{
    const Json& value = detailMember(map, key);
    // Stricter than detailReal: a stored 7.0 is a floating-point value and is refused, not
    // converted.
    if (!value.is_number_integer()) {
        throw keyError(key, "is not a whole number");
    }
    return value.get<int>();
}

QString detailText(const Json& map, std::string_view key)
{
    const Json& value = detailMember(map, key);
    if (!value.is_string()) {
        throw keyError(key, "is not a text");
    }
    return QString::fromStdString(value.get<std::string>());
}

// Null counts as absent here and in the two readers below, while a present value goes through the
// strict reader and can still throw.
bool optionalDetailBool(const Json& map, std::string_view key, bool fallback)
{
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? fallback : detailBool(map, key);
}

int optionalDetailInteger(const Json& map, std::string_view key, int fallback)
{
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? fallback : detailInteger(map, key);
}

QString optionalDetailText(const Json& map, std::string_view key, const QString& fallback)
{
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? fallback : detailText(map, key);
}

// Unlike the strict readers this one does not throw over a missing or mistyped key, so details
// without a usable event can still be read.
training::EventType detailEventType(const Json& map)
{
    const auto found = map.find("eventType");
    if (found == map.end() || !found->is_string()) {
        return training::EventType::airPistol10m;
    }
    return eventTypeByName(QString::fromStdString(found->get<std::string>()));
}

void logUnreadableDetail(const QString& modeKey, const QString& error)
{
    AppLogger::log(QStringLiteral("Unreadable ") + modeKey + QStringLiteral(" details: ") + error,
        QStringLiteral("AcademyHistory"), LogLevel::warning);
}

Json decodeDetailText(const QString& detailJson)
{
    const Json decoded = parseJson(detailJson);
    // The parser reports bad text through a discarded value. Turning that into an exception lets
    // readModeDetail handle bad JSON and refused members in the same catch.
    if (decoded.is_discarded()) {
        throw std::runtime_error("the details are not JSON");
    }
    return decoded;
}

std::optional<ShadowMatchResult> shadowMatchResultFromDetailJson(const QString& detailJson)
{
    // The result type is spelled out because it cannot be deduced from a plain function pointer.
    // The mode name only labels the log line.
    return readModeDetail<ShadowMatchResult>(
        QStringLiteral("shadowMatch"), detailJson, &shadowMatchResultFromDetail);
}

} // namespace tarvex::mode_records
