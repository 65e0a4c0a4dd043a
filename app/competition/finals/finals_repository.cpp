/*
 * Stores and loads finals, their entries and their shots through an asynchronously opened
 * database. The public methods wait for the database and then run their SQL in one go, without
 * suspending again. Most of them log a failure and return a neutral value, but those that save,
 * replace or delete a whole final let exceptions reach the caller, because a half-done or refused
 * change must not pass unnoticed. The methods ending in In take an open database and let errors
 * out, so they can also take part in a transaction the caller has begun.
 */
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_snapshot.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/record_error.h"

#include <QPointer>

#include <exception>

namespace tarvex::finals
{

using storage::Database;

namespace
{

const QString kFinalsTable = QStringLiteral("finals");
const QString kEntriesTable = QStringLiteral("finals_entries");
const QString kShotsTable = QStringLiteral("finals_shots");

void finalsRepoFailure(const QString& prefix, const std::exception& error)
{
    debugPrint(QStringLiteral("[FinalsRepo] ") + prefix + QString::fromUtf8(error.what()));
}

// Gives the neutral value when the work throws, so a caller cannot tell a failed read from an
// empty result; only the log shows the difference. The work must be synchronous, as the try block
// covers just this call.
template <typename T, typename Work> T finalsOrNeutral(const QString& prefix, T neutral, Work&& work)
{
    try {
        return work();
    } catch (const std::exception& e) {
        finalsRepoFailure(prefix, e);
        return neutral;
    }
}

// The counterpart for writes without a result: the caller is not told of a failure.
template <typename Work> void finalsOrLogged(const QString& prefix, Work&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        finalsRepoFailure(prefix, e);
    }
}

// All or nothing: the first unreadable row throws and the records already built are dropped.
// Behind finalsOrNeutral, one bad shot among 60 therefore gives an empty list, not 59 shots.
template <typename Record, typename From> QList<Record> finalsRecords(const QList<Json>& rows, From from)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const Json& row : rows) {
        records.append(from(row));
    }
    return records;
}

Json epochOf(const QDateTime& time)
{
    return time.toMSecsSinceEpoch();
}

// Players go in first, then the final, then its entries, so a row is there before another one
// refers to it. It opens no transaction itself and relies on the caller's to undo a partial
// insert.
void insertAll(
    Database& tx, const Final& final, const QList<FinalsEntry>& entries, const QList<Json>& players)
{
    for (const Json& player : players) {
        tx.insert(QStringLiteral("comp_players"), player);
    }
    tx.insert(kFinalsTable, finalToMap(final));
    for (const FinalsEntry& entry : entries) {
        tx.insert(kEntriesTable, finalsEntryToMap(entry));
    }
}

} // namespace

// Keeps a reference only, so the database helper must outlive the repository.
FinalsRepository::FinalsRepository(storage::DatabaseHelper& database, QObject* parent)
    : QObject(parent)
    , m_database(database)
{
}

FinalsRepository::~FinalsRepository() = default;

// Null means that opening failed, which is logged, or that the repository was destroyed during the
// wait, which is not. The prefix is taken by value because it has to survive the suspension.
QCoro::Task<Database*> FinalsRepository::databaseOrNull(QString failurePrefix)
{
    // The object may be deleted while the coroutine is suspended; the guarded pointer then turns
    // null, and no member may be touched after that.
    QPointer<FinalsRepository> self(this);
    try {
        Database* db = co_await m_database.database();
        co_return self ? db : nullptr;
    } catch (const std::exception& e) {
        finalsRepoFailure(failurePrefix, e);
        co_return nullptr;
    }
}

// --- reads ---

std::optional<Final> FinalsRepository::finalIn(Database& db, const QString& finalId)
{
    // An unknown id gives none, while an unreadable row throws, so inside a transaction the two
    // cases stay apart.
    const QList<Json> rows = db.query(kFinalsTable, QStringLiteral("id = ?"), { finalId }, {}, 1);
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return finalFromMap(rows.first());
}

// The lowest start rank comes first; callers get the order from the query and need not sort.
QList<FinalsEntry> FinalsRepository::entriesIn(Database& db, const QString& finalId)
{
    return finalsRecords<FinalsEntry>(
        db.query(kEntriesTable, QStringLiteral("finalsId = ?"), { finalId }, QStringLiteral("startRank ASC")),
        finalsEntryFromMap);
}

