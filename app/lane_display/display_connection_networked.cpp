// The networked side of DisplayConnection: the range controller's WebSocket
// client, the Mode 2 handler that turns each controller message into the relay
// message the state service takes, snapshot and cache replays, and the
// mapping of the client's state onto the link's.
#include "lane_display/display_connection.h"

#include "display_protocol/lane_finals_messages.h"
#include "display_protocol/lane_link_fields.h"
#include "display_protocol/lane_session_messages.h"
#include "display_protocol/lane_snapshot_message.h"
#include "display_protocol/message_types.h"
#include "lane_display/lane_display_cache.h"
#include "lane_display/service_log.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <stdexcept>

namespace tarvex::lane_display
{

namespace
{

using target::RelayMessage;
using target::RelayMessageType;

// Uses the same tag as the frame scanner, so the networked side and the framing of the direct link
// stand together in the log.
void mode2Log(const QString& text)
{
    debugLog("DisplayConnection", text);
}

// The prefix sets the steps of a snapshot replay apart from other log lines. When a replay stops
// half way, the last step logged shows how far it came.
void hydrateDiag(const QString& text)
{
    debugPrint(QStringLiteral("[SYNC-DIAG] ") + text);
}

const Json* mode2Member(const Json& message, const char* key)
{
    return display_protocol::lane_link_fields::member(message, key);
}

// The default fallback is JSON null, which valueText prints as "null", so a log line can name a
// field the message does not carry.
Json mode2Value(const Json& message, const char* key, Json fallback = nullptr)
{
    return display_protocol::lane_link_fields::valueOr(message, key, std::move(fallback));
}

qint64 mode2Whole(const Json& value, const char* key)
{
    return display_protocol::lane_link_fields::truncated(value, key);
}

QString mode2Text(const Json& message, const char* key, const QString& fallback)
{
    return display_protocol::lane_link_fields::textOr(message, key, fallback);
}

// A string comes out without its quotes, where dump would keep them; a number, an object or null
// comes out as JSON text. Used for log lines.
QString valueText(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// Keeps an empty list apart from none at all: [] gives "0", while an absent key, null or an object
// gives "null".
QString listLength(const Json& snapshot, const char* key)
{
    const Json* value = mode2Member(snapshot, key);
    return value != nullptr && value->is_array() ? QString::number(value->size()) : QStringLiteral("null");
}

} // namespace

// The lane named in the message wins, held to the range of an int: -3 becomes 0 and 3000000000
// becomes 2147483647. An absent or null lane falls back to the client's current one, or to 0 while
// no client exists, as during a cache replay.
int DisplayConnection::mode2Lane(const Json& message) const
{
    if (const Json* lane = mode2Member(message, "lane"); lane != nullptr && !lane->is_null()) {
        return static_cast<int>(std::clamp<qint64>(mode2Whole(*lane, "lane"), 0, 2147483647));
    }
    return m_client ? m_client->lane() : 0;
}

// The one way out for all relay messages of this side, whether they come live, from a snapshot or
// from the cache, so the state service cannot tell these sources apart.
void DisplayConnection::relayMode2(const RelayMessage& message)
{
    if (m_hooks.onRelay) {
        m_hooks.onRelay(message);
    }
}

// ---- converters ----

void DisplayConnection::applyMode2Config(const Json& message)
{
    // An empty result means that no known config field was found. Nothing is relayed then, so the
    // config already in place stays.
    std::optional<Json> config = display_protocol::laneConfigFromJson(message);
    if (!config) {
        mode2Log(QStringLiteral("Mode 2: _applyConfig: no recognizable config fields, skipping"));
        return;
    }
    RelayMessage relay;
    relay.type = RelayMessageType::sessionConfig;
    relay.lane = mode2Lane(message);
    relay.data = std::move(*config);
    relayMode2(relay);
}

// Serves match shots and sighting shots alike. The message type is not looked at here, so what
// tells the two apart has to be in the message that the converter reads.
void DisplayConnection::applyMode2Shot(const Json& message)
{
    std::optional<Json> shot = display_protocol::laneShotFromJson(message);
    if (!shot) {
        mode2Log(QStringLiteral("Mode 2: lane_shot missing shot — skip"));
        return;
    }
    RelayMessage relay;
    relay.type = RelayMessageType::shot;
    relay.lane = mode2Lane(message);
    relay.data = std::move(*shot);
    relayMode2(relay);
}

void DisplayConnection::applyMode2Phase(const Json& message)
{
    const QString phase = display_protocol::lanePhaseFromJson(message).phase;
    RelayMessage relay;
    // Only the exact text "SIGHTING" starts a session; another phase, such as "MATCH", goes out as
    // a change within the running one. The phase text travels along in both cases.
    relay.type
        = phase == QLatin1String("SIGHTING") ? RelayMessageType::sessionStart : RelayMessageType::phaseChange;
    relay.lane = mode2Lane(message);
    relay.data = Json { { "phase", phase } };
    relayMode2(relay);
}

void DisplayConnection::applyMode2Timer(const Json& message)
{
    const display_protocol::LaneTimer timer = display_protocol::laneTimerFromJson(message);
    RelayMessage relay;
    // There is no relay type for a plain timer update: each one goes out as a pause or a resume
    // with the elapsed time, so a running timer sends a resume every time.
    relay.type = timer.isPaused ? RelayMessageType::timerPause : RelayMessageType::timerResume;
    relay.lane = mode2Lane(message);
    relay.data = Json { { "elapsed", timer.elapsed }, { "phase", timer.phase } };
    relayMode2(relay);
}

void DisplayConnection::applyMode2ReviewHold(const Json& message)
{
    RelayMessage relay;
    relay.type = RelayMessageType::zeroReviewHold;
    relay.lane = mode2Lane(message);
    relay.data = display_protocol::laneReviewHoldPayload(message);
    relayMode2(relay);
}

void DisplayConnection::applyMode2Standings(const Json& message)
{
    RelayMessage relay;
    relay.type = RelayMessageType::finalsStandings;
    relay.lane = mode2Lane(message);
    relay.data = display_protocol::laneFinalsStandingsPayload(message);
    relayMode2(relay);
}

// Picks one converter by the "type" field; the live client and the cache replay both enter here.
// What a converter throws passes through to the caller, and both callers in this file catch it per
// message, so one bad message does not end the stream.
void DisplayConnection::handleMode2Message(const Json& message)
{
    if (m_disposed || !message.is_object()) {
        return;
    }
    const QString type = mode2Text(message, "type", QString());
    // Holds the message by reference, so it must not outlive this call. It serves the types whose
    // payload needs no check before it is relayed.
    const auto relayWith = [this, &message](RelayMessageType kind, Json data) {
        RelayMessage relay;
        relay.type = kind;
        relay.lane = mode2Lane(message);
        relay.data = std::move(data);
        relayMode2(relay);
    };
    // These two are known but carry nothing for the state service. Leaving early keeps them out of
    // the log of unhandled types at the end.
    if (type == QLatin1String(display_protocol::kRoleAssigned)
        || type == QLatin1String(display_protocol::kLaneBiometrics)) {
        return;
    }
    if (type == QLatin1String(display_protocol::kLaneSnapshot)) {
        hydrateFromSnapshot(message);
    } else if (type == QLatin1String(display_protocol::kLaneConfig)) {
        applyMode2Config(message);
    } else if (type == QLatin1String(display_protocol::kLaneShot)
        || type == QLatin1String(display_protocol::kLaneSightingShot)) {
        applyMode2Shot(message);
    } else if (type == QLatin1String(display_protocol::kLanePhase)) {
        applyMode2Phase(message);
    } else if (type == QLatin1String(display_protocol::kLaneTimer)) {
        applyMode2Timer(message);
    } else if (type == QLatin1String(display_protocol::kTestShot)) {
        // A test shot goes unconverted to its own hook and never through the relay, so it does not
        // reach the state service as a scored shot.
        if (m_testShotHook) {
            m_testShotHook(message);
        }
    } else if (type == QLatin1String(display_protocol::kLanePosition)) {
        relayWith(RelayMessageType::positionUpdate, display_protocol::lanePositionPayload(message));
    } else if (type == QLatin1String(display_protocol::kLaneFinalsTimer)) {
        relayWith(RelayMessageType::finalsTimer, display_protocol::laneFinalsTimerPayload(message));
    } else if (type == QLatin1String(display_protocol::kLaneFinalsStandings)) {
        applyMode2Standings(message);
    } else if (type == QLatin1String(display_protocol::kLaneShotRejected)) {
        relayWith(RelayMessageType::shotRejected, display_protocol::laneShotRejectedPayload(message));
    } else if (type == QLatin1String(display_protocol::kLaneShotVoid)) {
        std::optional<Json> data = display_protocol::laneShotVoidPayload(message);
        // Without the shot's index there is no telling which shot to void, so the message is
        // dropped rather than relayed with a guess.
        if (!data) {
            mode2Log(QStringLiteral("Mode 2: lane_shot_void missing shot_index — skip"));
            return;
        }
        relayWith(RelayMessageType::shotVoid, std::move(*data));
    } else if (type == QLatin1String(display_protocol::kLaneShotOverride)) {
        std::optional<Json> data = display_protocol::laneShotOverridePayload(message);
        if (!data) {
            mode2Log(QStringLiteral("Mode 2: lane_shot_override missing fields — skip"));
            return;
        }
        relayWith(RelayMessageType::shotOverride, std::move(*data));
    } else if (type == QLatin1String(display_protocol::kLaneReviewHold)) {
        applyMode2ReviewHold(message);
    } else if (type == QLatin1String(display_protocol::kLaneReviewResolved)) {
        relayWith(RelayMessageType::zeroReviewResolved, display_protocol::laneReviewResolvedPayload(message));
    } else if (type == QLatin1String(display_protocol::kLaneSessionStop)) {
        relayWith(RelayMessageType::sessionStop, display_protocol::laneSessionStopPayload(message));
    } else if (type == QLatin1String(display_protocol::kSessionReset)) {
        mode2Log(QStringLiteral("session_reset received — forcing reconnect"));
        // The local state is cleared first, then the client forgets its lane, and the socket drops
        // last, so the next connection starts with nothing of the old session. In a cache replay
        // there is no client and only the clearing happens.
        if (m_hooks.onResetForSnapshot) {
            m_hooks.onResetForSnapshot();
        }
        if (m_client) {
            m_client->forgetLaneForReset();
            m_client->dropSocket();
        }
    } else {
        // An unknown type is logged and passed over, so a controller that sends further message
        // types does not disturb the link.
        mode2Log(QStringLiteral("Mode 2: unhandled type \"%1\"").arg(type));
    }
}

// ---- snapshot and cache replays ----

void DisplayConnection::hydrateFromSnapshot(const Json& snapshot)
{
    const Json* config = mode2Member(snapshot, "session_config");
    const Json* timer = mode2Member(snapshot, "timer_state");
    // Logged from the raw message before anything is parsed, so the log shows what arrived even
    // when the parsing below throws. An absent config or timer and a null one both count as false.
    hydrateDiag(QStringLiteral(
        "_hydrateFromSnapshot ENTER lane=%1 seq=%2 shots=%3 sighters=%4 phase=%5 hasConfig=%6 hasTimer=%7")
                    .arg(valueText(mode2Value(snapshot, "lane")), valueText(mode2Value(snapshot, "seq")),
                        listLength(snapshot, "shots"), listLength(snapshot, "sighting_shots"),
                        valueText(mode2Value(snapshot, "phase")),
                        config != nullptr && !config->is_null() ? QStringLiteral("true")
                                                                : QStringLiteral("false"),
                        timer != nullptr && !timer->is_null() ? QStringLiteral("true")
                                                              : QStringLiteral("false")));
    try {
        // Parsed in full before the reset: a snapshot that cannot be read throws here and leaves
        // the state on display untouched. A failure after the reset leaves the parts applied up to
        // then.
        const display_protocol::LaneSnapshotParts parts
            = display_protocol::laneSnapshotPartsFromJson(snapshot);
        if (m_hooks.onResetForSnapshot) {
            m_hooks.onResetForSnapshot();
        }
        hydrateDiag(QStringLiteral("_hydrateFromSnapshot: reset done"));
        if (parts.sessionConfig) {
            applyMode2Config(*parts.sessionConfig);
            hydrateDiag(QStringLiteral("_hydrateFromSnapshot: config applied"));
        }
        if (parts.phase) {
            // This message is built from the phase alone and names no lane, so mode2Lane takes the
            // client's lane, or 0 when no client exists. The shots below are wrapped without a
            // lane too.
            applyMode2Phase(Json { { "phase", *parts.phase } });
            hydrateDiag(QStringLiteral("_hydrateFromSnapshot: phase=%1 applied").arg(*parts.phase));
        }
        const auto shotList = [this](const std::optional<Json>& list, bool sighting, const QString& name,
                                  const QString& closing) {
            // An absent list is skipped without a log line, while an empty one still logs 0, which
            // tells the two apart afterwards.
            if (!list) {
                return;
            }
            for (std::size_t i = 0; i < list->size(); ++i) {
                const Json& element = (*list)[i];
                if (!element.is_object()) {
                    continue;
                }
                // Caught per shot: when the third of ten throws, it is logged with its index 2 and
                // its JSON, and the other seven still follow.
                try {
                    // Wraps the bare list element in the shape of a live shot message, so that
                    // both take the same converter. The flag comes from the list the element was
                    // in.
                    applyMode2Shot(Json { { "shot", element }, { "isSighting", sighting } });
                } catch (const std::exception& e) {
                    hydrateDiag(QStringLiteral("!! %1[%2] threw: %3\nshot=%4\n")
                                    .arg(name)
                                    .arg(i)
                                    .arg(errorText(e), jsonText(element)));
                }
            }
            hydrateDiag(QStringLiteral("_hydrateFromSnapshot: %1 %2 applied").arg(list->size()).arg(closing));
        };
        // Match shots go out before sighting shots, and both after the config and the phase, so a
        // receiver already knows the session when the first shot arrives.
        shotList(parts.shots, false, QStringLiteral("shot"), QStringLiteral("shots"));
        shotList(parts.sightingShots, true, QStringLiteral("sighter"), QStringLiteral("sighters"));
        if (parts.timerState) {
            applyMode2Timer(*parts.timerState);
            hydrateDiag(QStringLiteral("_hydrateFromSnapshot: timer applied"));
        }
        if (parts.reviewHold) {
            applyMode2ReviewHold(*parts.reviewHold);
            hydrateDiag(QStringLiteral("_hydrateFromSnapshot: active_review restored shotNum=%1")
                            .arg(valueText(mode2Value(*parts.reviewHold, "shotNum"))));
        }
        if (parts.finalsStandings) {
            applyMode2Standings(*parts.finalsStandings);
            hydrateDiag(QStringLiteral("_hydrateFromSnapshot: finals_standings restored"));
        }
        if (parts.finalsShootoffs) {
            QList<Json> rows = display_protocol::laneSnapshotShootOffRows(*parts.finalsShootoffs);
            if (!rows.isEmpty()) {
                // The count is taken before the rows are moved into the hook, because the list may
                // be empty afterwards and the log line still needs it.
                const qsizetype count = rows.size();
                if (m_hooks.onShootOffs) {
                    m_hooks.onShootOffs(std::move(rows));
                }
                hydrateDiag(
                    QStringLiteral("_hydrateFromSnapshot: finals_shootoffs restored (%1 rows)").arg(count));
            }
        }
        hydrateDiag(QStringLiteral("_hydrateFromSnapshot EXIT clean"));
    } catch (const std::exception& e) {
        // Stops here and does not reach the caller, so a bad snapshot in the cache does not keep
        // the later entries from being replayed.
        hydrateDiag(QStringLiteral("!! _hydrateFromSnapshot THREW: %1\n").arg(errorText(e)));
    }
}

void DisplayConnection::hydrateFromCache(int lane, LaneDisplayCache& cache)
{
    // Outside the try below on purpose of order: a cache that cannot be read throws to the caller
    // before any message is replayed, while a single unreadable entry is only logged.
    const QList<LaneDisplayCacheEntry> entries = cache.loadEntries(lane);
    mode2Log(
        QStringLiteral("hydrateFromCache: replaying %1 entries for lane %2").arg(entries.size()).arg(lane));
    for (const LaneDisplayCacheEntry& entry : entries) {
        try {
            handleMode2Message(entry.payload);
        } catch (const std::exception& e) {
            mode2Log(QStringLiteral("Mode 2: cached seq %1 unreadable: %2").arg(entry.seq).arg(errorText(e)));
        }
    }
}

// ---- connect, reactions, disconnect ----

QCoro::Task<> DisplayConnection::connectNetworked(
    LaneDisplayCache& cache, QString url, int lane, QString tabletId)
{
    QPointer<DisplayConnection> self(this);
    m_mode = ConnectionMode::networked;
    m_networkLane = lane;
    // The lane is announced before the replay, so the state service knows its lane when the first
    // cached message comes in.
    if (m_hooks.onLaneAssigned) {
        m_hooks.onLaneAssigned(lane);
    }
    // An earlier client goes before the replay, so it cannot mix live messages into the cached
    // ones, and mode2Lane does not answer with its lane. If the replay then throws, the link is
    // left without a client.
    releaseClient();
    hydrateFromCache(lane, cache);

    m_client = std::make_unique<LaneDisplayWS>(cache, url, lane, tabletId, m_timing.networked, m_now);
    LaneDisplayWS* client = m_client.get();
    client->onMessage = [this](const Json& message) {
        // Nothing may escape into the client's receive path, so an unreadable message costs only
        // itself and the connection goes on.
        try {
            handleMode2Message(message);
        } catch (const std::exception& e) {
            mode2Log(QStringLiteral("Mode 2: message unreadable: ") + errorText(e));
        }
    };
    client->onLaneReassigned = [this](int newLane) { onLaneReassigned(newLane); };
    client->onKicked = [this](const QString& reason) { onKicked(reason); };
    QObject::connect(client, &LaneDisplayWS::changed, this, [this] { onClientChanged(); });

    // Without a headband there is nothing to carry.
    if (m_band) {
        // The uplink holds no client pointer. Each lambda looks at m_client when called, so sends
        // after a release go nowhere, and a lane the client changes later is picked up without a
        // restart. Only a live client counts as ready.
        m_publisher = std::make_unique<LaneBiometricUplink>(
            *m_band,
            [this](const Json& message) {
                if (m_client) {
                    m_client->send(message);
                }
            },
            [this] { return m_client ? m_client->lane() : m_networkLane; }, tabletId, m_timing.biometrics,
            m_now, [this] { return m_client && m_client->state() == LaneDisplayConnState::live; });
        m_publisher->startLaneUplink();
    }

    // Set before the client starts, so that the states it reports while connecting come after this
    // one and are not overwritten by it.
    setState(DisplayConnectionState::connecting);
    co_await client->connect();
    if (!self) {
        co_return;
    }
}

// The client's changes drive the link's state through this mapping. The direct link's states
// connected and verifying do not occur here.
void DisplayConnection::onClientChanged()
{
    if (!m_client) {
        return;
    }
    switch (m_client->state()) {
    case LaneDisplayConnState::idle:
    case LaneDisplayConnState::offline:
        setState(DisplayConnectionState::disconnected);
        break;
    case LaneDisplayConnState::connecting:
    case LaneDisplayConnState::reconnecting:
        setState(DisplayConnectionState::connecting);
        break;
    case LaneDisplayConnState::live:
        // A live client counts as verified at once: its peer is the controller itself, so there is
        // no controller behind a target left to prove.
        setState(DisplayConnectionState::verified);
        break;
    }
}

void DisplayConnection::onKicked(const QString& reason)
{
    mode2Log(QStringLiteral("Mode 2 kicked: ") + reason);
    // Stored before the state changes, so a listener that reads lastError() on the error state
    // already finds the reason.
    m_lastError = QStringLiteral("Disconnected by Controller: ") + reason;
    setState(DisplayConnectionState::error);
    if (m_hooks.onError) {
        m_hooks.onError(*m_lastError);
    }
}

void DisplayConnection::onLaneReassigned(int lane)
{
    mode2Log(QStringLiteral("Mode 2 lane reassigned to: %1").arg(lane));
    if (m_hooks.onLaneAssigned) {
        m_hooks.onLaneAssigned(lane);
    }
    // The link shows as connecting again until the client next reports live, which brings it back
    // to verified.
    setState(DisplayConnectionState::connecting);
}

// Drops uplink and client at once, without waiting for a close; disconnectNetworked is the variant
// that waits. The uplink goes first because its lambdas reach into the client. Does nothing when
// neither exists.
void DisplayConnection::releaseClient()
{
    if (m_publisher) {
        m_publisher->stopLaneUplink();
        m_publisher.reset();
    }
    if (m_client) {
        // Cuts the changed signal first, so that a state change during dispose no longer moves the
        // link's state.
        m_client->disconnect(this);
        LaneDisplayWS* client = m_client.release();
        client->dispose();
        // Deleted later instead of here, because this may run inside a call that came from the
        // client itself.
        client->deleteLater();
    }
}

QCoro::Task<> DisplayConnection::disconnectNetworked()
{
    QPointer<DisplayConnection> self(this);
    if (m_publisher) {
        m_publisher->stopLaneUplink();
        m_publisher.reset();
    }
    if (m_client) {
        m_client->disconnect(this);
        // During the wait below this object may be destroyed, or a new connectNetworked may
        // replace the client, so both are watched through guarded pointers.
        QPointer<LaneDisplayWS> client(m_client.get());
        co_await m_client->close();
        if (!self) {
            co_return;
        }
        // Releases only the client that was closed. If another took its place during the wait,
        // that one stays, and if it was already deleted there is nothing left to do.
        if (client && m_client.get() == client) {
            LaneDisplayWS* closed = m_client.release();
            closed->dispose();
            closed->deleteLater();
        }
    }
}

} // namespace tarvex::lane_display
