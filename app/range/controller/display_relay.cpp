/*
 * Answers what lane displays send up through their targets. handleDisplayRelay settles which lane
 * a message acts for and branches on its type: pings and heartbeats refresh the lane's contact
 * state, acknowledgements go to the reliable relay, and state and sync requests are answered from
 * the current LaneState. The response builders are free functions that work only on what they are
 * passed. Sync answers and pongs leave through LaneCommands, state answers directly through the
 * relay's state send. Lane times are kept in microseconds and go out in seconds.
 */
#include "range/controller/display_relay.h"

#include "platform/debug_log.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lane_session_config.h"
#include "range/controller/reliable_relay.h"
#include "range/ops/ops_log.h"

namespace tarvex::range
{

namespace
{

// Uses the same log name as the lane commands, so a display's request and the commands sent in
// reply read as one sequence.
void displayRelayLog(const QString& text)
{
    debugLog("ControllerService", text);
}

// A missing key and a value that is not a string both give an empty text, so callers cannot tell
// the two apart.
QString textOf(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Reads a count the display reports and limits it to 0 up to 999999999. Anything missing,
// non-numeric, negative or larger becomes 0, which a sync request treats as "the display holds
// nothing". So 12.7 gives 12, while -3 and 5000000000 both give 0.
qint64 countOf(const Json& data, const char* key)
{
    const auto it = data.find(key);
    if (it == data.end() || !it->is_number()) {
        return 0;
    }
    // The range is tested on the double before the cast, because converting an out-of-range double
    // to an integer is undefined. NaN fails both comparisons and gives 0.
    if (it->is_number_float()) {
        const double value = it->get<double>();
        return value >= 0.0 && value < 1.0e9 ? static_cast<qint64>(value) : 0;
    }
    // The JSON parser stores non-negative integers as unsigned, so ordinary counts end here; the
    // signed read below is left for negative numbers and for values built in code from signed
    // integers.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value < 1000000000ULL ? static_cast<qint64>(value) : 0;
    }
    const auto value = it->get<std::int64_t>();
    return value >= 0 && value < 1000000000LL ? value : 0;
}

// Lists the shots from index from to the end. shotIndex is the position in the lane's whole list,
// not in the slice: with 10 shots and from = 7 the entries carry 7, 8 and 9, the same numbers a
// full sync would give them. A from at or past the end gives an empty list.
Json syncEntries(const ShotList& shots, std::size_t from, bool isSighting)
{
    // Started as an array so that a list without shots goes out as [] and not as null.
    Json list = Json::array();
    for (std::size_t i = from; i < shots.size(); ++i) {
        const training::Shot& shot = shots.at(i);
        list.push_back(Json { { "x", shot.x }, { "y", shot.y }, { "score", shot.score },
            { "decimalScore", shot.decimalScore }, { "isInnerTen", shot.isInnerTen },
            { "timestamp", shot.timestamp.toMSecsSinceEpoch() }, { "isSighting", isSighting },
            { "shotIndex", static_cast<qint64>(i) }, { "seriesIndex", 0 } });
    }
    return list;
}

// The match totals are the lane's stored figures, while the sighter total and the inner tens are
// added up here from the shots. Sighters count in neither totalShots nor innerTens.
Json totalsObject(const LaneState& lane)
{
    double sighterTotal = 0.0;
    for (const training::Shot& shot : lane.sightingShots) {
        sighterTotal += shot.decimalScore;
    }
    qint64 innerTens = 0;
    for (const training::Shot& shot : lane.matchShots) {
        innerTens += shot.isInnerTen ? 1 : 0;
    }
    return Json { { "matchTotal", lane.totalScore }, { "matchIntTotal", lane.totalScoreInt },
        { "sighterTotal", sighterTotal }, { "totalShots", static_cast<qint64>(lane.matchShots.size()) },
        { "innerTens", innerTens } };
}

} // namespace

// An empty array is not the same as an absent one: a delta that adds only match shots still
// carries an empty "sighters" list, while SYNC_OK has neither key.
target::RelayMessage buildSyncResponse(const QString& displayId, int lane, const QString& syncType,
    const Json& timer, const std::optional<Json>& shots, const std::optional<Json>& sighters,
    const std::optional<Json>& totals)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::syncResponse;
    message.lane = lane;
    Json data { { "syncType", syncType }, { "forDisplayId", displayId } };
    if (shots) {
        data["shots"] = *shots;
    }
    if (sighters) {
        data["sighters"] = *sighters;
    }
    data["timer"] = timer;
    if (totals) {
        data["totals"] = *totals;
    }
    message.data = std::move(data);
    return message;
}

