/*
 * Keeps the applied messages of each lane in one table, so that a client can rebuild its state and
 * resume from the last sequence number. Writes come in through append() or appendAll(), which turn
 * rows into JSON and absorb failures by retrying or logging. Reads first ask cachedSession() which
 * session is the lane's newest and then look at that session's rows only. Unlike the writes, reads
 * and clearLane() let database errors through to the caller.
 */
#include "lane_display/lane_display_cache.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/database.h"

#include <QDateTime>
#include <QPointer>

#include <stdexcept>

namespace tarvex::lane_display
{

namespace
{

// Counts the retries after the first attempt, so a batch is tried at most four times.
constexpr int kCacheLockedRetries = 3;

// The lock is recognised by SQLite's message text in any letter case, so an error reworded on its
// way here would count as an ordinary failure and not be retried.
bool cacheLockedError(const QString& error)
{
    return error.toLower().contains(QLatin1String("database is locked"));
}

} // namespace

LaneDisplayCache::LaneDisplayCache(
    storage::Database& db, training::RetryWait wait, Clock nowMs, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_wait(wait ? std::move(wait) : training::defaultRetryWait())
    , m_now(std::move(nowMs))
{
}

QCoro::Task<> LaneDisplayCache::append(int lane, QString type, Json message, qint64 seq, QString sessionId)
{
    QList<LaneDisplayCacheRow> rows { LaneDisplayCacheRow {
        lane, std::move(type), std::move(message), seq, std::move(sessionId) } };
    co_await appendAll(std::move(rows));
}

// The message is stored as serialized text, which loadEntries() parses again, and the session and
// lane are repeated in columns so that queries need not open the payload.
Json LaneDisplayCache::rowOf(const LaneDisplayCacheRow& row, qint64 receivedAt) const
{
    Json stored = Json::object();
    stored["session_id"] = row.sessionId;
    stored["lane"] = row.lane;
    stored["seq"] = row.seq;
    stored["msg_type"] = row.type;
    stored["payload"] = row.message.dump();
    stored["received_at_ms"] = receivedAt;
    return stored;
}

void LaneDisplayCache::logGivenUp(const LaneDisplayCacheRow& row, int attempt, const QString& error) const
{
    debugLog("LaneDisplayCache",
        QStringLiteral("append failed lane=%1 seq=%2 msg=%3 (attempt %4): %5")
            .arg(row.lane)
            .arg(row.seq)
            .arg(row.type)
            .arg(attempt)
            .arg(error));
}

// The rows are taken by value: they must live in the coroutine's own frame, since the caller may
// be long gone when a retry runs.
QCoro::Task<> LaneDisplayCache::appendAll(QList<LaneDisplayCacheRow> rows)
{
    QPointer<LaneDisplayCache> self(this);
    if (rows.isEmpty()) {
        co_return;
    }
    // One stamp is taken for the whole batch before the first attempt, so waiting for a lock does
    // not shift the time of arrival.
    const qint64 received = m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
    QList<Json> stored;
    stored.reserve(rows.size());
    for (const LaneDisplayCacheRow& row : rows) {
        stored.append(rowOf(row, received));
    }
    for (int attempt = 1;; ++attempt) {
        QString error;
        try {
            m_db.transaction([&stored](storage::Database& db) {
                for (const Json& row : stored) {
                    db.insert(QStringLiteral("lane_display_cache"), row, storage::ConflictAction::Ignore);
                }
            });
            co_return;
        } catch (const std::exception& e) {
            error = errorText(e);
        }
        if (cacheLockedError(error) && attempt <= kCacheLockedRetries) {
            // The pause doubles with each attempt: 50, 100 and 200 ms for attempts 1 to 3, 350 ms
            // in all. A lock on attempt 4 falls through to giving up.
            const std::chrono::milliseconds pause((1 << attempt) * 25);
            co_await m_wait(pause);
            // The cache may have been destroyed during the pause. The rows survive in this frame,
            // but m_db and m_wait do not, so nothing of the object may be touched.
            if (!self) {
                co_return;
            }
            continue;
        }
        // A lasting lock would hit every row alike, and a single row that failed for another
        // reason has no neighbours to rescue, so both cases end here with a log entry per row.
        if (cacheLockedError(error) || rows.size() == 1) {
            for (const LaneDisplayCacheRow& row : rows) {
                logGivenUp(row, attempt, error);
            }
            co_return;
        }
        // Not a lock: the rows go one by one, so that only the one at fault is lost.
        for (qsizetype i = 0; i < stored.size(); ++i) {
            try {
                m_db.insert(
                    QStringLiteral("lane_display_cache"), stored.at(i), storage::ConflictAction::Ignore);
            } catch (const std::exception& e) {
                // Both lists have the same order and length, so index i names the same row in
                // each.
                logGivenUp(rows.at(i), 1, errorText(e));
            }
        }
        co_return;
    }
}

// Newest means the highest id, the order of insertion, not the highest seq. None means the lane
// has no rows; an empty string means its newest row holds no text as session.
std::optional<QString> LaneDisplayCache::cachedSession(int lane)
{
    const QList<Json> rows = m_db.rawQuery(
        QStringLiteral("SELECT session_id FROM lane_display_cache WHERE lane = ? ORDER BY id DESC LIMIT 1"),
        { lane });
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const Json& value = rows.first()["session_id"];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Only the newest session counts, because sequence numbers of different sessions cannot be
// compared. An empty lane gives 0, the position before the first message.
qint64 LaneDisplayCache::maxSeq(int lane)
{
    const std::optional<QString> session = cachedSession(lane);
    if (!session) {
        return 0;
    }
    const Json value = m_db.queryValue(
        QStringLiteral("SELECT MAX(seq) AS m FROM lane_display_cache WHERE lane = ? AND session_id = ?"),
        { lane, *session });
    return value.is_number_integer() ? value.get<qint64>() : 0;
}

// Removes the lane's rows of every session, not just the newest.
void LaneDisplayCache::clearLane(int lane)
{
    m_db.remove(QStringLiteral("lane_display_cache"), QStringLiteral("lane = ?"), { lane });
}

// One malformed row makes the whole load throw, so a caller gets the complete history or none of
// it, never a list with a hole.
QList<LaneDisplayCacheEntry> LaneDisplayCache::loadEntries(int lane)
{
    const std::optional<QString> session = cachedSession(lane);
    if (!session) {
        return {};
    }
    const QList<Json> rows = m_db.query(QStringLiteral("lane_display_cache"),
        QStringLiteral("lane = ? AND session_id = ?"), { lane, *session }, QStringLiteral("seq ASC"));
    QList<LaneDisplayCacheEntry> entries;
    entries.reserve(rows.size());
    for (const Json& row : rows) {
        const Json& laneValue = row["lane"];
        const Json& typeValue = row["msg_type"];
        const Json& seqValue = row["seq"];
        const Json& payloadValue = row["payload"];
        if (!laneValue.is_number_integer() || !typeValue.is_string() || !seqValue.is_number_integer()
            || !payloadValue.is_string()) {
            throw std::runtime_error("lane_display_cache row of the wrong form");
        }
        LaneDisplayCacheEntry entry;
        const Json& sessionValue = row["session_id"];
        entry.sessionId
            = sessionValue.is_string() ? QString::fromStdString(sessionValue.get<std::string>()) : QString();
        entry.seq = seqValue.get<qint64>();
        entry.payload = parseJsonOrThrow(payloadValue.get<std::string>());
        if (!entry.payload.is_object()) {
            throw std::runtime_error("cached payload is not a JSON object");
        }
        const Json& received = row["received_at_ms"];
        // A missing arrival time is tolerated as 0, while a wrong lane, type, seq or payload above
        // is refused.
        entry.receivedAtMs = received.is_number_integer() ? received.get<qint64>() : 0;
        entries.append(std::move(entry));
    }
    return entries;
}

} // namespace tarvex::lane_display

#include "moc_lane_display_cache.cpp"
