#pragma once

#include "platform/json.h"
#include "range/display_link/lane_display_client.h"

class QWebSocket;

namespace tarvex::range
{

class WsServer;

// The controller's side of a lane tablet's session: the hello and its answer,
// resumption by sequence number or snapshot, sync acknowledgements, pings,
// test acknowledgements and the biometric relays.
class LaneDisplaySessions
{
public:
    static constexpr int kMinLane = 1;
    static constexpr int kMaxLane = 500;
    // A registered tablet silent this long is the sweep's, and its id may come from another address.
    static constexpr qint64 kLaneDisplaySilentMs = 90000;

    explicit LaneDisplaySessions(WsServer& server);

    void handleLaneDisplayHello(QWebSocket* socket, const Json& hello);
    void handleLaneDisplayInbound(const LaneDisplayClientPtr& client, const QString& text);
    void sendLaneSnapshot(const LaneDisplayClientPtr& client, int lane);
    // The journal's released entries of the lane after fromSeq, in order.
    void replayTo(const LaneDisplayClientPtr& client, qint64 fromSeq);

private:
    void handleResumeRequest(const LaneDisplayClientPtr& client, const Json& message);
    void dispatch(const LaneDisplayClientPtr& client, const QString& type, Json& message);

    WsServer& m_server;
};

} // namespace tarvex::range
