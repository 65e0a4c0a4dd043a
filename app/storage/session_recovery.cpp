/*
 * Finds stored sessions whose series hold neither a shot nor a sighting shot and gives them enough
 * rows to be listed and opened again. recoverOrphanSessions reads the sessions, lets one
 * RecoveryScan pass the sound ones from a few whole-table reads, and hands each of the others to
 * recoverSession inside a transaction of its own. recoverSession either leaves the session alone
 * or calls one of the exported steps to write rows. Those steps log and rethrow, so an error ends
 * that session's transaction before its commit and the loop goes on with the next. A repaired
 * session is read back through sessionWithSeries for the caller.
 */
#include "storage/session_recovery.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_exception.h"
#include "storage/placeholder_shot.h"
#include "storage/stored_session_types.h"
#include "storage/time_text.h"

#include <QUuid>

#include <sqlite3.h>

#include "platform/error_text.h"
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarvex::storage
{

namespace
{

constexpr char kSessionRecoveryTag[] = "DATABASE RECOVERY";

// The mode must be read before anything is written: a session without one is left as it is.
int seriesCountOf(const Json& session)
{
    // A missing or null match type throws, which ends this session's repair. A value of another
    // kind than text goes on as an empty string and gets the count recoverySeriesCount has for
    // that.
    const auto it = session.find("matchType");
    if (it == session.end() || it->is_null()) {
        throw DatabaseException(QStringLiteral("Session has no matchType"));
    }
    return recoverySeriesCount(it->is_string() ? it->get<QString>() : QString());
}

// Goes through double, so a count stored as a real still reads: 3.0 gives 3, and a fraction is cut
// off. A missing column, a null or a text gives 0, which callers take as "nothing recorded".
int intOrZero(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number()) {
        return 0;
    }
    return static_cast<int>(it->get<double>());
}

// Returns the new id so that the caller can hang shots on the series. Both totals stay zero even
// when placeholder shots follow, so a rebuilt series adds no score of its own.
QString insertRecoverySeries(
    Database& db, const QString& sessionId, int index, bool complete, const QString& now)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Json row = Json::object();
    row["id"] = id;
    row["sessionId"] = sessionId;
    row["seriesIndex"] = index;
    row["totalScore"] = 0;
    row["decimalTotalScore"] = 0.0;
    row["isComplete"] = complete ? 1 : 0;
    row["startTime"] = now;
    // The real times are lost, so a series marked complete starts and ends at the moment of the
    // repair; an open one keeps a null end.
    row["endTime"] = complete ? Json(now) : Json(nullptr);
    row["isSighting"] = 0;
    db.insert(QStringLiteral("series"), row);
    return id;
}

// Only existence matters, so the read stops at one row however many shots the series has.
bool seriesHasRows(Database& db, const QString& table, const QString& seriesId)
{
    return !db.query(table, QStringLiteral("seriesId = ?"), { seriesId }, {}, 1).isEmpty();
}

// None means that nothing was written and the transaction can be dropped. The other two are both
// committed and differ only in the line that is logged.
enum class Repair { None, SeriesRebuilt, PlaceholderAdded };

bool recordsAScore(const Json& row, const char* integerKey, const char* decimalKey)
{
    return jsonDouble(row, integerKey) != 0.0 || jsonDouble(row, decimalKey) != 0.0;
}

// A completed session whose rows hold no shot is either whole in the form an import stores (the
// cloud and player files carry a session's totals, not its shots) or one that lost shots it had.
// Only something the shooting itself wrote tells them apart: a series total, or the metadata's
// count of shots fired. Without it the session is whole and a stand-in shot would be an invented
// score. A session still in progress is repaired as before, so that it can be resumed.
bool storedWithTotalsOnly(Database& db, const QString& id, const Json& session, const QList<Json>& series)
{
    if (jsonString(session, "status") != QLatin1String("complete")) {
        return false;
    }
    if (std::any_of(series.begin(), series.end(),
            [](const Json& one) { return recordsAScore(one, "totalScore", "decimalTotalScore"); })) {
        return false;
    }
    if (!db.tableExists(QStringLiteral("session_metadata"))) {
        return true;
    }
    // Every metadata row must be without shots fired, and having no row at all passes too. A row
    // with shotsFired 12 marks the session as one that lost its shots; a row with 0 does not.
    const QList<Json> metadata
        = db.query(QStringLiteral("session_metadata"), QStringLiteral("sessionId = ?"), { id });
    return std::none_of(
        metadata.begin(), metadata.end(), [](const Json& row) { return intOrZero(row, "shotsFired") > 0; });
}

