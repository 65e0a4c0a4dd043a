#pragma once

#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/lane_state.h"
#include "target/relay_message.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvex::range
{

class LaneCommands;
class LaneManager;
class OpsLog;
class ReliableRelay;

// The controller's side of the lane displays' conversation through their
// targets: pings, heartbeats, acknowledgements, state and sync requests. A
// relayed message acts only for the lane of the socket it came through.
class DisplayRelay
{
public:
    using Clock = std::function<qint64()>;

    DisplayRelay(LaneManager& lanes, OpsLog& opsLog, ReliableRelay& relay, LaneCommands& commands,
        const CompetitionContext& competition, Clock nowUs = nowMicros);

    void handleDisplayRelay(int lane, const Json& object);
    void answerSyncRequest(int lane, const Json& object);
    void answerStateRequest(int lane);
    void handleDisplayPing(int lane);

private:
    Json timerObject(const LaneState& lane) const;

    LaneManager& m_lanes;
    OpsLog& m_opsLog;
    ReliableRelay& m_relay;
    LaneCommands& m_commands;
    const CompetitionContext& m_competition;
    Clock m_now;
};

// The SYNC_RESPONSE of one sync type ("SYNC_FULL", "SYNC_OK", "SYNC_DELTA"); absent lists and totals are left
// out.
target::RelayMessage buildSyncResponse(const QString& displayId, int lane, const QString& syncType,
    const Json& timer, const std::optional<Json>& shots = std::nullopt,
    const std::optional<Json>& sighters = std::nullopt, const std::optional<Json>& totals = std::nullopt);
// STATE_RESPONSE for a lane; null lane gives the idle answer.
target::RelayMessage buildStateResponse(
    int lane, const LaneState* state, const CompetitionContext& competition, qint64 nowUs);

} // namespace tarvex::range