// None stands for an unknown id as well as for a failure; the prefix is built before the wait so
// that both stages log the same text.
QCoro::Task<std::optional<Final>> FinalsRepository::getFinal(QString finalId)
{
    const QString prefix = QStringLiteral("Error getting final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return std::nullopt;
    }
    co_return finalsOrNeutral(prefix, std::optional<Final>(), [&] { return finalIn(*db, finalId); });
}

// Ordered by rowid, which normally is the order in which the finals were added.
QCoro::Task<QList<Final>> FinalsRepository::getFinalsForCompetition(QString competitionId)
{
    const QString prefix = QStringLiteral("Error getting finals for competition %1: ").arg(competitionId);
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    co_return finalsOrNeutral(prefix, QList<Final>(), [&] {
        return finalsRecords<Final>(db->query(kFinalsTable, QStringLiteral("competitionId = ?"),
                                        { competitionId }, QStringLiteral("rowid ASC")),
            finalFromMap);
    });
}

// Finds the final to resume after a restart: one that is running or paused and still has a
// snapshot. Clearing the snapshot or completing the final takes it out of this search.
QCoro::Task<std::optional<Final>> FinalsRepository::findInterruptedFinal()
{
    const QString prefix = QStringLiteral("Error looking for an interrupted final: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return std::nullopt;
    }
    co_return finalsOrNeutral(prefix, std::optional<Final>(), [&]() -> std::optional<Final> {
        // The latest start wins: of a running final started at 1000 and a paused one started at
        // 2000 the paused one is returned, and the higher rowid settles equal starts. Only that
        // row is fetched, so if it is unreadable the result is none and no older final is tried.
        const QList<Final> found = finalsRecords<Final>(
            db->query(kFinalsTable, QStringLiteral("status IN (?, ?) AND snapshot IS NOT NULL"),
                { storedName(FinalsStatus::running), storedName(FinalsStatus::paused) },
                QStringLiteral("startedAt DESC, rowid DESC"), 1),
            finalFromMap);
        return found.isEmpty() ? std::nullopt : std::optional<Final>(found.first());
    });
}

QCoro::Task<QList<FinalsEntry>> FinalsRepository::getFinalsEntries(QString finalId)
{
    const QString prefix = QStringLiteral("Error getting entries for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    co_return finalsOrNeutral(prefix, QList<FinalsEntry>(), [&] { return entriesIn(*db, finalId); });
}

// Oldest shot first; the id breaks ties between shots with the same firing time, which keeps the
// order stable from one read to the next.
QCoro::Task<QList<FinalsShot>> FinalsRepository::getFinalsShots(QString finalId)
{
    const QString prefix = QStringLiteral("Error getting shots for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    co_return finalsOrNeutral(prefix, QList<FinalsShot>(), [&] {
        return finalsRecords<FinalsShot>(db->query(kShotsTable, QStringLiteral("finalsId = ?"), { finalId },
                                             QStringLiteral("firedAt ASC, id ASC")),
            finalsShotFromRow);
    });
}

// Selects by the stored flag, which finalsShotToMap writes as the integer 1. Flagged shots are
// included, so a caller that must not count them has to filter them out.
QCoro::Task<QList<FinalsShot>> FinalsRepository::getShootOffShots(QString finalId)
{
    const QString prefix = QStringLiteral("Error getting shoot-off shots for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    co_return finalsOrNeutral(prefix, QList<FinalsShot>(), [&] {
        return finalsRecords<FinalsShot>(
            db->query(kShotsTable, QStringLiteral("finalsId = ? AND isShootOff = 1"), { finalId },
                QStringLiteral("firedAt ASC, id ASC")),
            finalsShotFromRow);
    });
}

