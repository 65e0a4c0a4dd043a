/*
 * Carries the controller's lane state to the tablets and TVs on the WebSocket server. attach hooks
 * up the providers and signals and starts the server, and wireLaneDisplayServices adds the
 * registry, journal and biometrics on a later turn of the event loop, so the methods that need
 * those check for them. Lane changes reach tablets through the journal: a message is appended, and
 * release sends what the journal lets go. Passing figures such as positions skip the journal, and
 * TVs are served through the scoreboard and the server directly. Lanes waiting for a resume are
 * shown from a stored preview until it ends, and dispose takes the wiring down again.
 */
#include "range/display_link/controller_display_link.h"

#include "display_protocol/lane_finals_messages.h"
#include "display_protocol/lane_session_messages.h"
#include "display_protocol/message_types.h"
#include "display_protocol/playlist_repo.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/json_member_text.h"
#include "range/controller/controller_service.h"
#include "range/controller/controller_shot_intake.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/shown_lane_totals.h"
#include "range/controller/stored_lane_preview.h"
#include "range/controller/target_links.h"
#include "range/display_link/lane_biometric_recorder_bridge.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_display_sessions.h"
#include "range/display_link/lane_journal.h"
#include "range/display_link/lane_session_object.h"
#include "range/display_link/lane_sync_checker.h"
#include "range/display_link/scoreboard.h"
#include "range/display_link/tv_sessions.h"
#include "range/ops/ops_log.h"

