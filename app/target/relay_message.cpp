/*
 * Converts relay messages to and from their text line, a '>' followed by one JSON object. Writing
 * goes through the map form, which fills in defaults; reading checks the fields one by one and
 * gives up the whole line at the first bad one. Both directions share one table of type names,
 * indexed by the enum's value. Message ids come from a separate counter that the caller keeps.
 */
#include "target/relay_message.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QDateTime>

#include <array>
#include <cmath>
#include <stdexcept>

namespace tarvex::target
{

namespace
{

// The position of a name is its enum value, so a new type goes in at the same place in both lists.
// "UNKNOWN" must stay last: the name search leaves out the final entry, and the fallback index 23
// points at it.
constexpr std::array<const char*, 24> kRelayMessageWireNames { "SESSION_CONFIG", "SESSION_START",
    "PHASE_CHANGE", "TIMER_PAUSE", "TIMER_RESUME", "SESSION_STOP", "SHOT", "DISPLAY_PING", "DISPLAY_PONG",
    "DISPLAY_ACK", "DISPLAY_HEARTBEAT", "SYNC_REQUEST", "SYNC_RESPONSE", "STATE_REQUEST", "STATE_RESPONSE",
    "SHOT_REJECTED", "POSITION_UPDATE", "ZERO_REVIEW_HOLD", "ZERO_REVIEW_RESOLVED", "FINALS_TIMER",
    "FINALS_STANDINGS", "SHOT_VOID", "SHOT_OVERRIDE", "UNKNOWN" };

} // namespace

QString relayWireName(RelayMessageType type)
{
    const auto index = static_cast<std::size_t>(type);
    return QString::fromLatin1(kRelayMessageWireNames[index < kRelayMessageWireNames.size() ? index : 23]);
}

RelayMessageType relayTypeFromWireName(const QString& name)
{
    const QString upper = name.toUpper();
    // Stops before "UNKNOWN", which the return below covers. "shot" becomes "SHOT", found at 6,
    // the value of RelayMessageType::shot.
    for (std::size_t i = 0; i + 1 < kRelayMessageWireNames.size(); ++i) {
        if (upper == QLatin1String(kRelayMessageWireNames[i])) {
            return static_cast<RelayMessageType>(i);
        }
    }
    return RelayMessageType::unknown;
}

bool relayTypeNeedsAck(RelayMessageType type)
{
    switch (type) {
    case RelayMessageType::sessionStart:
    case RelayMessageType::phaseChange:
    case RelayMessageType::timerPause:
    case RelayMessageType::timerResume:
    case RelayMessageType::sessionStop:
    case RelayMessageType::zeroReviewResolved:
        return true;
    default:
        return false;
    }
}

RelayMessage RelayMessage::withMsgId(const QString& id) const
{
    RelayMessage copy = *this;
    copy.msgId = id;
    return copy;
}

Json RelayMessage::toMap() const
{
    Json map = Json::object();
    map["type"] = relayWireName(type);
    map["lane"] = lane;
    // Data that is not an object goes out as {}, because parseRelayMessage rejects a line with any
    // other kind.
    map["data"] = data.is_object() ? data : Json::object();
    // The stamp is not stored in the message, so two calls on one with timestamp 0 can give
    // different times.
    map["timestamp"] = timestamp != 0 ? timestamp : QDateTime::currentMSecsSinceEpoch();
    if (msgId) {
        map["msgId"] = *msgId;
    }
    return map;
}

QByteArray RelayMessage::toLine() const
{
    // dump() without an indent stays on one line and escapes line breaks inside strings, so the
    // '\n' added here is the one that ends the message.
    return QByteArrayLiteral(">") + QByteArray::fromStdString(toMap().dump()) + '\n';
}

QString RelayMessage::debugText() const
{
    return QStringLiteral("RelayMessage(type: ") + relayWireName(type) + QStringLiteral(", lane: ")
        + QString::number(lane) + QStringLiteral(", data: ") + QString::fromStdString(data.dump())
        + QLatin1Char(')');
}

namespace
{

// A whole number of the line; a value that no integer holds breaks the line.
qint64 relayInteger(const Json& value, double limit, const char* what)
{
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Tested before the cast, which is undefined for a double that qint64 cannot hold. The
        // cast cuts towards zero: 3.9 gives 3.
        if (std::isfinite(number) && std::abs(number) <= limit) {
            return static_cast<qint64>(number);
        }
    }
    throw std::runtime_error(std::string(what) + " is not an integer");
}

} // namespace

std::optional<RelayMessage> parseRelayMessage(const QString& line)
{
    QString text = line.trimmed();
    if (text.startsWith(QLatin1Char('>'))) {
        // One marker is removed and the rest is not trimmed again, so "{...}" and ">{...}" are
        // read, while "> {...}" and ">>{...}" fail the next test and are dropped without a log
        // entry.
        text.remove(0, 1);
    }
    if (!text.startsWith(QLatin1Char('{'))) {
        return std::nullopt;
    }
    try {
        const Json object = parseJsonOrThrow(text.toStdString());
        if (!object.is_object()) {
            throw std::runtime_error("not an object");
        }
        RelayMessage message;
        const auto type = object.find("type");
        // A missing type still yields a message, of unknown type; a type that is not a string
        // throws and loses the line.
        message.type = type == object.end()
            ? RelayMessageType::unknown
            : relayTypeFromWireName(QString::fromStdString(type->get<std::string>()));
        const auto lane = object.find("lane");
        message.lane = lane == object.end() ? 0 : static_cast<int>(relayInteger(*lane, 2147483647.0, "lane"));
        const auto data = object.find("data");
        // Absent data becomes {}, but an explicit null is no object and breaks the line.
        if (data != object.end() && !data->is_object()) {
            throw std::runtime_error("data is not an object");
        }
        message.data = data == object.end() ? Json::object() : *data;
        const auto timestamp = object.find("timestamp");
        message.timestamp = timestamp == object.end()
            ? QDateTime::currentMSecsSinceEpoch()
            : relayInteger(*timestamp, 9007199254740992.0, "timestamp");
        const auto msgId = object.find("msgId");
        if (msgId != object.end()) {
            message.msgId = QString::fromStdString(msgId->get<std::string>());
        }
        return message;
    } catch (const std::exception& e) {
        debugLog("RelayMessage", QStringLiteral("Parse error: ") + errorText(e));
        return std::nullopt;
    }
}

QString RelayMessageIds::nextMessageId()
{
    // Raised before use, so the first id ends in _1. Two ids made in the same millisecond still
    // differ by the count, but two counters can produce equal ids.
    ++m_counter;
    return QStringLiteral("msg_%1_%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(m_counter);
}

} // namespace tarvex::target