// Fetches the one column instead of the whole final, so an unreadable value elsewhere in the row
// does not keep the snapshot from loading.
QCoro::Task<std::optional<QString>> FinalsRepository::loadSnapshot(QString finalId)
{
    const QString prefix = QStringLiteral("Error loading snapshot for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return std::nullopt;
    }
    // The return type is spelled out because the branches return different types, an empty
    // optional and a text.
    co_return finalsOrNeutral(prefix, std::optional<QString>(), [&]() -> std::optional<QString> {
        const QList<Json> rows = db->query(
            kFinalsTable, QStringLiteral("id = ?"), { finalId }, {}, 1, { QStringLiteral("snapshot") });
        if (rows.isEmpty()) {
            return std::nullopt;
        }
        const Json& value = rows.first().at("snapshot");
        if (value.is_null()) {
            return std::nullopt;
        }
        if (!value.is_string()) {
            // Caught by finalsOrNeutral around this lambda: it ends up in the log and the caller
            // gets none.
            throw training::RecordError(QStringLiteral("snapshot is not text"));
        }
        return value.get<QString>();
    });
}

// --- whole records ---

QCoro::Task<> FinalsRepository::createFinal(Final final)
{
    // Parameters are taken by value here and in the other coroutines, so they live on in the
    // coroutine while it waits, even if the caller's own objects are gone.
    const QString prefix = QStringLiteral("Error creating final %1: ").arg(final.id);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] { db->insert(kFinalsTable, finalToMap(final)); });
    }
}

QCoro::Task<> FinalsRepository::addFinalsEntry(FinalsEntry entry)
{
    const QString prefix = QStringLiteral("Error adding entry: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] { db->insert(kEntriesTable, finalsEntryToMap(entry)); });
    }
}

// Uses the row form, so the target's shot number is stored too. The result is the number the
// insert returns for the new row.
qint64 FinalsRepository::appendShotIn(Database& db, const FinalsShot& shot)
{
    return db.insert(kShotsTable, finalsShotToRow(shot));
}

// Returns -1 when the database is not available or the insert fails; check for it before using the
// result as a shot id.
QCoro::Task<qint64> FinalsRepository::appendFinalsShot(FinalsShot shot)
{
    const QString prefix = QStringLiteral("Error appending shot: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return -1;
    }
    co_return finalsOrNeutral(prefix, qint64(-1), [&] { return appendShotIn(*db, shot); });
}

QCoro::Task<> FinalsRepository::saveNewFinalWithEntries(
    Final final, QList<FinalsEntry> entries, QList<Json> newPlayers)
{
    // The database is awaited directly here instead of through databaseOrNull, so a failure to
    // open it reaches the caller as an exception.
    QPointer<FinalsRepository> self(this);
    Database* db = co_await m_database.database();
    // If the repository is gone, nothing is saved and the task still ends normally.
    if (!self) {
        co_return;
    }
    // One transaction for players, final and entries: a failing entry takes the rest back, and no
    // final is left with half of its finalists.
    db->transaction([&](Database& tx) { insertAll(tx, final, entries, newPlayers); });
}

QCoro::Task<> FinalsRepository::createFinalWithEntries(
    Final final, QList<FinalsEntry> entries, QList<Json> newPlayers)
{
    co_await saveNewFinalWithEntries(std::move(final), std::move(entries), std::move(newPlayers));
}

// Replaces a final that is still being set up, keeping its id. Failures are thrown to the caller,
// FinalNotInSetupException among them.
QCoro::Task<> FinalsRepository::replaceFinalWithEntries(
    Final final, QList<FinalsEntry> entries, QList<Json> newPlayers)
{
    QPointer<FinalsRepository> self(this);
    Database* db = co_await m_database.database();
    if (!self) {
        co_return;
    }
    db->transaction([&](Database& tx) {
        // Read inside the transaction, so the check and the replace see the same row.
        const Json stored
            = tx.queryValue(QStringLiteral("SELECT status FROM finals WHERE id = ?"), { final.id });
        // A final stored as running, paused or complete is refused before the first write, so the
        // entries of a started final cannot be swapped out under its shots.
        if (!stored.is_null() && !(stored.is_string() && stored.get<std::string>() == "setup")) {
            throw FinalNotInSetupException(final.id);
        }
        for (const Json& player : newPlayers) {
            tx.insert(QStringLiteral("comp_players"), player);
        }
        tx.update(kFinalsTable, finalToMap(final), QStringLiteral("id = ?"), { final.id });
        // The old entries are removed and the given list inserted afresh, so a finalist missing
        // from the new list disappears. Removing first also lets an entry come back under its old
        // id.
        tx.remove(kEntriesTable, QStringLiteral("finalsId = ?"), { final.id });
        for (const FinalsEntry& entry : entries) {
            tx.insert(kEntriesTable, finalsEntryToMap(entry));
        }
    });
}

