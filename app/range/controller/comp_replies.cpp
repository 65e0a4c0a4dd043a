/*
 * Reads fields out of target replies without throwing on missing ones, and formats and writes the
 * tagged debug-log lines of the competition session and the sync.
 */
#include "range/controller/comp_replies.h"

#include "platform/debug_log.h"

#include <QStringList>

namespace tarvex::range
{

bool compReplyFlag(const std::optional<Json>& reply, const char* key)
{
    if (!reply || !reply->is_object()) {
        return false;
    }
    const auto it = reply->find(key);
    // The type test comes before get, so a number 1 or the string "true" counts as false.
    return it != reply->end() && it->is_boolean() && it->get<bool>();
}

QString compReplyText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

QString compCountsText(const QMap<int, int>& counts)
{
    QStringList parts;
    // QMap iterates in ascending key order, so lanes print sorted; no lanes give "{}".
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        parts.append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void compLog(const QString& text)
{
    debugLog("CompSession", text);
}

void compSyncLog(const QString& text)
{
    debugLog("Sync", text);
}

} // namespace tarvex::range
