/*
 * Compares the controller's shot counts with a target's and asks for the shots it lacks, in at
 * most two exchanges. reconcileTarget sends COMP_CHECK, has readCheckReply turn the answer into
 * counts, and lets missingShotsFrom decide whether COMP_SHOTS follows. Integer fields go through
 * compInt, so an absent or mistyped one ends as a fallback chosen by the caller. The record
 * helpers at the end stand apart from that exchange, and no state is kept between calls.
 */
#include "target/comp_reconcile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvex::target
{

namespace
{

int clampedInt(double number, int fallback)
{
    // NaN would pass through the clamp and make the cast undefined; infinities take the fallback
    // too, not a limit.
    if (!std::isfinite(number)) {
        return fallback;
    }
    // Both limits are exact as doubles, so clamping before the cast keeps it defined: 3e9 gives
    // 2147483647, -2.7 gives -2.
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(number), low, high));
}

} // namespace

int compInt(const Json& value, int fallback)
{
    // True for unsigned numbers as well; those are read as such so that values above the signed
    // 64-bit range do not turn negative.
    if (value.is_number_integer()) {
        return clampedInt(value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                                     : static_cast<double>(value.get<std::int64_t>()),
            fallback);
    }
    if (value.is_number()) {
        return clampedInt(value.get<double>(), fallback);
    }
    if (value.is_string()) {
        bool ok = false;
        // Text is stricter than numbers: "12.5" or a value beyond int gives the fallback and is
        // neither cut nor clamped.
        const int number = QString::fromStdString(value.get<std::string>()).toInt(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

ReconcileResult readCheckReply(const std::optional<Json>& reply, int appMatch, int appSight)
{
    ReconcileResult result;
    // The counts stay at -1, which counts of zero or more already reach, so no COMP_SHOTS follows.
    if (!reply || !reply->is_object() || reply->empty()) {
        return result;
    }
    if (reply->value("SYNCED", Json()) == Json(true)) {
        result.synced = true;
        result.espMatch = 0;
        result.espSight = 0;
        return result;
    }
    // A count the target left out is taken as equal to the controller's, so it cannot cause a
    // request by itself.
    result.espMatch = compInt(reply->value("ESP_MATCH", Json()), appMatch);
    result.espSight = compInt(reply->value("ESP_SIGHT", Json()), appSight);
    const auto missing = reply->find("MISSING");
    if (missing != reply->end() && missing->is_array()) {
        for (const Json& number : *missing) {
            result.missing.append(compInt(number, 0));
        }
    }
    return result;
}

std::optional<int> missingShotsFrom(const ReconcileResult& check, int appMatch, int appSight)
{
    // One larger count on the target is enough to go on, even when the other is smaller.
    if (check.synced || (appMatch >= check.espMatch && appSight >= check.espSight)) {
        return std::nullopt;
    }
    if (!check.missing.isEmpty()) {
        return check.missing.first();
    }
    // Without a list, numbering is taken to run through match shots and sighters together: 10 and
    // 5 held give 16. The sum is 64-bit so that it cannot overflow before the clamp.
    return static_cast<int>(std::clamp<qint64>(
        qint64(appMatch) + appSight + 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The record has to be a JSON object, as value() throws on other kinds.
Json blackBoxShotObject(const Json& record)
{
    const auto number = [&record](const char* key) {
        const auto it = record.find(key);
        return it != record.end() && it->is_number() ? *it : Json(0.0);
    };
    Json object { { "x", number("X") }, { "y", number("Y") },
        { "shot", compInt(record.value("N", Json()), 0) }, { "miss", 0 } };
    const auto ts = record.find("TS");
    if (ts != record.end() && ts->is_number()) {
        object["ts"] = *ts;
    }
    return object;
}

bool isBlackBoxSighter(const Json& record)
{
    return compInt(record.value("SI", Json()), 0) == 1;
}

QCoro::Task<ReconcileResult> reconcileTarget(
    int appMatch, int appSight, CompSendAndWait send, ReconcileWaits waits)
{
    const Json check { { "COMP_CHECK", 1 }, { "MATCH", appMatch }, { "SIGHT", appSight } };
    const QString checkName = QStringLiteral("COMP_CHECK");
    const std::optional<Json> reply = co_await send(check, checkName, waits.checkMs);
    ReconcileResult result = readCheckReply(reply, appMatch, appSight);
    if (const std::optional<int> from = missingShotsFrom(result, appMatch, appSight)) {
        const Json shots { { "COMP_SHOTS", 1 }, { "FROM", *from }, { "SIGHT", -1 } };
        const QString shotsName = QStringLiteral("COMP_SHOTS");
        const std::optional<Json> sent = co_await send(shots, shotsName, waits.shotsMs);
        // A failed second exchange only leaves sent at 0; the findings of the check are still
        // returned.
        result.sent = sent && sent->is_object() ? compInt(sent->value("SENT", Json()), 0) : 0;
    }
    co_return result;
}

} // namespace tarvex::target