#include <QDateTime>
#include <QSet>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvex::range
{

namespace
{

void linkLog(const QString& text)
{
    debugLog("ControllerService", text);
}

} // namespace

ControllerDisplayLink::ControllerDisplayLink(LaneManager& lanes, OpsLog& opsLog,
    storage::DatabaseHelper* database, WsServerSettings settings, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_opsLog(opsLog)
    , m_database(database)
    , m_server(std::make_unique<WsServer>(std::move(settings)))
{
    // Without a database there is no playlist repository, and the server is left without one.
    if (m_database != nullptr) {
        m_playlists = std::make_unique<display_protocol::PlaylistRepo>(*m_database);
        m_server->setPlaylistRepo(m_playlists.get());
    }
}

ControllerDisplayLink::~ControllerDisplayLink()
{
    dispose();
}

// Everything the server may ask for is set before it starts, so the first client already finds its
// handlers. The callbacks that reach the controller hold it through a QPointer and do without it
// once it is gone.
void ControllerDisplayLink::attach(ControllerService& controller)
{
    m_controller = &controller;
    m_scoreboard = std::make_unique<Scoreboard>(m_lanes, controller.competitionContext(), *m_server);
    QPointer<ControllerService> service(&controller);
    m_scoreboard->setPositionRelay([service](int lane, int rank, int totalShooters) {
        if (service) {
            service->laneCommands().sendRelayMessage(
                lane, buildPositionUpdateMessage(lane, rank, totalShooters));
        }
    });
    // Once the controller is gone the reply is a default status rather than an error.
    m_server->setStatusProvider([service] {
        DiscoveryStatus status;
        if (service) {
            const ControllerStatus current = service->status();
            status.controllerName = current.controllerName;
            status.hostName = current.hostName;
            status.activity = current.activity;
            status.laneCount = current.laneCount;
        }
        return status;
    });
    m_server->setOnTvSetChanged([this] { pushStateToTvs(); });
    m_server->setOnTvDisconnected([this](const QString& tvId, const QString& name) {
        m_opsLog.logTvDisconnected(tvId, name);
        m_opsLog.setTvCounts(m_server->tvClientCount(), m_server->tvClientCount());
    });
    // The controller's count comes first because countDisplayLinkFigures starts from the figures
    // already in the log and lays the tablets and TVs over them.
    m_server->setOpsUpdateProvider([this] {
        if (m_controller) {
            m_controller->links().countLiveFigures();
        }
        countDisplayLinkFigures();
        return m_opsLog.buildOpsUpdate();
    });
    // Each liveness pass also pushes an update, so an open monitor need not ask for one.
    connect(&controller.links(), &TargetLinks::livenessChecked, this, [this] {
        countDisplayLinkFigures();
        m_server->broadcastOpsUpdate(m_opsLog.buildOpsUpdate());
    });
    // The shot is not sent from the signal: release tells the journal that one more shot is
    // committed and sends the entries it hands back.
    connect(&controller.shotIntake(), &ControllerShotIntake::shotCommitted, this,
        [this](int lane, const training::Shot&, bool) { release(lane, 1); });
    // Restored shots are released as one batch with their count, and the table is refreshed once
    // after it instead of once per shot.
    connect(&controller.shotIntake(), &ControllerShotIntake::storedShotsRestored, this,
        [this](int lane, int count) {
            release(lane, count);
            if (m_scoreboard) {
                m_scoreboard->refreshScoreboard();
            }
        });
    connect(&controller.shotIntake(), &ControllerShotIntake::scoreboardRefreshRequested, this, [this] {
        if (m_scoreboard) {
            m_scoreboard->refreshInSlices();
        }
    });
    connect(&controller.laneCommands(), &LaneCommands::scoreboardRefreshRequested, this, [this] {
        if (m_scoreboard) {
            m_scoreboard->refreshScoreboard();
        }
    });
    m_server->startWsServer();
    // The wiring follows the start, as its own step.
    QTimer::singleShot(0, this, [this] { wireLaneDisplayServices(); });
}

// Runs from a timer, so the link may have been disposed or the controller destroyed since attach;
// either way nothing is wired.
void ControllerDisplayLink::wireLaneDisplayServices()
{
    if (m_disposed || !m_controller) {
        return;
    }
    try {
        // The journal and the server start under the same session id. resetForNewSession later has
        // to change it in both.
        const QString sessionId = m_controller->controllerId();
        m_registry = std::make_unique<LaneDisplayRegistry>(m_server->settings().maxLaneDisplays);
        connect(m_registry.get(), &LaneDisplayRegistry::laneDisplayJoined, this,
            &ControllerDisplayLink::laneDisplayJoined);
        // The monitor opened between two liveness passes counts the tablets there are now.
        connect(m_registry.get(), &LaneDisplayRegistry::changed, this,
            &ControllerDisplayLink::countDisplayLinkFigures);
        m_journal = std::make_unique<LaneJournal>(m_database, sessionId);
        m_server->attachLaneDisplayServices(m_journal.get(), m_registry.get(), sessionId);
        m_lanes.setJournal(m_journal.get());
        // The match announcement is appended before the release, so it can go out with the phase
        // entries in the same pass. Outside a final's shooting, only the release is left to do.
        m_lanes.setOnPhase([this](int lane, training::MatchPhase phase) {
            if (phase == training::MatchPhase::sighting && showsFinalsMatch(lane)) {
                announceFinalsMatch(lane);
            }
            release(lane, 0);
        });
        // These callbacks ignore what they are told about the change, since the tablets get the
        // journal's entries. They pass 0 because none of them commits a shot.
        m_lanes.setOnTimer([this](int lane, bool, qint64, training::MatchPhase) { release(lane, 0); });
        m_lanes.setOnShotVoid([this](int lane, const Json&) { release(lane, 0); });
        m_lanes.setOnShotOverride([this](int lane, const Json&) { release(lane, 0); });
        QPointer<ControllerService> service = m_controller;
        m_hub = std::make_unique<LaneBiometricsHub>();
        LaneBiometricsHub* hub = m_hub.get();
        // Runs whenever a tablet needs the whole state of its lane. A stored lane is answered from
        // its preview's own lanes and competition context, and returns before the live review and
        // finals parts are added.
        m_server->setSnapshotBuilder([this, service, hub](int lane) {
            // A lane still waiting for its relay's or final's resume shows what it stood at.
            if (const auto stored = m_storedLanes.constFind(lane); stored != m_storedLanes.cend()) {
                return buildLaneSnapshot((*stored)->lanes(), (*stored)->context(), hub, lane, nowMicros());
            }
            Json snapshot = buildLaneSnapshot(m_lanes,
                service ? service->competitionContext() : m_noCompetition, hub, lane, nowMicros(),
                service ? service->activeReview(lane) : Json(nullptr), showsFinalsMatch(lane));
            if (service) {
                snapshot["finals_standings"] = service->finalsStandings();
            }
            // The slot is optional, so it is tested before the call. When it is set, a lane
            // without shoot-offs gets an empty array, not a missing member.
            if (service && service->finalsSlots().finalsShootOffsForLane) {
                Json rows = Json::array();
                for (const Json& row : service->finalsSlots().finalsShootOffsForLane(lane)) {
                    rows.push_back(row);
                }
                snapshot["finals_shootoffs"] = std::move(rows);
            }
            return snapshot;
        });
        // Their journal holds the lane being put back, not what they are shown.
        m_server->setSnapshotOnly([this](int lane) { return m_storedLanes.contains(lane); });
        // The handlers hold the hub as a plain pointer, so the hub has to stay alive for as long
        // as the server may call them.
        BiometricsHandlers handlers;
        handlers.sample = [hub](const Json& message) { hub->onLaneBiometrics(message); };
        handlers.window = [hub](const Json& message) { hub->onLaneBiometricWindow(message); };
        handlers.pairing = [hub](const Json& message) { hub->onLaneBiometricPairing(message); };
        handlers.stream = [hub](const Json& message) { hub->onLaneBiometricStream(message); };
        m_server->setBiometricsHandlers(std::move(handlers));
        // The headband rows of every lane go to the database with the lane's shooter and this session.
        m_bridge = std::make_unique<LaneBiometricRecorderBridge>(
            m_database, *hub,
            [this](int lane) -> std::optional<QString> {
                // A lane that is unknown or has no shooter yields no id, so the recorder can tell
                // this from an empty one.
                const LaneState* state = m_lanes.lanePointer(lane);
                if (state == nullptr || !state->shooter) {
                    return std::nullopt;
                }
                return state->shooter->id;
            },
            [service] { return service ? service->controllerId() : QString(); });
        m_bridge->startRecorderBridge();
        if (m_scoreboard) {
            m_scoreboard->setBiometricsHub(hub);
        }
        m_syncChecker = std::make_unique<LaneSyncChecker>(*m_registry, *m_journal);
        m_server->setSyncChecker(m_syncChecker.get());
        linkLog(QStringLiteral("Lane Display services wired (sessionId=%1, sync gated on registry count)")
                    .arg(sessionId));
        // Emitted only once every step above has gone through. An exception on the way is logged
        // and the signal stays out.
        Q_EMIT wired();
    } catch (const std::exception& e) {
        linkLog(QStringLiteral("Lane Display setup failed: ") + errorText(e));
    }
}

// Asked for lanes 1, 2 and 3 with a preview that holds 1 and 2, and lane 2 already configured,
// only lane 1 is shown. A null preview changes nothing.
void ControllerDisplayLink::showStoredLanes(
    std::shared_ptr<const StoredLanePreview> preview, const QList<int>& lanes)
{
    if (!preview) {
        return;
    }
    QList<int> shown;
    for (const int lane : lanes) {
        // A lane the controller already runs again shows its own state.
        const LaneState* own = m_lanes.lanePointer(lane);
        if (!preview->lanes().hasLane(lane) || (own != nullptr && own->isConfigured())) {
            continue;
        }
        // Every shown lane shares ownership of the preview, which therefore lives until the last
        // of them is resumed or replaced. A later preview for the same lane takes the place of the
        // earlier one.
        m_storedLanes.insert(lane, preview);
        shown.append(lane);
    }
    linkLog(QStringLiteral("Stored lanes shown until their resume: %1 lanes of %2")
                .arg(shown.size())
                .arg(preview->source()));
    // The tablets that joined before the lanes were read back.
    if (m_journal && m_registry) {
        // Goes over the accepted lanes only, after all of them are entered, because the snapshot
        // builder looks them up in m_storedLanes. Before the wiring this is skipped, and the
        // builder finds the lanes later.
        for (const int lane : std::as_const(shown)) {
            for (const LaneDisplayClientPtr& client : m_registry->clientsForLane(lane)) {
                m_server->laneSessions().sendLaneSnapshot(client, lane);
            }
        }
    }
}

QList<int> ControllerDisplayLink::storedLanesOf(const QString& source) const
{
    QList<int> lanes;
    for (auto it = m_storedLanes.cbegin(); it != m_storedLanes.cend(); ++it) {
        if ((*it)->source() == source) {
            lanes.append(it.key());
        }
    }
    // The hash yields its lanes in no fixed order.
    std::sort(lanes.begin(), lanes.end());
    return lanes;
}

// With lanes 1 and 2 stored from source A and lane 5 from B, keeping A ends only lane 5. The lanes
// are collected first, since resendLaneStates removes them from the hash being walked here.
void ControllerDisplayLink::endStoredLanesBut(const QString& source)
{
    QList<int> lanes;
    for (auto it = m_storedLanes.cbegin(); it != m_storedLanes.cend(); ++it) {
        if ((*it)->source() != source) {
            lanes.append(it.key());
        }
    }
    if (!lanes.isEmpty()) {
        std::sort(lanes.begin(), lanes.end());
        resendLaneStates(lanes);
    }
}

// The counterpart of endStoredLanesBut: ends the lanes of this source and leaves the others
// stored. Without such lanes no client is sent anything.
void ControllerDisplayLink::endStoredLanesOf(const QString& source)
{
    const QList<int> lanes = storedLanesOf(source);
    if (!lanes.isEmpty()) {
        resendLaneStates(lanes);
    }
}

// Ends the stored display of these lanes and shows their live state to tablets and TVs.
void ControllerDisplayLink::resendLaneStates(const QList<int>& lanes)
{
    // All lanes leave the map before the first snapshot is sent; a lane still in it would be
    // answered from its preview again.
    for (const int lane : lanes) {
        m_storedLanes.remove(lane);
    }
    if (m_journal && m_registry) {
        for (const int lane : lanes) {
            for (const LaneDisplayClientPtr& client : m_registry->clientsForLane(lane)) {
                m_server->laneSessions().sendLaneSnapshot(client, lane);
            }
        }
    }
    if (m_scoreboard) {
        m_scoreboard->sendConfigUpdate();
        m_scoreboard->refreshScoreboard();
    }
}

// The way out for all journaled messages. Callers append first and then release, with the number
// of shots newly committed, or 0 when the change was something else.
void ControllerDisplayLink::release(int lane, int committedShots)
{
    if (!m_journal || !m_registry) {
        return;
    }
    // The journal is released before anyone looks for listeners, so its progress does not depend
    // on a tablet being there. Entries let go for a lane without tablets, or for a stored lane,
    // are not sent from here.
    const std::vector<LaneJournalEntry> entries = m_journal->release(lane, committedShots);
    // A lane being put back shows its stored state until the resume sends it whole.
    if (entries.empty() || !m_registry->hasClientsOnLane(lane) || m_storedLanes.contains(lane)) {
        return;
    }
    const std::vector<LaneDisplayClientPtr> clients = m_registry->clientsForLane(lane);
    // Entries are the outer loop: each is converted once for all tablets, and every tablet gets
    // them in the journal's order.
    for (const LaneJournalEntry& entry : entries) {
        const QString text = QString::fromStdString(entry.text);
        for (const LaneDisplayClientPtr& client : clients) {
            if (client->sendText) {
                client->sendText(text);
            }
        }
    }
}

// The scoreboard is told on every call, while the lanes are announced only when the flag turns on,
// so a repeated call does not journal a second announcement.
void ControllerDisplayLink::setFinalsShooting(bool shooting)
{
    if (m_scoreboard) {
        m_scoreboard->setFinalsShooting(shooting);
    }
    if (shooting == m_finalsShooting) {
        return;
    }
    // Set before the loop below, because showsFinalsMatch reads it and would otherwise answer
    // false for every lane.
    m_finalsShooting = shooting;
    if (!shooting) {
        return;
    }
    // A resumed final starts its lanes in sighters before its stage is known here.
    for (const LaneState& lane : m_lanes.getActiveLanes()) {
        if (showsFinalsMatch(lane.lane)) {
            announceFinalsMatch(lane.lane);
            release(lane.lane, 0);
        }
    }
}

// True for a running finals lane whose own phase is still sighting while the final is being shot:
// its tablet is then to show the match. A lane in any other phase needs no such correction.
bool ControllerDisplayLink::showsFinalsMatch(int lane) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    return m_finalsShooting && state != nullptr && state->isSessionActive
        && state->sessionType == SessionType::finals && state->phase == training::MatchPhase::sighting;
}

// Only appends the message; the caller has to release the lane for it to reach the tablets.
void ControllerDisplayLink::announceFinalsMatch(int lane)
{
    if (!m_journal) {
        return;
    }
    Json message = display_protocol::lanePhaseToJson({ lane, QStringLiteral("MATCH") });
    m_journal->appendJournal(lane, message);
}

// The message takes the gap to the next shooter before the gap to the leader, the reverse of the
// parameters here. Both have the same type, so swapping them would still compile.
void ControllerDisplayLink::broadcastLanePosition(
    int lane, int rank, int totalShooters, std::optional<double> gapLeader, std::optional<double> gapNext)
{
    sendLaneDisplayMessage(
        lane, display_protocol::lanePositionToJson({ lane, rank, totalShooters, gapNext, gapLeader }));
}

// Also sends the table, straight to the tablets on the lane now and without a journal entry.
void ControllerDisplayLink::buildLaneFinalsStandings(int lane, const Json& table)
{
    sendLaneDisplayMessage(lane, display_protocol::laneFinalsStandingsToJson(lane, table));
}

int ControllerDisplayLink::tvClientCount() const
{
    return m_server->tvClientCount();
}

void ControllerDisplayLink::countDisplayLinkFigures()
{
    // The liveness pass counts the displays behind the targets; a tablet on this link is a lane's
    // display as much, and the TVs are the ones connected now.
    const OpsSummary figures = m_opsLog.logFigures();
    // A set, so a lane with several displays counts once: displays behind the targets of lanes 1
    // and 2 and tablets on 2, 2 and 3 make three.
    QSet<int> shown;
    for (const LaneState& lane : m_lanes.getConfiguredLanes()) {
        if (lane.displayConnected) {
            shown.insert(static_cast<int>(lane.lane));
        }
    }
    if (m_registry) {
        for (const LaneDisplayClientPtr& client : m_registry->clients()) {
            // A tablet without a positive lane number is not on a lane yet and shows nothing to
            // count.
            if (client && client->lane > 0) {
                shown.insert(client->lane);
            }
        }
    }
    const int displays = static_cast<int>(shown.size());
    const int tvs = m_server->tvClientCount();
    // The total is raised to the number connected where tablets take it past the known displays: 2
    // known and 3 shown give 3 of 3. The target, lane and shot figures go back as they were read.
    m_opsLog.setLiveCounts(figures.esp32Total, figures.esp32Connected,
        std::max(figures.displayTotal, displays), displays, tvs, tvs, figures.activeLanes,
        figures.totalShots);
}

// A server bound to one address can be reached only there. Bound to none in particular, it listens
// on all, so every local address is offered.
QStringList ControllerDisplayLink::tabletAddresses() const
{
    const QHostAddress bound = m_server->settings().bindAddress;
    const bool everyAddress = bound.isNull() || bound == QHostAddress(QHostAddress::AnyIPv4)
        || bound == QHostAddress(QHostAddress::Any) || bound == QHostAddress(QHostAddress::AnyIPv6);
    if (!everyAddress) {
        return { bound.toString() };
    }
    return m_server->localIps();
}

void ControllerDisplayLink::sendShotToTvs(int lane, int rank, const QString& shooter,
    const training::Shot& shot, bool isSighting, double seriesTotal, double total)
{
    // A rank of 0 means the caller does not know it, and the scoreboard's last one for the lane is
    // sent. Without a scoreboard the 0 stays.
    const int known = rank > 0 || !m_scoreboard ? rank : m_scoreboard->lastRank(lane);
    // Scores are whole tenths: a sum of them is sent as the tenths it holds, not with the binary
    // remainder of the addition (28.200000000000003).
    const auto tenths = [](double value) { return std::round(value * 10.0) / 10.0; };
    // Every TV takes every shot of the range: the message is written straight as its tree would be
    // dumped (its keys in this order, each value as the tree writes it) rather than a tree of it
    // built only to be written once.
    std::string message = R"({"type":"shot")";
    message.reserve(256);
    appendJsonMember(message, R"(,"lane":)", lane);
    appendJsonMember(message, R"(,"shooter":)", shooter);
    appendJsonMember(message, R"(,"shot":{"x":)", shot.x);
    appendJsonMember(message, R"(,"y":)", shot.y);
    appendJsonMember(message, R"(,"score":)", shot.score);
    appendJsonMember(message, R"(,"decimalScore":)", shot.decimalScore);
    appendJsonMember(message, R"(,"isInnerTen":)", shot.isInnerTen);
    appendJsonMember(message, R"(,"isSighting":)", isSighting);
    // Closes the inner "shot" object, so "total", "seriesTotal" and "rank" belong to the message
    // itself. The commas are part of the key fragments, so a member added here has to bring its
    // own.
    message += '}';
    appendJsonMember(message, R"(,"total":)", tenths(total));
    appendJsonMember(message, R"(,"seriesTotal":)", tenths(seriesTotal));
    appendJsonMember(message, R"(,"rank":)", known);
    message += '}';
    // Built once and handed to every TV, so the cost of the text does not grow with their number.
    const OutgoingText text = OutgoingText::fromUtf8(QByteArray::fromStdString(message));
    for (const TvClientPtr& tv : m_server->tvClients()) {
        // The last argument is false while writes are being held; those texts are then pushed out
        // by writeHeldToTvs.
        m_server->sendText(tv->socket, text, !m_holdingTvWrites);
    }
}

// Ends the holding before it flushes, so shots sent from here on are no longer held. TVs whose
// socket is gone or no longer valid are passed over.
void ControllerDisplayLink::writeHeldToTvs()
{
    m_holdingTvWrites = false;
    for (const TvClientPtr& tv : m_server->tvClients()) {
        if (tv->socket != nullptr && tv->socket->isValid()) {
            tv->socket->flush();
        }
    }
}

void ControllerDisplayLink::showVirtualShot(int lane)
{
    // Comes before the checks for TVs, since the lane's tablets are to get the shot even when no
    // TV is connected.
    release(lane, 1);
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || state->matchShots.empty() || m_server->tvClientCount() == 0) {
        return;
    }
    const QString shooter = state->shooter ? state->shooter->name : QStringLiteral("Lane %1").arg(lane);
    // The pair holds the total first, while sendShotToTvs takes the series total first. Both are
    // plain numbers, so the names here are what keeps them apart.
    const auto [total, seriesTotal] = shownLaneTotals(*state);
    sendShotToTvs(lane, 0, shooter, state->matchShots.back(), false, seriesTotal, total);
    // With a controller the refresh is scheduled with its shot intake; without one the table is
    // refreshed at once.
    if (m_controller) {
        m_controller->shotIntake().scheduleScoreboardRefresh();
    } else {
        refreshScoreboard();
    }
}

