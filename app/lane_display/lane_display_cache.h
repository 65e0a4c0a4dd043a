#pragma once

#include "platform/json.h"
#include "training/retry_wait.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{
class Database;
} // namespace tarvex::storage

namespace tarvex::lane_display
{

// One cached controller message as read back.
struct LaneDisplayCacheEntry {
    QString sessionId;
    qint64 seq = 0;
    Json payload = Json::object();
    qint64 receivedAtMs = 0;
};

// One row to store.
struct LaneDisplayCacheRow {
    int lane = 0;
    QString type;
    Json message;
    qint64 seq = 0;
    QString sessionId;
};

// The controller messages a networked tablet has applied, per lane, for the
// controller's current session: the last snapshot and every sequenced message
// after it. It keeps nothing in memory; every read goes to the table.
class LaneDisplayCache : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    // The database must outlive the cache. The clock gives milliseconds since the epoch.
    explicit LaneDisplayCache(storage::Database& db, training::RetryWait wait = training::defaultRetryWait(),
        Clock nowMs = {}, QObject* parent = nullptr);

    // Stored or given up after its retries; never fails to its caller. A row already there
    // (same session, lane and seq) counts as stored.
    QCoro::Task<> append(int lane, QString type, Json message, qint64 seq, QString sessionId);
    // The same for rows that arrived together, written in one transaction; each row is
    // retried, stored or given up as a single append would be.
    QCoro::Task<> appendAll(QList<LaneDisplayCacheRow> rows);

    // These throw what the database throws.
    std::optional<QString> cachedSession(int lane);
    qint64 maxSeq(int lane);
    void clearLane(int lane);
    // The rows of the lane's newest session in ascending seq; a payload that is not a JSON
    // object throws.
    QList<LaneDisplayCacheEntry> loadEntries(int lane);

    storage::Database& database() { return m_db; }

private:
    Json rowOf(const LaneDisplayCacheRow& row, qint64 receivedAt) const;
    void logGivenUp(const LaneDisplayCacheRow& row, int attempt, const QString& error) const;

    storage::Database& m_db;
    training::RetryWait m_wait;
    Clock m_now;
};

} // namespace tarvex::lane_display
