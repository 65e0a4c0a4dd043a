#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

// The row every historical mode leaves in the Academy's mode history, and the strict reading of
// the details it stores.
namespace tarvex::mode_records
{

struct ShadowMatchResult;

// "GOLD", "SILVER", "BRONZE", else "Rank 7/41".
QString placementOutcome(int position, int fieldSize);
// The total rounded to the nearest whole number, halves away from zero.
int playerScore(double total);

// "sessionId", "playerId", "modeKey", "eventCode", "playerScore", "playerDecimal", in this order.
Json buildModeSessionRow(const QString& eventCode, training::MatchMode mode, const QString& playerId,
    const QString& sessionId, double playerTotal);
// The common columns followed by "opponentLabel", "opponentScore" (null when none), "position",
// "fieldSize", "outcome" and "detailJson" (the text of the detail map).
Json completeModeSessionRow(Json row, const QString& opponentLabel, std::optional<double> opponentScore,
    int position, int fieldSize, const QString& outcome, const Json& detail);

Json buildShadowMatchSessionRow(const ShadowMatchResult& result, const QString& eventCode,
    const QString& playerId, const QString& sessionId);

// Hands the row to the insert and returns at once; the outcome is logged, a failure changes nothing.
void saveAcademyHistoryRow(std::shared_ptr<storage::DatabaseHelper> database, Json row);

// The first event whose stored name is the text; 10 m air pistol for any other text.
training::EventType eventTypeByName(const QString& name);

// Pieces of the strict detail readers; each throws std::runtime_error naming the key.
const Json& detailMember(const Json& map, std::string_view key);
bool detailBool(const Json& map, std::string_view key);
double detailReal(const Json& map, std::string_view key);
int detailInteger(const Json& map, std::string_view key);
QString detailText(const Json& map, std::string_view key);
// Missing or null gives the fallback; a present value of another type throws.
bool optionalDetailBool(const Json& map, std::string_view key, bool fallback);
int optionalDetailInteger(const Json& map, std::string_view key, int fallback);
QString optionalDetailText(const Json& map, std::string_view key, const QString& fallback);
// The "eventType" key by eventTypeByName; missing or not a text reads as 10 m air pistol.
training::EventType detailEventType(const Json& map);

// Decodes a stored detail text and reads it; none, with one log line, when the text is not JSON or
// the reader refuses it. Never throws.
template <typename T>
std::optional<T> readModeDetail(
    const QString& modeKey, const QString& detailJson, const std::function<T(const Json&)>& reader);
void logUnreadableDetail(const QString& modeKey, const QString& error);
Json decodeDetailText(const QString& detailJson);

template <typename T>
std::optional<T> readModeDetail(
    const QString& modeKey, const QString& detailJson, const std::function<T(const Json&)>& reader)
{
    try {
        return reader(decodeDetailText(detailJson));
    } catch (const std::exception& e) {
        logUnreadableDetail(modeKey, QString::fromUtf8(e.what()));
    } catch (...) {
        logUnreadableDetail(modeKey, QStringLiteral("unknown error"));
    }
    return std::nullopt;
}

// The Vidovu Rizod detail text read back; none (logged) when it does not read.
std::optional<ShadowMatchResult> shadowMatchResultFromDetailJson(const QString& detailJson);

} // namespace tarvex::mode_records