// Goes through the journal rather than sendLaneDisplayMessage, so the stop keeps its place among
// the lane's other journaled messages.
void ControllerDisplayLink::sendLaneSessionStop(int lane, const Json& data)
{
    if (!m_journal || !m_registry) {
        return;
    }
    Json message = display_protocol::laneSessionStopToJson(lane, data);
    m_journal->appendJournal(lane, message);
    release(lane, 0);
}

// For messages that matter only now: they are not journaled, and a tablet joining later does not
// get them from here. With no tablet on the lane the message is not even dumped.
void ControllerDisplayLink::sendLaneDisplayMessage(int lane, const Json& message)
{
    if (!m_registry || !m_registry->hasClientsOnLane(lane)) {
        return;
    }
    const QString text = QString::fromStdString(message.dump());
    for (const LaneDisplayClientPtr& client : m_registry->clientsForLane(lane)) {
        if (client->sendText) {
            client->sendText(text);
        }
    }
}

void ControllerDisplayLink::sendTimerUpdateToTvs(const Json& timer)
{
    m_server->broadcastTimerUpdate(timer);
}

void ControllerDisplayLink::sendRelayEventToTvs(const Json& event)
{
    for (const TvClientPtr& tv : m_server->tvClients()) {
        m_server->sendJson(tv->socket, event);
    }
}

