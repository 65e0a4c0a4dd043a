/*
 * Plays a lane tablet's relay lines, arriving through lane 1's target, into the controller's
 * display relay and checks that they stay within bounds. displayRelay sets up two lanes with
 * running sessions, keeps a copy of lane 2's state, then takes the input piece by piece: each is
 * first read and written back by the tablet's own parser, then handed to the handler if it is a
 * JSON object. After the last piece lane 2 must look as it did and the relay must hold no pending
 * message.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "range/controller/competition_context.h"
#include "range/controller/controller_seams.h"
#include "range/controller/display_relay.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/reliable_relay.h"
#include "range/ops/ops_log.h"
#include "target/relay_message.h"

#include <QList>

namespace tarvex::fuzz
{

namespace
{

void relayLane(range::LaneManager& lanes, int lane)
{
    lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1:10901").arg(lane + 1));
    players::Player shooter;
    shooter.name = QStringLiteral("Fuzz %1").arg(lane);
    lanes.configureLane(lane, shooter, training::EventType::airRifle10m, range::SessionType::match60,
        range::RuleSet::issf, true);
    lanes.startLaneSession(lane, training::MatchPhase::match);
    for (int i = 0; i < 3; ++i) {
        training::Shot shot;
        shot.x = i;
        shot.y = -i;
        shot.score = 9;
        shot.decimalScore = 9.5;
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000) + i * 1000);
        lanes.addShot(lane, shot, i == 0);
    }
}

// The tablet's own reading of a relay line, and the line it writes back reads the same.
void checkRelayMessageRoundTrip(const QByteArray& line)
{
    const std::optional<target::RelayMessage> message = target::parseRelayMessage(QString::fromUtf8(line));
    if (!message) {
        return;
    }
    const std::optional<target::RelayMessage> again
        = target::parseRelayMessage(QString::fromUtf8(message->toLine()));
    // A line that was read once has to be readable after toLine, so a refusal here is a broken
    // promise, unlike the refusal of the original line above.
    promise(again.has_value(), "a relay line written back does not read");
    promise(again->type == message->type && again->lane == message->lane && again->data == message->data
            && again->msgId == message->msgId,
        "a relay line written back reads differently");
}

} // namespace

void displayRelay(QByteArrayView input)
{
    range::LaneManager lanes;
    range::OpsLog opsLog(nullptr);
    relayLane(lanes, 1);
    relayLane(lanes, 2);
    // No target is connected: every answer is refused at the socket, so nothing may stay pending.
    range::ReliableRelay relay(lanes, opsLog, [](const QString&) { return nullptr; });
    range::NoDisplays displays;
    const range::CompetitionContext competition;
    range::LaneCommands commands(lanes, relay, displays, competition);
    range::DisplayRelay handler(lanes, opsLog, relay, commands, competition);
    // A copy and not a pointer, because it is the state before the lines that the end of the run
    // compares with.
    const range::LaneState other = *lanes.lanePointer(2);

    for (const QByteArray& piece : QByteArray(input.data(), input.size()).split(kPieceSeparator)) {
        // This check gets the raw piece and stands outside the try, so that the catch of
        // std::exception below cannot swallow its violation.
        checkRelayMessageRoundTrip(piece);
        QByteArray text = piece.trimmed();
        // One leading '>' is dropped before the JSON is read, so >{"a":1} and {"a":1} reach the
        // handler alike.
        if (text.startsWith('>')) {
            text.remove(0, 1);
        }
        try {
            const Json value = parseJson(text);
            if (value.is_object()) {
                handler.handleDisplayRelay(1, value);
            }
        } catch (const std::exception&) {
            // The receive path logs and goes on with the next line.
        }
    }
    const range::LaneState* after = lanes.lanePointer(2);
    // Shots are compared by count, not by content, so an altered shot in lane 2 would pass unseen
    // here.
    promise(after != nullptr && after->displayConnected == other.displayConnected
            && after->lastDisplayContact == other.lastDisplayContact && after->isPaused == other.isPaused
            && after->matchShots.size() == other.matchShots.size(),
        "a line through lane 1's target acted for lane 2");
    promise(relay.pendingCount() == 0, "a message without a socket was kept pending");
}

} // namespace tarvex::fuzz
