/*
 * Numbers the messages of each lane, keeps the latest in a ring for replay and queues them for the
 * database. The append methods give out the seq and keep() files the entry in both places; the
 * queue is then written by flushJournal, or by a caller's own transaction followed by
 * pendingCommitted. Apart from this, release() moves a lane's released mark forward, and
 * releasedShotLists works out how the shot lists stood at that mark. Seqs rise through each ring,
 * and the walks from its back depend on it.
 */
#include "range/display_link/lane_journal.h"

#include "display_protocol/message_types.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <numeric>

namespace tarvex::range
{

namespace
{

constexpr const char* kLaneJournalTag = "LaneJournal";
// With OR IGNORE a row that would break a uniqueness rule of the table is skipped without an
// error, so one repeated entry does not fail the rest of its batch.
constexpr const char* kLaneJournalInsert
    = "INSERT OR IGNORE INTO lane_journal (session_id, lane, seq, msg_type, payload, created_at_ms) "
      "VALUES (?, ?, ?, ?, ?, ?)";

enum class ShotChangeKind { none, shot, voided, overridden };

// A lane entry that adds or changes a shot of one of the lane's lists (0: match shots, 1: sighters).
struct ShotChange {
    ShotChangeKind kind = ShotChangeKind::none;
    std::size_t list = 0;
    // Stays -1 when the payload has no whole-number shot_index; the replay below treats that as
    // out of range and gives up the exact result.
    qint64 index = -1;
    // The fired shot, or the override's new one, inside a payload its reader keeps.
    const Json* shot = nullptr;
};

bool flagOf(const Json& payload, const char* key)
{
    const auto found = payload.find(key);
    return found != payload.end() && found->is_boolean() && found->get<bool>();
}

// The pointer leads into the payload and is good only as long as that payload lives; null stands
// for a missing or non-object value.
const Json* objectOf(const Json& payload, const char* key)
{
    const auto found = payload.find(key);
    return found != payload.end() && found->is_object() ? &*found : nullptr;
}

// The payloads read back are kept in `payloads` (whose elements never move) for as long as the
// changes that point into them are used.
ShotChange shotChangeOf(const LaneJournalEntry& entry, std::deque<Json>& payloads)
{
    ShotChange change;
    if (entry.msgType != QLatin1String(display_protocol::kLaneShot)
        && entry.msgType != QLatin1String(display_protocol::kLaneShotVoid)
        && entry.msgType != QLatin1String(display_protocol::kLaneShotOverride)) {
        return change;
    }
    // Stored in the deque before a pointer into it is taken. A payload held only in this function
    // would be gone when the caller reads change.shot.
    const Json& payload = payloads.emplace_back(entry.payload());
    const auto index = payload.find("shot_index");
    if (index != payload.end() && index->is_number_integer()) {
        change.index = index->get<qint64>();
    }
    if (entry.msgType == QLatin1String(display_protocol::kLaneShot)) {
        change.kind = ShotChangeKind::shot;
        // The list flag is named isSighting in a shot and sighting in a void. An override carries
        // no flag that is read here, so it stays on list 0, the match shots.
        change.list = flagOf(payload, "isSighting") ? 1 : 0;
        change.shot = objectOf(payload, "shot");
    } else if (entry.msgType == QLatin1String(display_protocol::kLaneShotVoid)) {
        change.kind = ShotChangeKind::voided;
        change.list = flagOf(payload, "sighting") ? 1 : 0;
    } else if (entry.msgType == QLatin1String(display_protocol::kLaneShotOverride)) {
        change.kind = ShotChangeKind::overridden;
        change.shot = objectOf(payload, "new_shot");
    }
    return change;
}

Json timestampOf(const Json& shot)
{
    if (!shot.is_object()) {
        return nullptr;
    }
    const auto found = shot.find("timestamp");
    return found != shot.end() ? *found : Json(nullptr);
}

} // namespace

Json LaneJournalEntry::payload() const
{
    return Json::parse(text);
}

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

// Writes the seq into the caller's message, so what the caller sends afterwards carries the same
// number as the journalled text. A lane's first entry gets seq 1.
qint64 LaneJournal::appendJournal(int lane, Json& message)
{
    const qint64 seq = m_seqByLane.value(lane, 0) + 1;
    message["seq"] = seq;
    const auto type = message.find("type");
    keep(lane, seq,
        type != message.end() && type->is_string() ? QString::fromStdString(type->get<std::string>())
                                                   : QStringLiteral("unknown"),
        message.dump());
    return seq;
}

// Takes the text of a JSON object with at least one member and without its closing brace, since a
// comma, the seq and the brace are added: at seq 7, {"type":"x" becomes {"type":"x","seq":7}. This
// saves building and encoding a Json value.
qint64 LaneJournal::appendJournalText(int lane, const char* msgType, std::string open)
{
    const qint64 seq = m_seqByLane.value(lane, 0) + 1;
    open += R"(,"seq":)";
    open += std::to_string(seq);
    open += '}';
    keep(lane, seq, QString::fromLatin1(msgType), std::move(open));
    return seq;
}

void LaneJournal::keep(int lane, qint64 seq, QString msgType, std::string text)
{
    m_seqByLane.insert(lane, seq);
    LaneJournalEntry entry;
    entry.seq = seq;
    entry.lane = lane;
    entry.msgType = std::move(msgType);
    entry.text = std::move(text);
    // The text grew by doubling, and the ring holds a lane's last 1000 texts: held as they were
    // made they took up to twice their bytes.
    entry.text.shrink_to_fit();
    entry.createdAtMs = QDateTime::currentMSecsSinceEpoch();
    // The queue gets its copy before the entry is moved into the ring; the other way round it
    // would copy an emptied one.
    m_pending.push_back(entry);
    std::deque<LaneJournalEntry>& ring = m_ringByLane[lane];
    ring.push_back(std::move(entry));
    // Only the ring forgets the oldest entry. Its copy in m_pending is separate and still goes to
    // the database.
    while (ring.size() > static_cast<std::size_t>(kCapacity)) {
        ring.pop_front();
    }
}

qint64 LaneJournal::appendJournal(Json entry)
{
    // Without a whole-number lane the entry goes to lane 0. The message is taken by value, so here
    // the caller does not see the seq in its own copy, only as the return value.
    const auto lane = entry.find("lane");
    const int laneNumber = lane != entry.end() && lane->is_number_integer() ? lane->get<int>() : 0;
    return appendJournal(laneNumber, entry);
}

void LaneJournal::insertRow(storage::Database& db, const QString& sessionId, const LaneJournalEntry& entry)
{
    storage::Database::Statement statement = db.prepare(std::string_view(kLaneJournalInsert));
    statement.bind(1, sessionId);
    statement.bind(2, entry.lane);
    statement.bind(3, static_cast<std::int64_t>(entry.seq));
    statement.bind(4, entry.msgType);
    statement.bind(5, std::string_view(entry.text));
    statement.bind(6, static_cast<std::int64_t>(entry.createdAtMs));
    statement.exec();
}

// Leaves the queue as it is, because the caller's transaction may still fail. After the commit the
// caller passes the returned count to pendingCommitted.
int LaneJournal::writePendingInTransaction(storage::Database& db)
{
    for (const LaneJournalEntry& entry : m_pending) {
        insertRow(db, m_sessionId, entry);
    }
    return static_cast<int>(m_pending.size());
}

void LaneJournal::pendingCommitted(int count)
{
    // Drops the written entries from the front. Entries appended since the write stand behind them
    // and stay queued, so this relies on nothing else having taken from the queue in between.
    for (int i = 0; i < count && !m_pending.empty(); ++i) {
        m_pending.pop_front();
    }
}

// Returns copies of the entries after fromSeq, the unreleased ones included; a caller that sends
// them has to stop at the released seq itself.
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
    // The tablet has fromSeq and needs the one after it. With 201 as the oldest kept seq, 200 can
    // still be replayed, while 199 would miss seq 200 and needs a snapshot.
    return fromSeq < ring->front().seq - 1;
}