// A range simulation's row (a championship run, a range final) belongs to its run group and goes on
// from the shots it holds when the run is resumed; one without a shot is a shooter who had not fired
// yet, and a stand-in shot would reach the resumed lane as a shot fired.
bool heldByARangeRun(const Json& session)
{
    // A file without this column has no such key in its rows, and its sessions then count as
    // ordinary ones.
    const auto group = session.find("academy_session_group_id");
    return group != session.end() && !group->is_null();
}

// Must run inside the caller's transaction, since it may write several rows. The tests that leave
// a session alone all come before the first write, so an answer of None leaves nothing to undo.
Repair recoverSession(Database& db, const Json& session, bool hasSightingTable)
{
    const QString id = jsonString(session, "id");
    debugLog(kSessionRecoveryTag, QStringLiteral("Checking session: ") + id);
    if (heldByARangeRun(session)) {
        return Repair::None;
    }
    // The read names no order, so the first series further down is the first row returned, which
    // need not be the one with the lowest seriesIndex.
    const QList<Json> series = db.query(QStringLiteral("series"), QStringLiteral("sessionId = ?"), { id });
    const auto holdsShots = [&](const Json& one) {
        const QString seriesId = jsonString(one, "id");
        return seriesHasRows(db, QStringLiteral("shots"), seriesId)
            || (hasSightingTable && seriesHasRows(db, QStringLiteral("sighting_shots"), seriesId));
    };
    // One shot or sighting shot in any series is enough; the other series may be empty, as they
    // are in a session broken off early.
    if (std::any_of(series.begin(), series.end(), holdsShots)) {
        return Repair::None;
    }
    // Has to stand before the empty-series branch: a completed import may have no series rows at
    // all, and then its metadata alone decides whether it is left as it is.
    if (storedWithTotalsOnly(db, id, session, series)) {
        return Repair::None;
    }

    if (series.isEmpty()) {
        debugLog(kSessionRecoveryTag, QStringLiteral("Found session without series: ") + id);
        const QList<Json> metadata
            = db.query(QStringLiteral("session_metadata"), QStringLiteral("sessionId = ?"), { id });
        if (metadata.isEmpty()) {
            debugLog(kSessionRecoveryTag, QStringLiteral("No metadata found for session: ") + id);
            createRecoverySeries(db, id, session);
        } else {
            recoverSeriesFromMetadata(db, id, session, metadata.first());
        }
        return Repair::SeriesRebuilt;
    }

    debugLog(kSessionRecoveryTag, QStringLiteral("Session has series but no shots: ") + id);
    // The existing series rows keep their totals and flags; only one shot is added, and only to
    // the first of them.
    addPlaceholderShot(db, jsonString(series.first(), "id"));
    return Repair::PlaceholderAdded;
}

// Which sessions are sound (a series holding a shot or a sighting shot), from one read of every
// series and one of every table of shots, however many sessions there are. A session the scan
// cannot vouch for is checked on its own, row by row.
class RecoveryScan
{
public:
    RecoveryScan(Database& db, bool hasSightingTable)
    {
        try {
            {
                // The order a session's own series read gives, so "first series" means the same.
                Database::Statement series = db.prepare(
                    std::string_view("SELECT \"id\", \"sessionId\" FROM \"series\" ORDER BY rowid"));
                while (series.step()) {
                    // Sessions are looked up by their text id, so a series whose sessionId is not
                    // text could not be found under any key.
                    if (series.columnType(1) != SQLITE_TEXT) {
                        continue;
                    }
                    // Copied into a string, because SQLite's column text is only good until the
                    // statement steps on.
                    const std::string sessionId(series.columnView(1));
                    // Such an id cannot be matched with the text ids gathered from the shots. The
                    // whole session is set aside for the row-by-row check, even when another of
                    // its series has shots.
                    if (series.columnType(0) != SQLITE_TEXT) {
                        m_unsure.insert(sessionId);
                        continue;
                    }
                    m_seriesBySession[sessionId].emplace_back(series.columnView(0));
                }
            }
            // DISTINCT gives one row for each series instead of one for each shot, which keeps the
            // set small in a file with many shots.
            readSeriesWithShots(db, "SELECT DISTINCT \"seriesId\" FROM \"shots\"");
            if (hasSightingTable) {
                readSeriesWithShots(db, "SELECT DISTINCT \"seriesId\" FROM \"sighting_shots\"");
            }
            m_read = true;
        } catch (const std::exception&) {
            // The sessions are then checked one by one, which reports the error for each.
            m_read = false;
        }
    }