target::RelayMessage buildStateResponse(
    int lane, const LaneState* state, const CompetitionContext& competition, qint64 nowUs)
{
    target::RelayMessage message;
    message.type = target::RelayMessageType::stateResponse;
    message.lane = lane;
    Json data = Json::object();
    // The idle answer leaves out shooter, event and session, the same keys that an existing lane
    // omits while it has no shooter or no complete configuration.
    if (state == nullptr) {
        data = Json { { "isSessionActive", false }, { "phase", "PREPARATION" }, { "isPaused", false },
            { "elapsed", 0 }, { "totalShots", 0 }, { "sightingShots", 0 }, { "totalScore", 0.0 } };
        message.data = std::move(data);
        return message;
    }
    data["isSessionActive"] = state->isSessionActive;
    data["phase"] = phaseText(state->phase);
    data["isPaused"] = state->isPaused;
    // Integer division drops the fraction: 12900000 microseconds go out as 12 seconds.
    data["elapsed"] = state->elapsedTime(nowUs) / 1000000;
    data["totalShots"] = static_cast<qint64>(state->matchShots.size());
    data["sightingShots"] = static_cast<qint64>(state->sightingShots.size());
    data["totalScore"] = state->totalScore;
    if (state->shooter) {
        data["shooter"]
            = Json { { "id", state->shooter->id }, { "name", state->shooter->name }, { "club", "Unknown" } };
    }
    if (const auto config = laneSessionConfig(*state, competition)) {
        // The const object cannot grow a key when indexed, so toData has to supply both "event"
        // and "session" whenever a configuration exists.
        const Json configData = config->toData();
        data["event"] = configData["event"];
        data["session"] = configData["session"];
    }
    message.data = std::move(data);
    return message;
}

// The collaborators and the competition context are held by reference: they must outlive this
// object, and each answer sees the context as it is at that moment.
DisplayRelay::DisplayRelay(LaneManager& lanes, OpsLog& opsLog, ReliableRelay& relay, LaneCommands& commands,
    const CompetitionContext& competition, Clock nowUs)
    : m_lanes(lanes)
    , m_opsLog(opsLog)
    , m_relay(relay)
    , m_commands(commands)
    , m_competition(competition)
    , m_now(std::move(nowUs))
{
}

void DisplayRelay::handleDisplayRelay(int lane, const Json& object)
{
    if (!object.is_object()) {
        return;
    }
    // The type as text: a string as it is, any other value as its JSON, empty when missing.
    const auto typeIt = object.find("type");
    const QString type = typeIt == object.end() ? QString()
        : typeIt->is_string()                   ? QString::fromStdString(typeIt->get<std::string>())
                                                : QString::fromStdString(typeIt->dump());
    // Only a non-zero integer that differs from the socket's lane gets a message dropped. On lane
    // 4's socket, "lane": 5 is refused, while a missing lane, 0 or the text "5" is handled as lane
    // 4.
    const auto named = object.find("lane");
    if (named != object.end() && named->is_number_integer()) {
        const auto namedLane = named->get<std::int64_t>();
        if (namedLane != 0 && namedLane != lane) {
            // The socket's lane always wins: a display cannot act for another lane.
            displayRelayLog(QStringLiteral("Relay from lane %1 names lane %2, dropped: %3")
                                .arg(lane)
                                .arg(namedLane)
                                .arg(type));
            return;
        }
    }
    displayRelayLog(QStringLiteral("Relay from lane %1: %2").arg(lane).arg(type));
    const auto dataIt = object.find("data");
    // The handlers can rely on an object here. A sync request without usable data therefore reads
    // as zero counts and gets a full sync.
    const Json data = dataIt != object.end() && dataIt->is_object() ? *dataIt : Json::object();
    const target::RelayMessageType kind = target::relayTypeFromWireName(type);
    switch (kind) {
    case target::RelayMessageType::displayPing: {
        // A lane of 0 or below skips the contact update but is still answered with a pong.
        if (lane > 0) {
            const LaneState* state = m_lanes.lanePointer(lane);
            // Read before the update, which sets the flag itself. The connection is thus logged on
            // the change only, not on each ping that follows.
            const bool wasConnected = state != nullptr && state->displayConnected;
            const bool updated = m_lanes.updateLane(lane, [this](const LaneState& current) {
                LaneChanges c;
                c.displayConnected = true;
                c.lastDisplayContact = m_now();
                return current.with(c);
            });
            if (updated && !wasConnected) {
                m_opsLog.logDisplayConnected(lane);
            }
        }
        handleDisplayPing(lane);
        return;
    }
    case target::RelayMessageType::displayAck:
        m_relay.onRelayAck(textOf(data, "ackedMsgId"), textOf(data, "ackedType"), lane);
        return;
    case target::RelayMessageType::stateRequest:
        answerStateRequest(lane);
        return;
    case target::RelayMessageType::syncRequest:
        answerSyncRequest(lane, data);
        return;
    // Refreshes the contact like a ping, but sends no reply and writes no operations log entry.
    case target::RelayMessageType::displayHeartbeat:
        if (lane > 0) {
            m_lanes.updateLane(lane, [this](const LaneState& current) {
                LaneChanges c;
                c.displayConnected = true;
                c.lastDisplayContact = m_now();
                return current.with(c);
            });
        }
        return;
    // Types that exist on the wire but have no case above, such as a pong, are logged as unknown
    // too.
    default:
        displayRelayLog(QStringLiteral("Unknown relay type: ") + type);
        return;
    }
}