// Writes every column of the entry, including live status, rank and total. The record passed must
// be current, or its older values replace what markEntryResultIn has stored.
void FinalsRepository::updateEntryIn(Database& db, const FinalsEntry& entry)
{
    db.update(kEntriesTable, finalsEntryToMap(entry), QStringLiteral("id = ?"), { entry.id });
}

QCoro::Task<> FinalsRepository::updateFinalsEntry(FinalsEntry entry)
{
    const QString prefix = QStringLiteral("Error updating entry %1: ").arg(entry.id);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] { updateEntryIn(*db, entry); });
    }
}

// --- single columns ---

void FinalsRepository::saveSnapshotIn(Database& db, const QString& finalId, const QString& snapshot)
{
    // Touches the snapshot column alone, so frequent saves leave status, winner and lock as they
    // are.
    db.update(kFinalsTable, Json { { "snapshot", snapshot } }, QStringLiteral("id = ?"), { finalId });
}

// Writes null rather than an empty text, since findInterruptedFinal tests the column for null.
void FinalsRepository::clearSnapshotIn(Database& db, const QString& finalId)
{
    db.update(kFinalsTable, Json { { "snapshot", nullptr } }, QStringLiteral("id = ?"), { finalId });
}

// Changes only what it is given: a time passed as none keeps the stored one. Pausing with no
// times, for example, writes the status alone and the original start stays.
void FinalsRepository::updateStatusIn(Database& db, const QString& finalId, FinalsStatus status,
    const std::optional<QDateTime>& startedAt, const std::optional<QDateTime>& completedAt)
{
    Json values { { "status", storedName(status) } };
    if (startedAt) {
        values["startedAt"] = epochOf(*startedAt);
    }
    if (completedAt) {
        values["completedAt"] = epochOf(*completedAt);
    }
    // Completing a final also locks it, and deleteFinal then refuses it. Going back to another
    // status does not unlock it; that takes setFinalLocked.
    if (status == FinalsStatus::complete) {
        values["isLocked"] = 1;
    }
    db.update(kFinalsTable, values, QStringLiteral("id = ?"), { finalId });
}

// Lane and name are written together, so a winner without a name clears an earlier name instead of
// leaving it beside the new lane.
void FinalsRepository::setWinnerIn(
    Database& db, const QString& finalId, int lane, const std::optional<QString>& name)
{
    db.update(kFinalsTable,
        Json { { "winnerLane", lane }, { "winnerName", name ? Json(*name) : Json(nullptr) } },
        QStringLiteral("id = ?"), { finalId });
}

// Live status, rank and total change in a single update, so no reader finds an eliminated finalist
// without a result. The row is found by the entry's id, not by the final's.
void FinalsRepository::markEntryResultIn(
    Database& db, const QString& entryId, int finalRank, double finalTotal)
{
    db.update(kEntriesTable,
        Json { { "liveStatus", storedName(LiveStatus::eliminated) }, { "finalRank", finalRank },
            { "finalTotal", finalTotal } },
        QStringLiteral("id = ?"), { entryId });
}

// The stand-alone form for use outside a transaction: a failure is logged and the previous
// snapshot stays in place.
QCoro::Task<> FinalsRepository::saveSnapshot(QString finalId, QString snapshot)
{
    const QString prefix = QStringLiteral("Error saving snapshot for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] { saveSnapshotIn(*db, finalId, snapshot); });
    }
}

QCoro::Task<> FinalsRepository::clearSnapshot(QString finalId)
{
    const QString prefix = QStringLiteral("Error clearing snapshot for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] { clearSnapshotIn(*db, finalId); });
    }
}

