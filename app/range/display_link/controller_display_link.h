#pragma once

#include "range/controller/competition_context.h"
#include "range/controller/controller_seams.h"
#include "range/display_link/ws_server.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::display_protocol
{
class PlaylistRepo;
} // namespace tarvex::display_protocol

namespace tarvex::range
{

class ControllerService;
class LaneBiometricRecorderBridge;
class LaneBiometricsHub;
class LaneDisplayRegistry;
class LaneJournal;
class LaneManager;
class LaneSyncChecker;
class OpsLog;
class Scoreboard;

// The controller's side of the display link: it owns the server, hands it the
// controller's status and TV callbacks, starts it, and then wires the
// lane-display services (journal, registry, session id, snapshot builder,
// biometrics hub, sync checker) and the lane messages. It is the display
// fan-out of the shot road: a journalled lane message reaches the tablets only
// once the shots ahead of it are committed.
class ControllerDisplayLink : public QObject, public DisplayFanOut
{
    Q_OBJECT

public:
    ControllerDisplayLink(LaneManager& lanes, OpsLog& opsLog, storage::DatabaseHelper* database,
        WsServerSettings settings = {}, QObject* parent = nullptr);
    ~ControllerDisplayLink() override;

    // Start-up: callbacks, server start, then (on the next turn of the loop) the wiring.
    void attach(ControllerService& controller);
    bool isWired() const { return m_journal != nullptr; }

    WsServer& server() { return *m_server; }
    // The TVs' playlist library; none without a database.
    display_protocol::PlaylistRepo* playlistRepo() const { return m_playlists.get(); }
    LaneJournal* journal() const { return m_journal.get(); }
    LaneDisplayRegistry* registry() const { return m_registry.get(); }
    LaneSyncChecker* syncChecker() const { return m_syncChecker.get(); }
    LaneBiometricsHub* biometricsHub() const { return m_hub.get(); }
    LaneBiometricRecorderBridge* biometricRecorder() const { return m_bridge.get(); }
    Scoreboard* scoreboard() const { return m_scoreboard.get(); }

    // DisplayFanOut.
    int tvClientCount() const override;
    // The addresses a tablet reaches this controller on: the one the server listens on when it is
    // bound to a single address (loopback mode), else the detected local addresses.
    QStringList tabletAddresses() const;
    // Adds the tablets on this link and the connected TVs to the operations figures.
    void countDisplayLinkFigures();
    void sendShotToTvs(int lane, int rank, const QString& shooter, const training::Shot& shot,
        bool isSighting, double seriesTotal, double total) override;
    void sendLaneSessionStop(int lane, const Json& data) override;
    void holdTvWrites() override { m_holdingTvWrites = true; }
    void writeHeldToTvs() override;
    void sendLaneDisplayMessage(int lane, const Json& message) override;
    void sendTimerUpdateToTvs(const Json& timer) override;

    // lane_config (appended here) to the lane's tablets.
    void sendLaneConfig(int lane) override;
    void sendRelayEventToTvs(const Json& event) override;
    void broadcastRelayComplete(int relay) override;
    QCoro::Task<> resetForNewSession(QString sessionId) override;
    void sendConfigUpdate() override;
    void refreshScoreboard() override;
    void resendLaneStates(const QList<int>& lanes) override;
    void showStoredLanes(std::shared_ptr<const StoredLanePreview> preview, const QList<int>& lanes) override;
    void endStoredLanesBut(const QString& source) override;
    void endStoredLanesOf(const QString& source) override;
    // The lanes whose tablets are shown the stored state of that relay or final.
    QList<int> storedLanesOf(const QString& source) const;
    void pushStateToTvs();
    // A TV that comes back under a name the resumed range saved gets the role (and lanes) it had,
    // once: what the TV or the operator picks afterwards holds.
    void restoreTvRoles();
    void dispose();

    // A simulated lane's latest match shot, which no target sent and nothing stores: the lane's
    // displays get it at once, the TVs as a shot of that lane and, coalesced, a fresh board.
    void showVirtualShot(int lane);
    // lane_position to the lane's displays; the gaps only when given.
    void broadcastLanePosition(int lane, int rank, int totalShooters, std::optional<double> gapLeader,
        std::optional<double> gapNext);
    // lane_finals_standings (the table's keys after "type" and "lane") to the lane's displays.
    void buildLaneFinalsStandings(int lane, const Json& table);
    // While a final is past its sighting, its lanes' displays and the TVs show the match even when
    // the targets are back in sighters between windows; a display told "SIGHTING" is told "MATCH".
    void setFinalsShooting(bool shooting);
    bool finalsShooting() const { return m_finalsShooting; }

Q_SIGNALS:
    void wired();
    void laneDisplayJoined(int lane);

private:
    void wireLaneDisplayServices();
    // Sends the lane's entries that may now be seen, in order.
    void release(int lane, int committedShots);
    // A finals lane in sighters while its final shoots: its displays show the match.
    bool showsFinalsMatch(int lane) const;
    void announceFinalsMatch(int lane);

    LaneManager& m_lanes;
    OpsLog& m_opsLog;
    QPointer<storage::DatabaseHelper> m_database;
    QPointer<ControllerService> m_controller;
    std::unique_ptr<display_protocol::PlaylistRepo> m_playlists;
    std::unique_ptr<WsServer> m_server;
    std::unique_ptr<LaneDisplayRegistry> m_registry;
    std::unique_ptr<LaneJournal> m_journal;
    std::unique_ptr<LaneSyncChecker> m_syncChecker;
    std::unique_ptr<LaneBiometricsHub> m_hub;
    std::unique_ptr<LaneBiometricRecorderBridge> m_bridge;
    std::unique_ptr<Scoreboard> m_scoreboard;
    CompetitionContext m_noCompetition;
    // Lanes of an interrupted relay or final, until they are resumed.
    QHash<int, std::shared_ptr<const StoredLanePreview>> m_storedLanes;
    // The saved TV settings the roles were last restored from, and the TVs given theirs.
    Json m_restoredFrom;
    QSet<QString> m_restoredTvs;
    bool m_finalsShooting = false;
    bool m_disposed = false;
    bool m_holdingTvWrites = false;
};

} // namespace tarvex::range