// A ping also brings a display back into a running session: after the pong come the configuration
// and then, if the session is active, its start with the current phase. The start carries no
// times; those reach the display through the sync answer's timer.
void DisplayRelay::handleDisplayPing(int lane)
{
    displayRelayLog(QStringLiteral("Handling PING from lane %1").arg(lane));
    target::RelayMessage pong;
    pong.type = target::RelayMessageType::displayPong;
    pong.lane = lane;
    m_commands.sendRelayMessage(lane, pong);
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->isConfigured()) {
        displayRelayLog(QStringLiteral("Lane %1 not configured, no config to send").arg(lane));
        return;
    }
    // The false keeps the lane's tablets out of it, since only the display behind the target has
    // asked.
    m_commands.sendSessionConfig(lane, false);
    displayRelayLog(QStringLiteral("Sent config to lane %1").arg(lane));
    // Looked up again because the sends above run other code, and the earlier pointer is not
    // relied on across them.
    state = m_lanes.lanePointer(lane);
    if (state != nullptr && state->isSessionActive) {
        m_commands.sendSessionStart(lane, state->phase);
        displayRelayLog(QStringLiteral("Sent session start to lane %1").arg(lane));
    }
}

Json DisplayRelay::timerObject(const LaneState& lane) const
{
    // One clock reading serves both elapsed and remaining, so they describe the same instant.
    const qint64 now = m_now();
    return Json { { "elapsed", lane.elapsedTime(now) / 1000000 },
        { "remaining", lane.remainingTime(now) / 1000000 }, { "total", lane.phaseDuration / 1000000 },
        { "mode", "countDown" }, { "phase", phaseText(lane.phase) }, { "isPaused", lane.isPaused } };
}

// Compares shot counts, not the shots themselves. For a lane with 10 match shots and 5 sighters, a
// display reporting 0 and 0 gets everything, 10 and 5 gets SYNC_OK, 11 and 5 gets everything
// again, and 7 and 5 gets match shots 7 to 9 with no sighters.
void DisplayRelay::answerSyncRequest(int lane, const Json& data)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        displayRelayLog(QStringLiteral("Sync request for unknown lane %1").arg(lane));
        return;
    }
    const QString displayId = textOf(data, "displayId");
    const auto matchCount = static_cast<std::size_t>(countOf(data, "matchShotCount"));
    const auto sighterCount = static_cast<std::size_t>(countOf(data, "sighterCount"));
    const std::size_t laneMatch = state->matchShots.size();
    const std::size_t laneSighters = state->sightingShots.size();
    const Json timer = timerObject(*state);
    // Built on demand, because only two of the four outcomes need the whole lists.
    const auto full = [&] {
        return buildSyncResponse(displayId, lane, QStringLiteral("SYNC_FULL"), timer,
            syncEntries(state->matchShots, 0, false), syncEntries(state->sightingShots, 0, true),
            totalsObject(*state));
    };
    // Tested before equality, so an empty display on a lane without shots gets a SYNC_FULL with
    // empty lists rather than SYNC_OK.
    if (matchCount == 0 && sighterCount == 0) {
        const target::RelayMessage message = full();
        m_commands.sendRelayMessage(lane, message);
        displayRelayLog(QStringLiteral("SYNC_FULL: %1 match, %2 sighters").arg(laneMatch).arg(laneSighters));
        return;
    }
    if (matchCount == laneMatch && sighterCount == laneSighters) {
        m_commands.sendRelayMessage(
            lane, buildSyncResponse(displayId, lane, QStringLiteral("SYNC_OK"), timer));
        displayRelayLog(QStringLiteral("SYNC_OK"));
        return;
    }
    // One count too high is enough for a full sync, even if the other is behind, because a delta
    // can only add shots and cannot take any away.
    if (matchCount > laneMatch || sighterCount > laneSighters) {
        displayRelayLog(QStringLiteral("Display corrupt, sending SYNC_FULL reset"));
        const target::RelayMessage message = full();
        m_commands.sendRelayMessage(lane, message);
        return;
    }
    // Here neither count exceeds the lane's and at least one is lower, so at least one list has
    // entries. A display with sighters but no match shots also comes this way and gets the match
    // shots from index 0.
    const Json shots = syncEntries(state->matchShots, matchCount, false);
    const Json sighters = syncEntries(state->sightingShots, sighterCount, true);
    displayRelayLog(
        QStringLiteral("SYNC_DELTA: +%1 match, +%2 sighters").arg(shots.size()).arg(sighters.size()));
    m_commands.sendRelayMessage(lane,
        buildSyncResponse(
            displayId, lane, QStringLiteral("SYNC_DELTA"), timer, shots, sighters, totalsObject(*state)));
}

void DisplayRelay::answerStateRequest(int lane)
{
    displayRelayLog(QStringLiteral("STATE_REQUEST from lane %1").arg(lane));
    // The lane pointer is passed on even when null, so an unknown lane gets the idle answer, where
    // a sync request for it would get no reply.
    const target::RelayMessage message
        = buildStateResponse(lane, m_lanes.lanePointer(lane), m_competition, m_now());
    m_relay.reliableSendState(lane, message);
    displayRelayLog(QStringLiteral("STATE_RESPONSE sent to lane %1").arg(lane));
}

} // namespace tarvex::range