void ControllerDisplayLink::broadcastRelayComplete(int relay)
{
    m_server->tvSessions().broadcastRelayComplete(relay);
}

// The id is taken by value because the coroutine may be suspended while the caller's string goes
// away.
QCoro::Task<> ControllerDisplayLink::resetForNewSession(QString sessionId)
{
    QPointer<ControllerDisplayLink> self(this);
    // What waited for a resume is not resumed now.
    m_storedLanes.clear();
    if (m_journal) {
        co_await m_journal->deleteSessionFromDisk();
        // The link may have been destroyed during the wait, so no member is touched before this
        // check. The journal is tested again for the same reason: it may have gone meanwhile.
        if (!self) {
            co_return;
        }
        if (m_journal) {
            // The old rows are deleted before the journal takes the new id, since until then that
            // id is what names them.
            m_journal->resetJournal();
            m_journal->setSessionId(sessionId);
        }
    }
    // The server has the new id before the tablets are closed, so one that reconnects at once
    // meets the new session.
    m_server->setSessionId(sessionId);
    if (m_registry) {
        m_registry->closeAllLaneDisplays();
    }
    m_server->broadcastSessionReset();
}

void ControllerDisplayLink::sendConfigUpdate()
{
    if (m_scoreboard) {
        m_scoreboard->sendConfigUpdate();
    }
}