// Moves the lane's mark past at most the given number of held shots, together with the other
// entries around them, and returns what became released. For a tail of void, shot, override, shot
// and a count of 1, the first three go and the last shot stays. With 0, only entries ahead of the
// first held shot go.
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
        if (it->msgType == QLatin1String(display_protocol::kLaneShot)) {
            if (shots <= 0) {
                // Stops at the shot instead of skipping it: a later entry released past it would
                // break the order, and a void or override may refer to that very shot.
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

// Undoes the effect of the held entries on the live lists. It works out how long the released
// lists were, replays the held changes on them as tokens, checks the outcome against the live
// lists, and looks up the shots that were voided or overridden in the released part of the ring.
// If a step does not add up, the result is marked inexact and only the held shots are taken out.
// With nothing held that touches a shot, the live lists are returned as they are.
LaneJournal::ShotLists LaneJournal::releasedShotLists(int lane, const Json& liveShots, const Json& liveSightingShots) const
{
    const std::array<const Json*, 2> live { &liveShots, &liveSightingShots };
    ShotLists result;
    result.shots = liveShots;
    result.sightingShots = liveSightingShots;
    const auto ring = m_ringByLane.constFind(lane);
    if (ring == m_ringByLane.constEnd()) {
        return result;
    }
    const qint64 released = m_releasedByLane.value(lane, 0);
    auto firstHeld = ring->end();
    while (firstHeld != ring->begin() && std::prev(firstHeld)->seq > released) {
        --firstHeld;
    }
    std::deque<Json> payloads;
    std::vector<ShotChange> held;
    for (auto it = firstHeld; it != ring->end(); ++it) {
        if (const ShotChange change = shotChangeOf(*it, payloads); change.kind != ShotChangeKind::none) {
            held.push_back(change);
        }
    }
    if (held.empty()) {
        return result;
    }

    // The lists are replayed from the released seq on as tokens: n >= 0 is the released list's n-th
    // shot, -(k + 1) the held entry k's shot. Where each released shot ends up in the live list gives
    // its value, unless a held entry voided or overrode it: that value comes from the released history.
    bool exact = true;
    std::array<std::vector<qint64>, 2> tokens;
    std::array<std::vector<bool>, 2> touched;
    for (std::size_t l = 0; l < 2; ++l) {
        // Counts back from the live length: a held shot added one, a held void took one away, an
        // override changed nothing. If A, B were released and then C was fired and index 0 voided,
        // the live list is B, C and the count is 2 - 1 + 1 = 2.
        qint64 count = live[l]->is_array() ? qint64(live[l]->size()) : 0;
        for (const ShotChange& change : held) {
            if (change.list == l) {
                count += change.kind == ShotChangeKind::shot ? -1 : change.kind == ShotChangeKind::voided ? 1 : 0;
            }
        }
        if (count < 0 || !live[l]->is_array()) {
            exact = false;
            break;
        }
        tokens[l].resize(std::size_t(count));
        std::iota(tokens[l].begin(), tokens[l].end(), qint64(0));
        touched[l].assign(std::size_t(count), false);
    }
    std::vector<const Json*> heldShot(held.size(), nullptr);
    for (std::size_t k = 0; exact && k < held.size(); ++k) {
        const ShotChange& change = held[k];
        std::vector<qint64>& list = tokens[change.list];
        if (change.kind == ShotChangeKind::shot) {
            exact = change.shot != nullptr;
            // Held entry 0 gets token -1 and entry 2 gets -3, so held shots cannot be mistaken for
            // released ones, which start at 0. In the example of A, B and C the list becomes 0, 1,
            // -1.
            list.push_back(-qint64(k) - 1);
            heldShot[k] = change.shot;
            continue;
        }
        if (change.index < 0 || change.index >= qint64(list.size())) {
            exact = false;
            break;
        }
        const qint64 token = list[std::size_t(change.index)];
        if (token >= 0) {
            // The live list no longer shows this shot as it was at the released seq, so its value
            // has to come from the history further down.
            touched[change.list][std::size_t(token)] = true;
        }
        if (change.kind == ShotChangeKind::voided) {
            // Later indexes count from the shortened list, as they did when the entries were made.
            // Voiding index 0 of 0, 1, -1 leaves 1, -1.
            list.erase(list.begin() + change.index);
        } else if (token < 0) {
            // An override of a shot that is itself held replaces the body to compare with, since
            // the live list now shows the new one. A missing body ends the exact way, so no null
            // is left when the timestamps are compared.
            exact = change.shot != nullptr;
            heldShot[std::size_t(-token - 1)] = change.shot;
        }
    }
    std::array<std::vector<const Json*>, 2> value;
    std::size_t unresolved = 0;
    for (std::size_t l = 0; exact && l < 2; ++l) {
        // Both lists must have the same length before they are compared by position; otherwise the
        // index into the live list could run past its end.
        if (tokens[l].size() != live[l]->size()) {
            exact = false;
            break;
        }
        value[l].assign(touched[l].size(), nullptr);
        for (std::size_t position = 0; position < tokens[l].size(); ++position) {
            const qint64 token = tokens[l][position];
            const Json& shown = (*live[l])[position];
            if (token < 0) {
                // A held shot must be the one the live list holds there, or the lists were changed
                // past the journal.
                exact = timestampOf(shown) == timestampOf(*heldShot[std::size_t(-token - 1)]);
                if (!exact) {
                    break;
                }
            } else if (!touched[l][std::size_t(token)]) {
                // Untouched since the release, so the live value is also the released one. In the
                // example, live position 0 holds token 1 and gives B.
                value[l][std::size_t(token)] = &shown;
            }
        }
        // Each touched shot still lacks a value; the walk back can end as soon as this reaches 0.
        unresolved += std::size_t(std::count(touched[l].begin(), touched[l].end(), true));
    }
    // Walked back from the released seq, each released entry shows what a shot was at that seq: the
    // last override of it, else the shot as it was fired.
    std::array<std::vector<qint64>, 2> back;
    std::array<bool, 2> exhausted { false, false };
    for (std::size_t l = 0; exact && l < 2; ++l) {
        // Starts as the released list and is taken back in time entry by entry, so that an index
        // in an older entry meets the list it was made for.
        back[l].resize(touched[l].size());
        std::iota(back[l].begin(), back[l].end(), qint64(0));
    }
    const auto resolve = [&](std::size_t l, qint64 token, const Json* shot) {
        // Only the first value found is taken. The walk goes from new to old, so that is the
        // latest override or, without one, the shot as fired. Tokens of -1 stand for shots voided
        // before the released seq and need no value.
        if (token >= 0 && touched[l][std::size_t(token)] && value[l][std::size_t(token)] == nullptr
            && shot != nullptr) {
            value[l][std::size_t(token)] = shot;
            --unresolved;
        }
    };
    for (auto it = firstHeld; exact && unresolved > 0 && it != ring->begin();) {
        --it;
        const ShotChange change = shotChangeOf(*it, payloads);
        if (change.kind == ShotChangeKind::none || exhausted[change.list]) {
            continue;
        }
        std::vector<qint64>& list = back[change.list];
        if (change.kind == ShotChangeKind::shot) {
            if (list.empty()) {
                // More shots in the history than the list can account for means that the positions
                // no longer match, so older entries of this list are passed over.
                exhausted[change.list] = true;
                continue;
            }
            // A shot entry always added to the end, so the last token is the one it fired. It is
            // resolved first and then removed, as before that entry the shot was not there.
            resolve(change.list, list.back(), change.shot);
            list.pop_back();
        } else if (change.index < 0 || change.index > qint64(list.size())) {
            exhausted[change.list] = true;
        } else if (change.kind == ShotChangeKind::voided) {
            // Undoing a void puts a placeholder back where the shot was, so older indexes fit
            // again: for the list 0, 1 a void at index 1 becomes 0, -1, 1.
            list.insert(list.begin() + change.index, qint64(-1));
        } else if (change.index < qint64(list.size())) {
            resolve(change.list, list[std::size_t(change.index)], change.shot);
        }
    }
    // Reached only if each released shot has a value, from the live list or from the history, so
    // the pointers read below are not null.
    if (exact && unresolved == 0) {
        std::array<Json, 2> lists { Json::array(), Json::array() };
        for (std::size_t l = 0; l < 2; ++l) {
            for (const Json* shot : value[l]) {
                lists[l].push_back(*shot);
            }
        }
        result.shots = std::move(lists[0]);
        result.sightingShots = std::move(lists[1]);
        return result;
    }
    // Not accounted for: at least the held shots stay out, found by their timestamp.
    result.exact = false;
    std::array<Json*, 2> lists { &result.shots, &result.sightingShots };
    for (const ShotChange& change : held) {
        if (change.kind != ShotChangeKind::shot || change.shot == nullptr || !lists[change.list]->is_array()) {
            continue;
        }
        Json& list = *lists[change.list];
        const Json stamp = timestampOf(*change.shot);
        // Searched from the end, where the newest shots are, and at most one match is removed for
        // each held shot. Held voids and overrides are not undone on this way, which the exact
        // flag tells the caller.
        for (std::size_t i = list.size(); i > 0; --i) {
            if (timestampOf(list[i - 1]) == stamp) {
                list.erase(list.begin() + std::ptrdiff_t(i - 1));
                break;
            }
        }
    }
    return result;
}

QCoro::Task<> LaneJournal::flushJournal()
{
    // A second flush while one is waiting would write entries out of their order and could put a
    // failed batch back in the wrong place.
    if (m_pending.empty() || m_flushing || !m_database) {
        co_return;
    }
    QPointer<LaneJournal> self(this);
    m_flushing = true;
    std::deque<LaneJournalEntry> batch;
    // Takes the whole queue at once, so entries appended while the coroutine waits gather in the
    // emptied queue and are left for the next flush.
    batch.swap(m_pending);
    const QString sessionId = m_sessionId;
    QString failure;
    try {
        storage::Database* db = co_await m_database->database();
        // The journal may have been destroyed during the wait, so no member may be touched before
        // this check. The session id was copied beforehand for the same reason.
        if (!self) {
            co_return;
        }
        // One transaction for the whole batch, so a failure part of the way does not commit some
        // entries while all of them are queued again.
        storage::Database::Transaction transaction(*db, storage::TransactionBehavior::Immediate);
        for (const LaneJournalEntry& entry : batch) {
            insertRow(*db, sessionId, entry);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    // Asked again because an exception from the wait skips the check inside the try and arrives
    // here.
    if (!self) {
        co_return;
    }
    m_flushing = false;
    if (!failure.isEmpty()) {
        debugLog(kLaneJournalTag,
            QStringLiteral("flush failed, re-queuing %1 entries: %2").arg(batch.size()).arg(failure));
        // Put back in front of what came in meanwhile: if 5 and 6 fail while 7 is appended, the
        // queue becomes 5, 6, 7.
        m_pending.insert(m_pending.begin(), std::make_move_iterator(batch.begin()),
            std::make_move_iterator(batch.end()));
    }
}

// Removes this session's rows from the table and leaves the rings, seqs and queue in memory alone.
// A failure is logged and does not reach the caller.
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

// Numbering starts again at 1 and the released marks at 0. All four go together, since a ring or a
// mark kept from before would not fit the new seqs. A tablet that still names a higher seq in its
// hello is then given a snapshot.
void LaneJournal::resetJournal()
{
    m_pending.clear();
    m_ringByLane.clear();
    m_seqByLane.clear();
    m_releasedByLane.clear();
}

QCoro::Task<> LaneJournal::closeJournal()
{
    // The timer is stopped first so that no further flush starts by itself, then what is queued is
    // written and waited for.
    m_flushTimer.stop();
    co_await flushJournal();
}

} // namespace tarvex::range

#include "moc_lane_journal.cpp"