// Follows the rules of updateStatusIn, the lock on completion included, but a failure is only
// logged; a caller that depends on the new status must read it back.
QCoro::Task<> FinalsRepository::updateFinalStatus(QString finalId, FinalsStatus status,
    std::optional<QDateTime> startedAt, std::optional<QDateTime> completedAt)
{
    const QString prefix = QStringLiteral("Error updating status for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] { updateStatusIn(*db, finalId, status, startedAt, completedAt); });
    }
}

// Stores the winner only; completing the final is a separate call.
QCoro::Task<> FinalsRepository::setWinner(QString finalId, int lane, std::optional<QString> name)
{
    const QString prefix = QStringLiteral("Error setting winner for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] { setWinnerIn(*db, finalId, lane, name); });
    }
}

// Sets the lock in either direction without looking at the status, so it is also the way to
// release a completed final for deletion.
QCoro::Task<> FinalsRepository::setFinalLocked(QString finalId, bool locked)
{
    const QString prefix = QStringLiteral("Error setting lock for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] {
            db->update(
                kFinalsTable, Json { { "isLocked", locked ? 1 : 0 } }, QStringLiteral("id = ?"), { finalId });
        });
    }
}

// Updates one column, so a change of style during a running final does not disturb its snapshot or
// status.
QCoro::Task<> FinalsRepository::updateAnnouncementStyle(QString finalId, AnnouncementStyle style)
{
    const QString prefix = QStringLiteral("Error updating style for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] {
            db->update(kFinalsTable, Json { { "announcementStyle", storedName(style) } },
                QStringLiteral("id = ?"), { finalId });
        });
    }
}

// Like the style, the mode is written alone and whatever status the final has.
QCoro::Task<> FinalsRepository::updateFinalsMode(QString finalId, FinalsMode mode)
{
    const QString prefix = QStringLiteral("Error updating mode for final %1: ").arg(finalId);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] {
            db->update(
                kFinalsTable, Json { { "mode", storedName(mode) } }, QStringLiteral("id = ?"), { finalId });
        });
    }
}

// Stores one finalist's result on its own; where it must succeed or fail together with other
// changes, markEntryResultIn belongs in the caller's transaction.
QCoro::Task<> FinalsRepository::markEntryResult(QString entryId, int finalRank, double finalTotal)
{
    const QString prefix = QStringLiteral("Error marking entry %1 eliminated: ").arg(entryId);
    Database* db = co_await databaseOrNull(prefix);
    if (db != nullptr) {
        finalsOrLogged(prefix, [&] { markEntryResultIn(*db, entryId, finalRank, finalTotal); });
    }
}

// --- delete ---

QCoro::Task<> FinalsRepository::deleteFinal(QString finalId)
{
    QPointer<FinalsRepository> self(this);
    Database* db = co_await m_database.database();
    if (!self) {
        co_return;
    }
    // The query yields a value only for a locked row. An unknown id gives null like an unlocked
    // final, and the removals below then simply match nothing.
    const Json locked = db->queryValue(
        QStringLiteral("SELECT isLocked FROM finals WHERE id = ? AND isLocked = 1 LIMIT 1"), { finalId });
    if (!locked.is_null()) {
        // Thrown before anything is removed and passed on to the caller, who can tell the user why
        // the final is still there.
        throw FinalLockedException(finalId);
    }
    // Shots and entries go before the final they refer to, all in one transaction, so a failure
    // midway leaves the final complete. Players added along with the final stay.
    db->transaction([&](Database& tx) {
        tx.remove(kShotsTable, QStringLiteral("finalsId = ?"), { finalId });
        tx.remove(kEntriesTable, QStringLiteral("finalsId = ?"), { finalId });
        tx.remove(kFinalsTable, QStringLiteral("id = ?"), { finalId });
    });
}

// Gives the bare engine state from either stored form. A text such as
// {"engine":{"shotNumber":12},"other":1} gives {"shotNumber":12}, while an object without that
// key, or a text that does not decode to an object, comes back unchanged. The caller must
// therefore still be ready for a text it cannot read.
QString engineStateText(const QString& stored)
{
    const Json decoded = parseFinalsStateText(stored);
    if (decoded.is_object() && decoded.contains("engine")) {
        return QString::fromStdString(decoded.at("engine").dump());
    }
    return stored;
}

} // namespace tarvex::finals

#include "moc_finals_repository.cpp"