void ControllerDisplayLink::refreshScoreboard()
{
    if (m_scoreboard) {
        m_scoreboard->refreshScoreboard();
    }
}

void ControllerDisplayLink::sendLaneConfig(int lane)
{
    if (!m_journal || !m_registry || !m_controller) {
        return;
    }
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        return;
    }
    const auto config = laneSessionConfig(*state, m_controller->competitionContext());
    // A lane for which no session configuration can be made sends nothing, and its tablets keep
    // what they have.
    if (!config) {
        return;
    }
    Json message = display_protocol::laneConfigToJson(lane, config->toData());
    m_journal->appendJournal(lane, message);
    release(lane, 0);
}

void ControllerDisplayLink::pushStateToTvs()
{
    const int count = m_server->tvClientCount();
    m_opsLog.setTvCounts(count, count);
    if (count > 0) {
        // A TV that comes back under its id keeps its place in the table, ahead of later ones.
        const TvClientPtr newest = m_server->newestTv();
        OpsEvent event;
        event.timestamp = QDateTime::currentDateTime();
        event.type = OpsEventType::tvConnected;
        event.severity = OpsEventSeverity::info;
        event.deviceId = newest->tvId;
        event.message
            = newest->name + QStringLiteral(" connected as ") + display_protocol::tvRoleName(newest->role);
        m_opsLog.addOpsEvent(event);
    }
    // Roles are restored before the configuration and the table go out, so a TV gets these in the
    // role it will keep. Without lanes there is no state to push.
    if (!m_lanes.laneNumbers().isEmpty() && m_scoreboard) {
        restoreTvRoles();
        m_scoreboard->sendConfigUpdate();
        m_scoreboard->refreshScoreboard();
        linkLog(QStringLiteral("Pushed current state to TV clients"));
    }
}