    // False means "not shown to be sound", not "broken": the caller then runs the full check. A
    // failed read or an odd id therefore costs time but does not by itself cause a repair.
    bool isSound(const QString& sessionId) const
    {
        if (!m_read) {
            return false;
        }
        const std::string key = sessionId.toStdString();
        if (m_unsure.contains(key)) {
            return false;
        }
        const auto found = m_seriesBySession.find(key);
        if (found == m_seriesBySession.end()) {
            return false;
        }
        return std::any_of(found->second.begin(), found->second.end(),
            [this](const std::string& seriesId) { return m_seriesWithShots.contains(seriesId); });
    }

private:
    // Shots and sighting shots feed the same set, since either kind makes a series sound.
    void readSeriesWithShots(Database& db, const char* sql)
    {
        Database::Statement shots = db.prepare(std::string_view(sql));
        while (shots.step()) {
            if (shots.columnType(0) == SQLITE_TEXT) {
                m_seriesWithShots.emplace(shots.columnView(0));
            }
        }
    }

    bool m_read = false;
    // Series ids by session id, each list in rowid order.
    std::unordered_map<std::string, std::vector<std::string>> m_seriesBySession;
    // Sessions with at least one series whose id is not text.
    std::unordered_set<std::string> m_unsure;
    std::unordered_set<std::string> m_seriesWithShots;
};

// The id breaks ties, so shots with the same shotIndex come out in the same order on each read.
// That matters for rows that got the column's default of 0 when upgrade step v4 added it.
QList<Json> childRows(Database& db, const QString& table, const QString& seriesId)
{
    return db.query(table, QStringLiteral("seriesId = ?"), { seriesId }, QStringLiteral("shotIndex, id"));
}

} // namespace

int recoverySeriesCount(const QString& storedMatchType)
{
    const QString mode = matchModeName(storedMatchType);
    if (mode == QLatin1String("practice")) {
        return 1;
    }
    if (mode == QLatin1String("match40")) {
        return 4;
    }
    if (mode == QLatin1String("finals") || mode == QLatin1String("txFinalsComp")
        || mode == QLatin1String("shadowFinals")) {
        return 9;
    }
    // Every mode name not listed above ends here.
    return 6;
}

// The error is logged and passed on, so the caller cannot go on to commit a series that is short
// of its shot.
void addPlaceholderShot(Database& db, const QString& seriesId)
{
    try {
        db.insert(QStringLiteral("shots"), placeholderShotRow(seriesId, epochMsNow()));
    } catch (const std::exception& e) {
        debugLog(kSessionRecoveryTag, QStringLiteral("Error adding placeholder shot: ") + errorText(e));
        throw;
    }
}

void recoverSeriesFromMetadata(
    Database& db, const QString& sessionId, const Json& session, const Json& metadata)
{
    try {
        debugLog(kSessionRecoveryTag, QStringLiteral("Recovering session from metadata: ") + sessionId);
        const int seriesCompleted = intOrZero(metadata, "seriesCompleted");
        const int shotsFired = intOrZero(metadata, "shotsFired");
        // Read before the first insert, so a session without a match type fails with nothing
        // written.
        const int count = seriesCountOf(session);

        int placeholders = 0;
        if (shotsFired > 0) {
            if (seriesCompleted == 0) {
                placeholders = shotsFired % 10;
            } else if (seriesCompleted > 0) {
                placeholders = 10;
            }
            placeholders = std::max(placeholders, 1);
        }

        const QString now = localIsoNow();
        for (int j = 0; j < count; ++j) {
            // With seriesCompleted 2 in a 40-shot match, indexes 0 and 1 are marked complete and 2
            // and 3 stay open. A figure at or above the count marks them all complete.
            const QString seriesId = insertRecoverySeries(db, sessionId, j, j < seriesCompleted, now);
            if (j == 0) {
                for (int k = 0; k < placeholders; ++k) {
                    addPlaceholderShot(db, seriesId);
                }
            }
        }
        debugLog(
            kSessionRecoveryTag, QStringLiteral("Successfully recovered session structure from metadata"));
    } catch (const std::exception& e) {
        debugLog(kSessionRecoveryTag, QStringLiteral("Error recovering from metadata: ") + errorText(e));
        throw;
    }
}

