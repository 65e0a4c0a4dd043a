/*
 * Tells what kind of message a reply is from the names of its keys. replyKeys() folds the members
 * into a bit mask in one pass, and the has...Keys() tests then read that mask, so a dispatcher can
 * try several kinds without searching the object again. The is...() forms build the mask
 * themselves for callers with a single question. Relayed lane messages are told apart by their
 * type text instead, and displayAckLine() builds the answer to them.
 */
#include "target/message_kinds.h"

#include <initializer_list>

namespace tarvex::target
{

namespace
{

bool keyIsOneOf(const std::string& key, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

// The bit of one key; most keys of a shot report are none of them and are told by their first letter.
unsigned replyKeyBit(const std::string& key)
{
    if (key.empty()) {
        return 0;
    }
    // Names must match in full and in case: "x" and "X" set different bits, and so do "name" and
    // "NAME". A longer key such as "xs" sets none.
    switch (key[0]) {
    case 'x':
        return key.size() == 1 ? kReplyX : 0;
    case 'y':
        return key.size() == 1 ? kReplyY : 0;
    case 'X':
        return key.size() == 1 ? kReplyCourseX : 0;
    case 'Y':
        return key.size() == 1 ? kReplyCourseY : 0;
    case 'O':
        return keyIsOneOf(key, { "OTA_READY", "OTA_ACK", "OTA_COMPLETE", "OTA_ERROR", "OTA_RESUMABLE", "OTA_ABORTED" })
            ? kReplyOta
            : 0;
    case 'T':
        return keyIsOneOf(key, { "TABATA_OFF", "TABATA_ON", "TABATA_WARN", "TABATA_STARTING" }) ? kReplyTraining : 0;
    case 'S':
        if (key.size() == 1) {
            return kReplyCourseS;
        }
        if (key == "STATUS") {
            return kReplyStatus;
        }
        if (key == "STATE") {
            return kReplyState;
        }
        return keyIsOneOf(key, { "STAMINA_HOLDING", "STAMINA_BLINK" }) ? kReplyTraining : 0;
    case 'N':
        return key == "NAME" ? kReplyName : 0;
    case 'E':
        return key == "ECHO" ? kReplyEcho : 0;
    case 'V':
        return key == "VERSION" ? kReplyVersion : 0;
    case 't':
        return key == "type" ? kReplyType : key == "time" ? kReplyTime : 0;
    case 's':
        return key == "shot" ? kReplyShot : 0;
    case 'n':
        return key == "name" ? kReplyLowerName : 0;
    default:
        return 0;
    }
}

// Testing for non-zero would accept a single one of the wanted keys; the comparison demands the
// whole set.
bool hasAllKeys(unsigned keys, unsigned wanted)
{
    return (keys & wanted) == wanted;
}

} // namespace

unsigned replyKeys(const Json& reply)
{
    if (!reply.is_object()) {
        return 0;
    }
    unsigned keys = 0;
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        // Several keys can share one bit, so the mask tells that one of a group is there but not
        // which.
        keys |= replyKeyBit(it.key());
    }
    return keys;
}

bool hasOtaKeys(unsigned keys)
{
    return (keys & kReplyOta) != 0;
}

bool hasTrainingEventKeys(unsigned keys)
{
    return (keys & kReplyTraining) != 0;
}

bool has25mKeys(unsigned keys)
{
    // The three ways in are independent. S and X without Y fail the second, but a STATE key beside
    // them is enough.
    return (keys & kReplyState) != 0 || hasAllKeys(keys, kReplyCourseS | kReplyCourseX | kReplyCourseY)
        || hasAllKeys(keys, kReplyShot | kReplyLowerName | kReplyTime);
}

bool hasEchoKeys(unsigned keys)
{
    return (keys & kReplyEcho) != 0 || hasAllKeys(keys, kReplyName | kReplyVersion);
}

bool hasShotReportKeys(unsigned keys)
{
    return hasAllKeys(keys, kReplyX | kReplyY);
}

bool isOtaResponse(const Json& reply)
{
    return hasOtaKeys(replyKeys(reply));
}

bool isTrainingEvent(const Json& reply)
{
    return hasTrainingEventKeys(replyKeys(reply));
}

bool is25mMessage(const Json& reply)
{
    return has25mKeys(replyKeys(reply));
}

bool isEchoReply(const Json& reply)
{
    return hasEchoKeys(replyKeys(reply));
}

bool isAcknowledgedRelayType(const QString& type)
{
    static const QStringList types { QStringLiteral("SESSION_START"), QStringLiteral("PHASE_CHANGE"),
        QStringLiteral("TIMER_PAUSE"), QStringLiteral("TIMER_RESUME"), QStringLiteral("SESSION_STOP") };
    return types.contains(type);
}

bool isFinalRelayType(const QString& type)
{
    // Holds all the acknowledged types and four more, SHOT, SESSION_CONFIG, DISPLAY_PONG and
    // STATE_RESPONSE, which end the dispatch without belonging to the acknowledged ones. A type
    // added to one list is not added to the other.
    static const QStringList types { QStringLiteral("SHOT"), QStringLiteral("SESSION_CONFIG"),
        QStringLiteral("SESSION_START"), QStringLiteral("PHASE_CHANGE"), QStringLiteral("TIMER_PAUSE"),
        QStringLiteral("TIMER_RESUME"), QStringLiteral("SESSION_STOP"), QStringLiteral("DISPLAY_PONG"),
        QStringLiteral("STATE_RESPONSE") };
    return types.contains(type);
}

QString displayAckLine(const Json& reply, qint64 timestampMs)
{
    // Stand in for members that are absent. A null lane or msgId also gets its default, while a
    // null type is passed on as null.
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
    // The values are copied as JSON, so a numeric msgId goes back as a number and a text one as
    // text.
    ack["data"] = Json { { "ackedMsgId", msgId }, { "ackedType", type } };
    ack["timestamp"] = timestampMs;
    return QLatin1Char('>') + jsonText(ack);
}

} // namespace tarvex::target
