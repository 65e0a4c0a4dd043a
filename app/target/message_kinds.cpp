#include "target/message_kinds.h"

#include <initializer_list>

namespace tarvex::target
{

namespace
{

bool hasAny(const Json& reply, std::initializer_list<const char*> keys)
{
    if (!reply.is_object()) {
        return false;
    }
    for (const char* key : keys) {
        if (reply.contains(key)) {
            return true;
        }
    }
    return false;
}

bool hasAll(const Json& reply, std::initializer_list<const char*> keys)
{
    if (!reply.is_object()) {
        return false;
    }
    for (const char* key : keys) {
        if (!reply.contains(key)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isOtaResponse(const Json& reply)
{
    return hasAny(
        reply, { "OTA_READY", "OTA_ACK", "OTA_COMPLETE", "OTA_ERROR", "OTA_RESUMABLE", "OTA_ABORTED" });
}

bool isTrainingEvent(const Json& reply)
{
    return hasAny(reply,
        { "TABATA_OFF", "TABATA_ON", "STAMINA_HOLDING", "STAMINA_BLINK", "TABATA_WARN", "TABATA_STARTING" });
}

bool is25mMessage(const Json& reply)
{
    return hasAny(reply, { "STATE" }) || hasAll(reply, { "S", "X", "Y" })
        || hasAll(reply, { "shot", "name", "time" });
}

bool isEchoReply(const Json& reply)
{
    return hasAny(reply, { "ECHO" }) || hasAll(reply, { "NAME", "VERSION" });
}

bool isAcknowledgedRelayType(const QString& type)
{
    static const QStringList types { QStringLiteral("SESSION_START"), QStringLiteral("PHASE_CHANGE"),
        QStringLiteral("TIMER_PAUSE"), QStringLiteral("TIMER_RESUME"), QStringLiteral("SESSION_STOP") };
    return types.contains(type);
}

bool isFinalRelayType(const QString& type)
{
    static const QStringList types { QStringLiteral("SHOT"), QStringLiteral("SESSION_CONFIG"),
        QStringLiteral("SESSION_START"), QStringLiteral("PHASE_CHANGE"), QStringLiteral("TIMER_PAUSE"),
        QStringLiteral("TIMER_RESUME"), QStringLiteral("SESSION_STOP"), QStringLiteral("DISPLAY_PONG"),
        QStringLiteral("STATE_RESPONSE") };
    return types.contains(type);
}

QString displayAckLine(const Json& reply, qint64 timestampMs)
{
    Json lane = 0;
    Json msgId = "";
    Json type = nullptr;
    if (reply.is_object()) {
        if (auto it = reply.find("lane"); it != reply.end() && !it->is_null()) {
            lane = *it;
        }
        if (auto it = reply.find("msgId"); it != reply.end() && !it->is_null()) {
            msgId = *it;
        }
        if (auto it = reply.find("type"); it != reply.end()) {
            type = *it;
        }
    }
    Json ack = Json::object();
    ack["type"] = "DISPLAY_ACK";
    ack["lane"] = lane;
    ack["data"] = Json { { "ackedMsgId", msgId }, { "ackedType", type } };
    ack["timestamp"] = timestampMs;
    return QLatin1Char('>') + jsonText(ack);
}

} // namespace tarvex::target
