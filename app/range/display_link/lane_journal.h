#pragma once

#include "platform/json.h"
#include "range/controller/controller_seams.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::range
{

struct LaneJournalEntry {
    qint64 seq = 0;
    int lane = 0;
    QString msgType;
    // The payload as it is written to the tablets and to lane_journal, made once with the entry.
    // Only the text is kept: a lane's last 1000 messages stay in memory, and as trees they took
    // over a kilobyte a shot, copied again on every release.
    std::string text;
    qint64 createdAtMs = 0;

    // The payload read back from the text, for the rare reader that needs its fields.
    Json payload() const;
};

// Numbers every lane message per lane, keeps the last 1000 of each lane for
// replay and writes them to lane_journal: in batches every 250 ms, or inside
// the shot commit's own transaction (a shot and every entry ahead of it are
// then on disk before any tablet sees them). It also holds back what a tablet
// may see: an entry is released only after the shots ahead of it are
// committed, so a tablet never holds a shot the database lacks.
class LaneJournal : public QObject, public LaneJournalSink
{
    Q_OBJECT

public:
    static constexpr int kCapacity = 1000;
    static constexpr int kFlushIntervalMs = 250;

    LaneJournal(storage::DatabaseHelper* database, QString sessionId, QObject* parent = nullptr);
    ~LaneJournal() override;

    const QString& sessionId() const { return m_sessionId; }
    void setSessionId(QString sessionId) { m_sessionId = std::move(sessionId); }

    // Writes "seq" into the caller's message and returns it.
    qint64 appendJournal(int lane, Json& message);
    // The lane registry's form: the entry names its lane under "lane".
    qint64 appendJournal(Json entry) override;
    qint64 appendJournalText(int lane, const char* msgType, std::string open) override;
    int writePendingInTransaction(storage::Database& db) override;
    void pendingCommitted(int count) override;

    qint64 currentSeq(int lane) const { return m_seqByLane.value(lane, 0); }
    std::vector<LaneJournalEntry> replayFrom(int lane, qint64 fromSeq) const;
    bool needsSnapshot(int lane, qint64 fromSeq) const;

    // The last seq a tablet may see; released entries keep their order.
    qint64 releasedSeq(int lane) const { return m_releasedByLane.value(lane, 0); }
    // Releases the lane's entries in order: messages other than shots at once, up to
    // `shots` shots (their commit has happened), stopping before the next shot.
    std::vector<LaneJournalEntry> release(int lane, int shots);
    struct ShotLists {
        Json shots = Json::array();
        Json sightingShots = Json::array();
        // False when the lane's entries do not account for its live lists (a change that was never
        // journalled, or history the ring no longer holds): then only the held-back shots are left
        // out, by their timestamp, and a change above the released seq may still show.
        bool exact = true;
    };
    // The lane's shot lists as of its released seq, from its live lists (which already hold the
    // effect of every entry up to the current seq): shots, voids and overrides above it are undone.
    ShotLists releasedShotLists(int lane, const Json& liveShots, const Json& liveSightingShots) const;

    QCoro::Task<> flushJournal();
    QCoro::Task<> deleteSessionFromDisk();
    void resetJournal();
    // Stops the timer and runs one last flush.
    QCoro::Task<> closeJournal();

    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    // Numbers the lane's message `seq`, queues it for the disk and keeps it in the lane's ring.
    void keep(int lane, qint64 seq, QString msgType, std::string text);
    static void insertRow(storage::Database& db, const QString& sessionId, const LaneJournalEntry& entry);

    QPointer<storage::DatabaseHelper> m_database;
    QString m_sessionId;
    QHash<int, qint64> m_seqByLane;
    QHash<int, qint64> m_releasedByLane;
    QHash<int, std::deque<LaneJournalEntry>> m_ringByLane;
    // What the rows take: the entries without their payload, which the ring holds.
    std::deque<LaneJournalEntry> m_pending;
    // Entries taken out by a running flush; the commit path must not write them twice.
    bool m_flushing = false;
    QTimer m_flushTimer;
};

} // namespace tarvex::range