void ControllerDisplayLink::restoreTvRoles()
{
    if (!m_controller) {
        return;
    }
    const Json& saved = m_controller->savedTvConfigs();
    if (!saved.is_array() || saved.empty()) {
        return;
    }
    // A different saved list makes every TV eligible once more; with the same list each is
    // restored at most once.
    if (saved != m_restoredFrom) {
        m_restoredFrom = saved;
        m_restoredTvs.clear();
    }
    for (const TvClientPtr& tv : m_server->tvClients()) {
        // Every role request of a TV brings its screens up to date again: restoring then would undo
        // the choice the TV (or the operator) just made.
        if (m_restoredTvs.contains(tv->tvId)) {
            continue;
        }
        // TVs are matched by name, not by id, and the first entry with that name wins. Entries
        // that are no object or carry no text name are skipped. A TV without an entry is not
        // marked, so the next push looks again.
        const auto entry = std::find_if(saved.begin(), saved.end(), [&tv](const Json& one) {
            const auto name = one.is_object() ? one.find("name") : one.end();
            return one.is_object() && name != one.end() && name->is_string()
                && QString::fromStdString(name->get<std::string>()) == tv->name;
        });
        if (entry == saved.end()) {
            continue;
        }
        const auto role = entry->find("role");
        if (role == entry->end() || !role->is_string()) {
            continue;
        }
        // Marked before the role is assigned, so if the assignment leads back here this TV is
        // passed over. A TV that already has its saved role is marked too.
        m_restoredTvs.insert(tv->tvId);
        // A role name that is not known falls back to the leaderboard.
        const display_protocol::TvRole restored
            = display_protocol::tvRoleFromName(QString::fromStdString(role->get<std::string>()))
                  .value_or(display_protocol::TvRole::leaderboard);
        if (restored == tv->role) {
            continue;
        }
        const auto filter = entry->find("filter");
        // A filter is passed on only if it is an object; anything else counts as no filter.
        m_server->tvSessions().assignTvRole(tv->tvId, restored,
            filter != entry->end() && filter->is_object() ? std::optional<Json>(*filter) : std::nullopt);
        linkLog(
            QStringLiteral("Restored TV %1 role: %2").arg(tv->name, display_protocol::tvRoleName(restored)));
    }
}

// May be called more than once, and the destructor calls it again. The producers of lane and
// biometric data stop first, then the journal closes, and the server goes last.
void ControllerDisplayLink::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    if (m_syncChecker) {
        m_syncChecker->stop();
    }
    if (m_bridge) {
        m_bridge->stopRecorderBridge();
    }
    if (m_hub) {
        m_hub->dispose();
    }
    // The lanes are unhooked only if they still use this link's journal, so one set by someone
    // else stays. The callbacks capture this link and must not outlive it.
    if (m_lanes.journal() == m_journal.get()) {
        m_lanes.setJournal(nullptr);
        m_lanes.setOnPhase({});
        m_lanes.setOnTimer({});
        m_lanes.setOnShotVoid({});
        m_lanes.setOnShotOverride({});
    }
    if (m_journal) {
        m_journal->deleteSessionFromDisk();
        m_journal->closeJournal();
    }
    m_server->stopWsServer();
}

} // namespace tarvex::range

#include "moc_controller_display_link.cpp"
