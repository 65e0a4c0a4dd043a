#include "target/comp_reconcile.h"

#include <cmath>

namespace tarvex::target
{

int compInt(const Json& value, int fallback)
{
    if (value.is_number_integer()) {
        return value.get<int>();
    }
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? static_cast<int>(number) : fallback;
    }
    if (value.is_string()) {
        bool ok = false;
        const int number = QString::fromStdString(value.get<std::string>()).toInt(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

QCoro::Task<ReconcileResult> reconcileTarget(
    int appMatch, int appSight, CompSendAndWait send, ReconcileWaits waits)
{
    const Json check { { "COMP_CHECK", 1 }, { "MATCH", appMatch }, { "SIGHT", appSight } };
    const std::optional<Json> reply = co_await send(check, QStringLiteral("COMP_CHECK"), waits.checkMs);
    ReconcileResult result;
    if (!reply || !reply->is_object() || reply->empty()) {
        co_return result;
    }
    if (reply->value("SYNCED", false) == true) {
        result.synced = true;
        result.espMatch = 0;
        result.espSight = 0;
        co_return result;
    }
    result.espMatch = compInt(reply->value("ESP_MATCH", Json()), appMatch);
    result.espSight = compInt(reply->value("ESP_SIGHT", Json()), appSight);
    const auto missing = reply->find("MISSING");
    if (missing != reply->end() && missing->is_array()) {
        for (const Json& number : *missing) {
            result.missing.append(compInt(number, 0));
        }
    }
    if (appMatch < result.espMatch || appSight < result.espSight) {
        const int from = !result.missing.isEmpty() ? result.missing.first() : appMatch + appSight + 1;
        const Json shots { { "COMP_SHOTS", 1 }, { "FROM", from }, { "SIGHT", -1 } };
        const std::optional<Json> sent = co_await send(shots, QStringLiteral("COMP_SHOTS"), waits.shotsMs);
        result.sent = sent && sent->is_object() ? compInt(sent->value("SENT", Json()), 0) : 0;
    }
    co_return result;
}

} // namespace tarvex::target
