/*
 * Keeps the side row of a session in session_metadata and closes a finished session together with
 * the player's totals. Each coroutine awaits the database from the store's helper once and then
 * works on it without another suspension. The saved states are found by sessionId, but
 * updateSessionMetadata goes by the row's own id. States are stored as JSON text and decoded when
 * loaded. The writes of metadata and states log a failure and raise DatabaseException; the loads
 * and the completion log it and return normally.
 */
#include "training/session_metadata_store.h"

#include "platform/debug_log.h"
#include "storage/database_exception.h"
#include "storage/placeholder_shot.h"
#include "training/record_values.h"
#include "training/session_store.h"

#include <QDateTime>
#include <QPointer>

#include "platform/error_text.h"
#include <stdexcept>

namespace tarvex::training
{

namespace
{

using storage::Database;
using storage::DatabaseException;

const QString kMetadata = QStringLiteral("session_metadata");
const QString kBySession = QStringLiteral("sessionId = ?");

QString now()
{
    return isoText(QDateTime::currentDateTime());
}

// An empty optional becomes an explicit null, so its column stays part of the update instead of
// being left out of it.
Json optionalJson(const std::optional<QString>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json optionalJson(const std::optional<int>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Wraps the serialised text in a Json string, so the column receives text such as {"a":1} and not
// a nested object.
Json objectText(const std::optional<Json>& value)
{
    return value ? Json(jsonText(*value)) : Json(nullptr);
}

// Gives nothing for a value that is not text, for an empty text and for text that does not parse.
// Any other valid JSON passes, so [1] comes back as an array; a caller that needs an object has to
// test for it.
std::optional<Json> decodedObject(const Json& value)
{
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    Json decoded = parseJson(QString::fromStdString(value.get<std::string>()));
    if (decoded.is_discarded()) {
        return std::nullopt;
    }
    return decoded;
}

// Asks for one row without an order, so which of several rows comes back is not fixed here. The
// state saves update by sessionId, which reaches all rows of the session, so whichever row this
// picks carries the saved state.
std::optional<Json> firstMetadataRow(Database& db, const QString& sessionId)
{
    const QList<Json> rows = db.query(kMetadata, kBySession, { sessionId }, {}, 1);
    return rows.isEmpty() ? std::nullopt : std::optional<Json>(rows.first());
}

// The smallest row the table gets: for the session "s1" it has the id "s1_meta" and the sessionId
// "s1". Columns not named here are left to the table's defaults.
Json newMetadataRow(const QString& sessionId)
{
    Json row = Json::object();
    row["id"] = SessionMetadata::idForSession(sessionId);
    row["sessionId"] = sessionId;
    return row;
}

// Fills the counts of a row that is inserted along with a state. Existing rows do not pass through
// here, so saving a state keeps the counts they have.
void addZeroCounts(Json& row)
{
    row["seriesCompleted"] = 0;
    row["shotsFired"] = 0;
    row["timeElapsed"] = 0;
    row["timeRemaining"] = 0;
}

// Adds the state column when an older table lacks it; answers the table's columns.
QStringList ensureStateColumn(Database& db, const char* column)
{
    QStringList columns = db.columnNames(kMetadata);
    // SQLite's ADD COLUMN fails on a column that exists, so the list is checked first.
    if (!columns.contains(QLatin1String(column))) {
        debugPrint(
            QStringLiteral("Adding missing %1 column to session_metadata table").arg(QLatin1String(column)));
        // A column name cannot be bound as a parameter, so it is put into the SQL text. The
        // callers pass fixed literals, and that has to stay so.
        db.execute(
            QStringLiteral("ALTER TABLE session_metadata ADD COLUMN %1 TEXT").arg(QLatin1String(column)));
        // The list was read before the table changed; adding the name keeps the answer in step
        // with the table.
        columns.append(QLatin1String(column));
    }
    return columns;
}

} // namespace

// The store is held by reference and must outlive this object. The hook source is moved in and
// used at the end of completeTrainingSession.
SessionMetadataStore::SessionMetadataStore(
    SessionStore& store, SessionCompletedHookSource sessionCompleted, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_sessionCompleted(std::move(sessionCompleted))
{
}

// The record is taken by value because the coroutine suspends before reading it, and a caller's
// object might be gone by then. The other coroutines take their arguments the same way.
QCoro::Task<> SessionMetadataStore::updateSessionMetadata(SessionMetadata metadata)
{
    try {
        Database* db = co_await m_store.helper().database();
        // An UPDATE that names a missing column fails as a whole, so the columns an older table
        // may lack are added to the values just when the table has them.
        const QStringList columns = db->columnNames(kMetadata);
        Json values = Json::object();
        values["id"] = metadata.id;
        values["sessionId"] = metadata.sessionId;
        values["seriesCompleted"] = metadata.seriesCompleted;
        values["shotsFired"] = metadata.shotsFired;
        values["timeElapsed"] = metadata.timeElapsed;
        values["timeRemaining"] = optionalJson(metadata.timeRemaining);
        if (columns.contains(QLatin1String("targetSettings"))) {
            values["targetSettings"] = optionalJson(metadata.targetSettings);
        }
        if (columns.contains(QLatin1String("lastSavedPosition"))) {
            values["lastSavedPosition"] = optionalJson(metadata.lastSavedPosition);
        }
        if (columns.contains(QLatin1String("notes"))) {
            values["notes"] = optionalJson(metadata.notes);
        }
        if (columns.contains(QLatin1String("timerState"))) {
            values["timerState"] = objectText(metadata.timerState);
        }
        // Zero changed rows means that no row has this id. It is raised as an error, since the
        // caller would otherwise take the counts for saved; the catch below turns it into the
        // DatabaseException.
        if (db->update(kMetadata, values, QStringLiteral("id = ?"), { metadata.id }) == 0) {
            throw std::runtime_error(
                (QStringLiteral("no session_metadata row has the id ") + metadata.id).toStdString());
        }
        debugPrint(QStringLiteral("Session metadata updated successfully"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Failed to update session metadata"));
        debugPrint(QStringLiteral("Details: ") + errorText(e));
        throw DatabaseException(QStringLiteral("Failed to update session metadata"), errorText(e));
    }
}

QCoro::Task<Json> SessionMetadataStore::getSessionMetadataRow(QString sessionId)
{
    try {
        Database* db = co_await m_store.helper().database();
        // An empty object stands for a session without a row as well as for a failed read; the log
        // tells the two apart.
        co_return firstMetadataRow(*db, sessionId).value_or(Json::object());
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting session metadata: ") + errorText(e));
        co_return Json::object();
    }
}

QCoro::Task<> SessionMetadataStore::saveThreePositionState(QString sessionId, Json state)
{
    try {
        // Tested inside the try, so an empty id reaches the caller as "Failed to save 3P state",
        // with this message in the details.
        if (sessionId.isEmpty()) {
            throw DatabaseException(QStringLiteral("Session ID cannot be empty"));
        }
        Database* db = co_await m_store.helper().database();
        const QStringList columns = ensureStateColumn(*db, "rifle_3p_state");
        const bool stampTime = columns.contains(QLatin1String("lastUpdated"));
        const QString json = jsonText(state);
        // The lookup and the write follow each other without a suspension, so no other coroutine
        // on this thread can add the row in between.
        if (!firstMetadataRow(*db, sessionId)) {
            Json row = newMetadataRow(sessionId);
            row["rifle_3p_state"] = json;
            addZeroCounts(row);
            if (stampTime) {
                row["lastUpdated"] = now();
            }
            db->insert(kMetadata, row);
        } else {
            // A list holding one name and value pair becomes a JSON object. With just the state in
            // it, the update leaves the row's counts and other states alone.
            Json values { { "rifle_3p_state", json } };
            if (stampTime) {
                values["lastUpdated"] = now();
            }
            db->update(kMetadata, values, kBySession, { sessionId });
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error saving 3P state: ") + errorText(e));
        throw DatabaseException(QStringLiteral("Failed to save 3P state"), errorText(e));
    }
}

QCoro::Task<std::optional<Json>> SessionMetadataStore::loadThreePositionState(QString sessionId)
{
    try {
        Database* db = co_await m_store.helper().database();
        // Loading does not add the column, unlike saving: a table without it holds no state yet,
        // so the answer is already known.
        if (!db->columnNames(kMetadata).contains(QLatin1String("rifle_3p_state"))) {
            co_return std::nullopt;
        }
        const std::optional<Json> row = firstMetadataRow(*db, sessionId);
        if (!row) {
            co_return std::nullopt;
        }
        co_return decodedObject(member(*row, "rifle_3p_state"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error loading 3P state: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<> SessionMetadataStore::saveFinalsState(QString sessionId, Json state)
{
    debugPrint(QStringLiteral("Saving finals state for session: ") + sessionId);
    try {
        if (sessionId.isEmpty()) {
            throw DatabaseException(QStringLiteral("Session ID cannot be empty"));
        }
        Database* db = co_await m_store.helper().database();
        // The column is added before the transaction begins, so it stays even if the writes below
        // are rolled back.
        const QStringList columns = ensureStateColumn(*db, "finals_state");
        const bool stampTime = columns.contains(QLatin1String("lastUpdated"));
        // The session row and the metadata row are written in one transaction. An immediate one
        // takes SQLite's write lock at the start, so what the two lookups find still holds when
        // the rows are written.
        db->transaction(
            [&](Database& tx) {
                try {
                    const bool hasSession
                        = toInteger(tx.queryValue(
                              QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id = ?"), { sessionId }))
                        > 0;
                    // A state can arrive for a session that has no row yet. The basic row gives
                    // the state a session that queries on the sessions table can find; a session
                    // that exists is left untouched.
                    if (!hasSession) {
                        debugPrint(QStringLiteral(
                            "Warning: Session does not exist in sessions table - creating a basic entry"));
                        // The player is taken from the state itself. Without a text there, the
                        // session is filed under "unknown".
                        const Json& player = member(state, "playerId");
                        const QString time = now();
                        Json row = Json::object();
                        row["id"] = sessionId;
                        row["playerId"] = player.is_string() ? textOf(player) : QStringLiteral("unknown");
                        row["matchType"] = "MatchMode.finals";
                        row["status"] = "in_progress";
                        row["totalScore"] = 0;
                        row["totalDecimalScore"] = 0.0;
                        row["startTime"] = time;
                        row["lastUpdated"] = time;
                        row["createdAt"] = time;
                        row["updatedAt"] = time;
                        row["duration"] = 0;
                        row["remainingTime"] = 0;
                        row["shotsRemaining"] = 0;
                        row["currentPhase"] = "MatchPhase.preparation";
                        row["isPaused"] = 1;
                        tx.upsert(QStringLiteral("sessions"), row, { QStringLiteral("id") });
                        debugPrint(QStringLiteral("Created basic session entry for finals: ") + sessionId);
                    }

                    const QString json = jsonText(state);
                    debugPrint(QStringLiteral("Encoded finals state: ") + json);
                    if (!firstMetadataRow(tx, sessionId)) {
                        debugPrint(QStringLiteral("Creating new metadata entry"));
                        Json row = newMetadataRow(sessionId);
                        row["finals_state"] = json;
                        addZeroCounts(row);
                        if (stampTime) {
                            row["lastUpdated"] = now();
                        }
                        tx.insert(kMetadata, row);
                    } else {
                        debugPrint(QStringLiteral("Updating existing metadata"));
                        Json values { { "finals_state", json } };
                        if (stampTime) {
                            values["lastUpdated"] = now();
                        }
                        tx.update(kMetadata, values, kBySession, { sessionId });
                    }
                } catch (const std::exception& e) {
                    debugPrint(QStringLiteral("Transaction failed: ") + errorText(e));
                    // Passing the exception on makes the transaction end by an error and not by a
                    // normal return, and it lets the outer catch report the failure to the caller.
                    throw;
                }
            },
            storage::TransactionBehavior::Immediate);
        debugPrint(QStringLiteral("Finals state saved successfully"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error saving finals state: ") + errorText(e));
        throw DatabaseException(QStringLiteral("Failed to save finals state"), errorText(e));
    }
}

// Reading has a side effect here: a session without metadata gets its bare row, and that first
// call answers nothing. A later saveFinalsState then takes its update branch. Text that does not
// parse also answers nothing.
QCoro::Task<std::optional<Json>> SessionMetadataStore::loadFinalsState(QString sessionId)
{
    try {
        Database* db = co_await m_store.helper().database();
        const std::optional<Json> row = firstMetadataRow(*db, sessionId);
        if (!row) {
            debugPrint(QStringLiteral("No metadata found, creating initial entry"));
            db->insert(kMetadata, newMetadataRow(sessionId));
            co_return std::nullopt;
        }
        const Json& stored = member(*row, "finals_state");
        if (stored.is_string() && !stored.get_ref<const std::string&>().empty()) {
            debugPrint(QStringLiteral("Finals state found, decoding..."));
            co_return decodedObject(stored);
        }
        debugPrint(QStringLiteral("No finals state found"));
        co_return std::nullopt;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error loading finals state: ") + errorText(e));
        co_return std::nullopt;
    }
}

SessionTotals SessionMetadataStore::sessionTotals(Database& db, const QString& sessionId)
{
    // SUM over no rows is NULL, which COALESCE turns into zero. Rounding to one decimal removes
    // binary residue: a sum such as 30.299999999999997 becomes 30.3. The join ties shots to their
    // series, so a shot without a series row is not counted.
    const QList<Json> rows = db.rawQuery(
        QStringLiteral(
            "SELECT COUNT(sh.id) AS count, ROUND(COALESCE(SUM(sh.decimalScore), 0.0), 1) AS decimalSum, "
            "COALESCE(SUM(sh.score), 0) AS integerSum FROM shots sh JOIN series se ON sh.seriesId = se.id "
            "WHERE se.sessionId = ? AND se.isSighting = 0 AND ")
            + storage::realShotCondition(QStringLiteral("sh")),
        { sessionId });
    // value(0) answers a default Json for an empty list where first() would be invalid; an
    // aggregate query without GROUP BY gives one row even when no shot matches.
    const Json row = rows.value(0);
    return { static_cast<int>(toInteger(member(row, "count"))), toReal(member(row, "decimalSum")),
        static_cast<int>(toInteger(member(row, "integerSum"))) };
}

// Writes the session row first, then the player's counts, then starts the hook. A call adds one
// session and its minutes to the player without looking at the session's earlier status, so it is
// to be made once per session.
QCoro::Task<> SessionMetadataStore::completeTrainingSession(QString sessionId, QString playerId, double score)
{
    debugPrint(QString());
    debugPrint(QStringLiteral("=== Completing Session ==="));
    debugPrint(QStringLiteral("Session ID: ") + sessionId);
    debugPrint(QStringLiteral("Player ID: ") + playerId);
    debugPrint(QStringLiteral("Session Score: ") + realText(score));
    // This object may be deleted while the coroutine waits for the database. The pointer then
    // reads as null and the work stops before a member is touched.
    QPointer<SessionMetadataStore> self(this);
    try {
        Database* db = co_await m_store.helper().database();
        if (!self) {
            co_return;
        }
        const SessionTotals totals = sessionTotals(*db, sessionId);
        Json values { { "status", "complete" } };
        // With no counted shots the scores are left out of the update, so a score already in the
        // row is not replaced by zero.
        if (totals.count > 0) {
            values["totalScore"] = static_cast<double>(totals.integerSum);
            values["totalDecimalScore"] = totals.decimalSum;
        }
        values["lastUpdated"] = now();
        db->update(QStringLiteral("sessions"), values, QStringLiteral("id = ?"), { sessionId });

        const QList<Json> players
            = db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { playerId });
        // The session is already marked complete at this point. A missing player ends the work
        // here, without new totals and without the hook.
        if (players.isEmpty()) {
            debugPrint(QStringLiteral("Player not found: ") + playerId);
            co_return;
        }
        const qint64 seconds = toInteger(
            db->queryValue(QStringLiteral("SELECT duration FROM sessions WHERE id = ?"), { sessionId }));
        const qint64 oldSessions = toInteger(member(players.first(), "totalSessions"));
        const qint64 oldMinutes = toInteger(member(players.first(), "totalTrainingTime"));
        // The players' training time is kept in whole minutes; every reader shows it as minutes.
        const qint64 newSessions = oldSessions + 1;
        // Whole division drops the started minute: 120 old minutes and a session of 3599 seconds
        // give 120 + 59 = 179, and a session of 59 seconds adds nothing.
        const qint64 newMinutes = oldMinutes + seconds / 60;
        const QString time = now();
        db->update(QStringLiteral("players"),
            Json { { "totalSessions", newSessions }, { "totalTrainingTime", newMinutes },
                { "lastActive", time }, { "updatedAt", time } },
            QStringLiteral("id = ?"), { playerId });
        // Comes after the session's status and scores are written, so a calculation over the
        // stored sessions can take this one in.
        SessionStore::recomputePlayerBestAndAverage(*db, playerId);

        debugPrint(QStringLiteral("Player stats updated:"));
        debugPrint(QStringLiteral("- Total Sessions: %1 → %2").arg(oldSessions).arg(newSessions));
        debugPrint(QStringLiteral("- Training Time: %1 → %2 minutes").arg(oldMinutes).arg(newMinutes));
        debugPrint(QStringLiteral("=== Session Completion Successful ==="));
        debugPrint(QString());

        // Started last, when the session and the player's totals are stored, and not awaited, so
        // completion does not wait for its work.
        startSessionCompletedHook(
            m_sessionCompleted, sessionId, playerId, QStringLiteral("RAG update skipped: "));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error completing session: ") + errorText(e));
    }
}

} // namespace tarvex::training

#include "moc_session_metadata_store.cpp"
