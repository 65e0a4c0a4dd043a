#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::target
{

// The relay catalogue. The declared order is fixed; the wire carries the name.
enum class RelayMessageType {
    sessionConfig,
    sessionStart,
    phaseChange,
    timerPause,
    timerResume,
    sessionStop,
    shot,
    displayPing,
    displayPong,
    displayAck,
    displayHeartbeat,
    syncRequest,
    syncResponse,
    stateRequest,
    stateResponse,
    shotRejected,
    positionUpdate,
    zeroReviewHold,
    zeroReviewResolved,
    finalsTimer,
    finalsStandings,
    shotVoid,
    shotOverride,
    unknown,
};

// "SESSION_CONFIG", ..., "UNKNOWN".
QString relayWireName(RelayMessageType type);
// Looked up in capitals; a name not in the catalogue is the unknown type.
RelayMessageType relayTypeFromWireName(const QString& name);
// SESSION_START, PHASE_CHANGE, TIMER_PAUSE, TIMER_RESUME, SESSION_STOP and ZERO_REVIEW_RESOLVED.
bool relayTypeNeedsAck(RelayMessageType type);

// One relay line's message: an immutable value.
struct RelayMessage {
    RelayMessageType type = RelayMessageType::unknown;
    int lane = 0;
    Json data = Json::object();
    // Milliseconds since the epoch; 0 is "not set" and the map form stamps the time it is built.
    qint64 timestamp = 0;
    std::optional<QString> msgId;

    RelayMessage withMsgId(const QString& id) const;
    // "type", "lane", "data", "timestamp", then "msgId" only when present.
    Json toMap() const;
    // ">" + the map form's JSON + "\n".
    QByteArray toLine() const;
    QString debugText() const;
};

// Nothing for a line that is not a relay message; a broken one is logged.
std::optional<RelayMessage> parseRelayMessage(const QString& line);

// "msg_<ms>_<n>", n counting from 1 for the life of the counter.
class RelayMessageIds
{
public:
    QString nextMessageId();

private:
    qint64 m_counter = 0;
};

} // namespace tarvex::target