void createRecoverySeries(Database& db, const QString& sessionId, const Json& session)
{
    try {
        debugLog(kSessionRecoveryTag, QStringLiteral("Creating recovery series for session: ") + sessionId);
        const int count = seriesCountOf(session);
        const QString now = localIsoNow();
        for (int j = 0; j < count; ++j) {
            const QString seriesId = insertRecoverySeries(db, sessionId, j, false, now);
            if (j == 0) {
                addPlaceholderShot(db, seriesId);
            }
        }
        // Checked here again because this step can also be called directly, and a session that has
        // a metadata row must not get a second one.
        if (db.query(
                  QStringLiteral("session_metadata"), QStringLiteral("sessionId = ?"), { sessionId }, {}, 1)
                .isEmpty()) {
            Json row = Json::object();
            // The id is the session's own plus "_meta", so session "abc" gets "abc_meta". Upgrade
            // step v79 knows a recovery's row by this id, a shotsFired of 1 and zeros in the other
            // counts; change these values only together with that step.
            row["id"] = sessionId + QStringLiteral("_meta");
            row["sessionId"] = sessionId;
            row["seriesCompleted"] = 0;
            row["shotsFired"] = 1;
            row["timeElapsed"] = 0;
            row["timeRemaining"] = 0;
            // Older files may carry this column; the current table has none.
            if (db.columnNames(QStringLiteral("session_metadata")).contains(QLatin1String("lastUpdated"))) {
                row["lastUpdated"] = now;
            }
            db.insert(QStringLiteral("session_metadata"), row);
        }
        debugLog(
            kSessionRecoveryTag, QStringLiteral("Successfully created %1 series for recovery").arg(count));
    } catch (const std::exception& e) {
        debugLog(kSessionRecoveryTag, QStringLiteral("Error creating recovery series: ") + errorText(e));
        throw;
    }
}

QList<Json> recoverOrphanSessions(Database& db)
{
    QList<Json> repaired;
    try {
        const QList<Json> sessions = db.query(QStringLiteral("sessions"));
        debugLog(kSessionRecoveryTag, QStringLiteral("Found %1 total sessions").arg(sessions.size()));
        const bool hasSightingTable = db.tableExists(QStringLiteral("sighting_shots"));
        // A snapshot taken before any repair. It need not follow the repairs, because a repair
        // writes rows of its own session only and the loop does not come back to it.
        const RecoveryScan scan(db, hasSightingTable);
        for (const Json& session : sessions) {
            const QString id = jsonString(session, "id");
            if (scan.isSound(id)) {
                debugLog(kSessionRecoveryTag, QStringLiteral("Checking session: ") + id);
                continue;
            }
            // Caught for each session, so one that fails does not keep the later ones from being
            // repaired.
            try {
                Database::Transaction tx(db);
                const Repair repair = recoverSession(db, session, hasSightingTable);
                // Leaving here ends the transaction without a commit; nothing was written in it.
                if (repair == Repair::None) {
                    continue;
                }
                // Committed before the read-back, so an error while reading leaves the repair in
                // the file and only keeps the session out of the answer.
                tx.commit();
                if (std::optional<Json> read = sessionWithSeries(db, id)) {
                    repaired.append(std::move(*read));
                    debugLog(kSessionRecoveryTag,
                        (repair == Repair::SeriesRebuilt
                                ? QStringLiteral("Successfully recovered session: ")
                                : QStringLiteral("Added placeholder shot to recover session: "))
                            + id);
                }
            } catch (const std::exception& e) {
                debugLog(kSessionRecoveryTag, QStringLiteral("Error checking session: ") + errorText(e));
            }
        }
    } catch (const std::exception& e) {
        debugLog(kSessionRecoveryTag, QStringLiteral("Error in recovery process: ") + errorText(e));
        // Sessions committed before the error stay repaired, so an empty list does not prove that
        // the file is unchanged.
        return {};
    }
    return repaired;
}

std::optional<Json> sessionWithSeries(Database& db, const QString& sessionId)
{
    const QList<Json> rows
        = db.query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { sessionId }, {}, 1);
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const bool hasSightingTable = db.tableExists(QStringLiteral("sighting_shots"));
    Json session = rows.first();
    Json series = Json::array();
    // Each series is taken by value because the two shot lists are added to it before it moves
    // into the array.
    for (Json one : db.query(QStringLiteral("series"), QStringLiteral("sessionId = ?"), { sessionId },
             QStringLiteral("seriesIndex"))) {
        const QString seriesId = jsonString(one, "id");
        Json shots = Json::array();
        for (Json& shot : childRows(db, QStringLiteral("shots"), seriesId)) {
            shots.push_back(std::move(shot));
        }
        // Stays an empty array when the file has no sighting table, so readers find the key either
        // way.
        Json sighting = Json::array();
        if (hasSightingTable) {
            for (Json& shot : childRows(db, QStringLiteral("sighting_shots"), seriesId)) {
                sighting.push_back(std::move(shot));
            }
        }
        one["shots"] = std::move(shots);
        one["sightingShots"] = std::move(sighting);
        series.push_back(std::move(one));
    }
    session["series"] = std::move(series);
    return session;
}

} // namespace tarvex::storage
