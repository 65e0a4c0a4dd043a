#pragma once

#include "competition/competition_records.h"
#include "display_protocol/tv_board_messages.h"
#include "platform/json.h"
#include "training/shot.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

#include <QCoroTask>

namespace tarvex::storage
{
class Database;
} // namespace tarvex::storage

namespace tarvex::range
{

class StoredLanePreview;

// The removable-drive backup as the controller calls it. The default is inactive.
class UsbBackupService
{
public:
    virtual ~UsbBackupService() = default;
    virtual bool isEnabled() const = 0;
    virtual void writeCompShot(const Json& row) = 0;
    // A drive is attached and the backup is not inactive.
    virtual bool isUsbBackupActive() const = 0;
    // Starts writing the competition state to the drive; returns at once.
    virtual void syncUsbBackup() = 0;
    // A relay of the competition is live: its event and relay go into that competition's own state on
    // the drive, which is written again. Without a competition (or for a practice) nothing is written.
    virtual void relayWentLive(const std::optional<competition::Competition>&,
        const std::optional<competition::CompEvent>&, const std::optional<competition::Relay>&)
    {
    }
    // The competition's relay ended: the final export of that competition's state.
    virtual void relayEnded(const QString&) { }
    // After a restart: the competition's backup taken up again on the drive that already holds
    // it, as it ran before the stop. False when no drive holds it.
    virtual QCoro::Task<bool> resumeCompetitionBackup(competition::Competition) { co_return false; }
};

class InactiveUsbBackup : public UsbBackupService
{
public:
    bool isEnabled() const override { return false; }
    void writeCompShot(const Json&) override { }
    bool isUsbBackupActive() const override { return false; }
    void syncUsbBackup() override { }
};

// Live result publishing. The default reports publishing disabled and sends nothing.
class LivePublishing
{
public:
    virtual ~LivePublishing() = default;
    virtual bool isLivePublishingEnabled() const = 0;
    virtual void pushLaneShot(const Json& payload) = 0;
    virtual void pushLeaderboardEntry(const Json& payload) = 0;
    // The relay's results once it is finalised.
    virtual void pushRelayFinalized(const QString&, const QString&, int, const QList<Json>&) { }
    // A loaded relay: its competition and event declared active (the configuration node written at
    // the first relay), the relay started with its lanes' shooters, the competition's figures, then
    // the full site sync.
    virtual void setActiveCompetition(
        const competition::CompEvent&, const competition::Competition&, int, bool)
    {
    }
    virtual void pushRelayStarted(const Json&) { }
    virtual void pushLaneShooter(const Json&) { }
    virtual void pushCompetitionStats(const Json&) { }
    virtual void syncCompetitionFull(const QString&) { }
    virtual void backfillResults(const QString&) { }
};

class DisabledLivePublishing : public LivePublishing
{
public:
    bool isLivePublishingEnabled() const override { return false; }
    void pushLaneShot(const Json&) override { }
    void pushLeaderboardEntry(const Json&) override { }
};

// One lane's counters under a range stress test: the controller counts the target's events, the
// stress test its cycles.
struct StressLaneStats {
    int cycles = 0;
    int ackFailures = 0;
    int rejects = 0;
    // Side name as the target names the missing sensor -> count.
    QHash<QString, int> rejectsBySide;
    int phantomTotal = 0;
    int phantom109 = 0;
    int phantom00 = 0;
    int phantomOther = 0;
    int disconnects = 0;
    int reconnects = 0;
    // dBm; 0 means none yet.
    int rssiMin = 0;
    // dBm; -100 means none yet.
    int rssiMax = -100;
};

// The range stress test and the firmware update, as the controller reads them; the idle ones
// stand in where neither is wired.
class StressTestService
{
public:
    virtual ~StressTestService() = default;
    virtual bool isRunning() const = 0;
    virtual QSet<int> lanesUnderTest() const = 0;
    // The counter record of a lane under test; null when it has none.
    virtual StressLaneStats* countersForLane(int lane) = 0;
    virtual void countReconnect(int lane) = 0;
};

class IdleStressTest : public StressTestService
{
public:
    bool isRunning() const override { return false; }
    QSet<int> lanesUnderTest() const override { return {}; }
    StressLaneStats* countersForLane(int) override { return nullptr; }
    void countReconnect(int) override { }
};

class OtaService
{
public:
    virtual ~OtaService() = default;
    virtual bool isUpdating() const = 0;
    virtual void deliverReply(const QString& address, const Json& reply) = 0;
};

class IdleOta : public OtaService
{
public:
    bool isUpdating() const override { return false; }
    void deliverReply(const QString&, const Json&) override { }
};

// The lane journal (the display link server's): appends an entry and gives its sequence number.
class LaneJournalSink
{
public:
    virtual ~LaneJournalSink() = default;
    // Taken by value: a lane's message is made for the journal and kept there, not copied again.
    virtual qint64 appendJournal(Json entry) = 0;
    // The lane's message of type `msgType` as its tree's dump would write it, without its closing
    // brace: the journal adds the message's "seq" and closes it. A range's stream of shots is
    // written so, where a tree made for each shot would only be written once.
    virtual qint64 appendJournalText(int lane, const char* msgType, std::string open) = 0;
    // Inside the shot commit's open transaction: writes every entry not yet on disk and
    // says how many; pendingCommitted(that count) after the commit, nothing after a rollback.
    virtual int writePendingInTransaction(storage::Database&) { return 0; }
    virtual void pendingCommitted(int) { }
};

// The displays and TVs that the shot road hands committed shots to; the
// display link server implements it. The default has no clients.
class DisplayFanOut
{
public:
    virtual ~DisplayFanOut() = default;
    virtual int tvClientCount() const = 0;
    // Every TV's "shot" message of the lane's shot (its position, scores and whether a sighter).
    virtual void sendShotToTvs(int lane, int rank, const QString& shooter, const training::Shot& shot,
        bool isSighting, double seriesTotal, double total)
        = 0;
    virtual void sendLaneSessionStop(int lane, const Json& data) = 0;
    // The TV messages of the shots handed on between the two go out together, in one write to each
    // TV instead of one per shot.
    virtual void holdTvWrites() { }
    virtual void writeHeldToTvs() { }
    // An unsequenced message (a zero review's hold or decision) to the lane's tablets.
    virtual void sendLaneDisplayMessage(int, const Json&) { }
    // timer_update to every TV.
    virtual void sendTimerUpdateToTvs(const Json&) { }
    // lane_config, the lane's session configuration, to its tablets.
    virtual void sendLaneConfig(int lane) = 0;
    // A relay_event message to every TV.
    virtual void sendRelayEventToTvs(const Json&) { }
    // Every lane of the running relay is done: relay_complete to every TV (relay 0 when none is known).
    virtual void broadcastRelayComplete(int relay)
    {
        sendRelayEventToTvs(display_protocol::tvRelayCompleteToJson(relay));
    }
    // A new controller session: the journal emptied (also on disk), every lane display closed and
    // session_reset to the TVs.
    virtual QCoro::Task<> resetForNewSession(QString) { co_return; }
    // config_update to every TV.
    virtual void sendConfigUpdate() { }
    virtual void refreshScoreboard() { }
    // The lanes' state was put back under the displays (a resume): a fresh lane_snapshot to every
    // tablet of those lanes, whatever it was sent before, and the TV boards rebuilt.
    virtual void resendLaneStates(const QList<int>&) { }
    // The lanes of an interrupted relay or final as stored, for their tablets until the range officer
    // resumes: a tablet of such a lane is sent them, and nothing of the lane's own state, until a
    // resendLaneStates of the lane or a new session.
    virtual void showStoredLanes(std::shared_ptr<const StoredLanePreview>, const QList<int>&) { }
    // The stored lanes of every relay or final but the one named are not waiting any more: their
    // tablets are sent the lanes as they stand.
    virtual void endStoredLanesBut(const QString&) { }
    // The same for the stored lanes of the one named.
    virtual void endStoredLanesOf(const QString&) { }
};

class NoDisplays : public DisplayFanOut
{
public:
    int tvClientCount() const override { return 0; }
    void sendShotToTvs(int, int, const QString&, const training::Shot&, bool, double, double) override { }
    void sendLaneSessionStop(int, const Json&) override { }
    void sendLaneConfig(int) override { }
};

} // namespace tarvex::range
