#include "range/display_link/lane_journal.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QDateTime>

namespace tarvex::range
{

namespace
{

constexpr const char* kLaneJournalTag = "LaneJournal";
constexpr const char* kLaneJournalInsert
    = "INSERT OR IGNORE INTO lane_journal (session_id, lane, seq, msg_type, payload, created_at_ms) "
      "VALUES (?, ?, ?, ?, ?, ?)";

} // namespace

LaneJournal::LaneJournal(storage::DatabaseHelper* database, QString sessionId, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_sessionId(std::move(sessionId))
{
    m_flushTimer.setInterval(kFlushIntervalMs);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { flushJournal(); });
    m_flushTimer.start();
}

LaneJournal::~LaneJournal()
{
    m_flushTimer.stop();
}

qint64 LaneJournal::appendJournal(int lane, Json& message)
{
    const qint64 seq = m_seqByLane.value(lane, 0) + 1;
    m_seqByLane.insert(lane, seq);
    message["seq"] = seq;
    LaneJournalEntry entry;
    entry.seq = seq;
    entry.lane = lane;
    const auto type = message.find("type");
    entry.msgType = type != message.end() && type->is_string() ? QString::fromStdString(type->get<std::string>())
                                                               : QStringLiteral("unknown");
    entry.payload = message;
    entry.createdAtMs = QDateTime::currentMSecsSinceEpoch();
    std::deque<LaneJournalEntry>& ring = m_ringByLane[lane];
    ring.push_back(entry);
    while (ring.size() > static_cast<std::size_t>(kCapacity)) {
        ring.pop_front();
    }
    m_pending.push_back(std::move(entry));
    return seq;
}

qint64 LaneJournal::appendJournal(const Json& entry)
{
    Json message = entry;
    const auto lane = entry.find("lane");
    const int laneNumber = lane != entry.end() && lane->is_number_integer() ? lane->get<int>() : 0;
    return appendJournal(laneNumber, message);
}

void LaneJournal::insertRow(storage::Database& db, const QString& sessionId, const LaneJournalEntry& entry)
{
    storage::Database::Statement statement = db.prepare(std::string_view(kLaneJournalInsert));
    statement.bind(1, sessionId);
    statement.bind(2, entry.lane);
    statement.bind(3, static_cast<std::int64_t>(entry.seq));
    statement.bind(4, entry.msgType);
    statement.bind(5, std::string_view(entry.payload.dump()));
    statement.bind(6, static_cast<std::int64_t>(entry.createdAtMs));
    statement.exec();
}

int LaneJournal::writePendingInTransaction(storage::Database& db)
{
    for (const LaneJournalEntry& entry : m_pending) {
        insertRow(db, m_sessionId, entry);
    }
    return static_cast<int>(m_pending.size());
}

void LaneJournal::pendingCommitted(int count)
{
    for (int i = 0; i < count && !m_pending.empty(); ++i) {
        m_pending.pop_front();
    }
}

std::vector<LaneJournalEntry> LaneJournal::replayFrom(int lane, qint64 fromSeq) const
{
    std::vector<LaneJournalEntry> entries;
    const auto ring = m_ringByLane.constFind(lane);
    if (ring == m_ringByLane.constEnd()) {
        return entries;
    }
    for (const LaneJournalEntry& entry : *ring) {
        if (entry.seq > fromSeq) {
            entries.push_back(entry);
        }
    }
    return entries;
}

bool LaneJournal::needsSnapshot(int lane, qint64 fromSeq) const
{
    const auto ring = m_ringByLane.constFind(lane);
    if (ring == m_ringByLane.constEnd() || ring->empty() || fromSeq <= 0) {
        return false;
    }
    return fromSeq < ring->front().seq - 1;
}

std::vector<LaneJournalEntry> LaneJournal::release(int lane, int shots)
{
    std::vector<LaneJournalEntry> released;
    const auto ring = m_ringByLane.constFind(lane);
    if (ring == m_ringByLane.constEnd()) {
        return released;
    }
    qint64 last = m_releasedByLane.value(lane, 0);
    // The unreleased tail is short: walk it from the back.
    auto it = ring->end();
    while (it != ring->begin() && std::prev(it)->seq > last) {
        --it;
    }
    for (; it != ring->end(); ++it) {
        if (it->msgType == QLatin1String("lane_shot")) {
            if (shots <= 0) {
                break;
            }
            --shots;
        }
        last = it->seq;
        released.push_back(*it);
    }
    m_releasedByLane.insert(lane, last);
    return released;
}

int LaneJournal::unreleasedShots(int lane, bool isSighting) const
{
    const auto ring = m_ringByLane.constFind(lane);
    if (ring == m_ringByLane.constEnd()) {
        return 0;
    }
    const qint64 released = m_releasedByLane.value(lane, 0);
    int count = 0;
    for (auto it = ring->rbegin(); it != ring->rend() && it->seq > released; ++it) {
        if (it->msgType != QLatin1String("lane_shot")) {
            continue;
        }
        const auto sighting = it->payload.find("isSighting");
        const bool entrySighting = sighting != it->payload.end() && sighting->is_boolean() && sighting->get<bool>();
        if (entrySighting == isSighting) {
            ++count;
        }
    }
    return count;
}

QCoro::Task<> LaneJournal::flushJournal()
{
    if (m_pending.empty() || m_flushing || !m_database) {
        co_return;
    }
    QPointer<LaneJournal> self(this);
    m_flushing = true;
    std::deque<LaneJournalEntry> batch;
    batch.swap(m_pending);
    const QString sessionId = m_sessionId;
    QString failure;
    try {
        storage::Database* db = co_await m_database->database();
        if (!self) {
            co_return;
        }
        storage::Database::Transaction transaction(*db, storage::TransactionBehavior::Immediate);
        for (const LaneJournalEntry& entry : batch) {
            insertRow(*db, sessionId, entry);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!self) {
        co_return;
    }
    m_flushing = false;
    if (!failure.isEmpty()) {
        debugLog(kLaneJournalTag,
            QStringLiteral("flush failed, re-queuing %1 entries: %2").arg(batch.size()).arg(failure));
        m_pending.insert(m_pending.begin(), std::make_move_iterator(batch.begin()),
            std::make_move_iterator(batch.end()));
    }
}

QCoro::Task<> LaneJournal::deleteSessionFromDisk()
{
    if (!m_database) {
        co_return;
    }
    QPointer<LaneJournal> self(this);
    const QString sessionId = m_sessionId;
    try {
        storage::Database* db = co_await m_database->database();
        if (!self) {
            co_return;
        }
        db->remove(QStringLiteral("lane_journal"), QStringLiteral("session_id = ?"), { Json(sessionId) });
    } catch (const std::exception& e) {
        debugLog(kLaneJournalTag, QStringLiteral("deleteSessionFromDisk failed (ignored): ") + errorText(e));
    }
}

void LaneJournal::resetJournal()
{
    m_pending.clear();
    m_ringByLane.clear();
    m_seqByLane.clear();
    m_releasedByLane.clear();
}

QCoro::Task<> LaneJournal::closeJournal()
{
    m_flushTimer.stop();
    co_await flushJournal();
}

} // namespace tarvex::range

#include "moc_lane_journal.cpp"
