/*
 * Rebuilds sessions with their series and shots from SQLite, using bulk queries for a whole set of
 * sessions instead of queries per series. A SessionSet names the sessions; the bulk readers group
 * series rows by session id and shots by series id, and the builders then pick the groups of one
 * session and join them to its row. Tolerant reads log a bad row and go on, while lenient and
 * strict reads keep the first error of a series and raise it. The public coroutines get the
 * database from the store, and several answer an empty result after a failure.
 */
#include "training/session_reader.h"

#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "storage/placeholder_shot.h"
#include "training/record_error.h"
#include "training/record_values.h"
#include "training/session_store.h"
#include "training/shot_row_decoders.h"

#include <QPointer>
#include <QUuid>

#include <sqlite3.h>

#include "platform/error_text.h"
#include <string>
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace tarvex::training
{

namespace
{

using storage::Database;

const QString kShots = QStringLiteral("shots");
const QString kSightingShots = QStringLiteral("sighting_shots");
const QString kBySeries = QStringLiteral("seriesId = ?");
const QString kByShotIndex = QStringLiteral("shotIndex ASC");

// Takes whatever tryInteger can read, which is looser than storedIntegerValue. The tolerant series
// reader uses it; a value that cannot be read raises an error naming the column.
int anyWholeValue(const Json& value, const char* key)
{
    const auto whole = tryInteger(value);
    if (!whole) {
        throw RecordError(QStringLiteral("%1 is not a number: %2").arg(QLatin1String(key), textOf(value)));
    }
    return static_cast<int>(*whole);
}

double anyRealValue(const Json& value, const char* key)
{
    const auto real = tryReal(value);
    if (!real) {
        throw RecordError(QStringLiteral("%1 is not a number: %2").arg(QLatin1String(key), textOf(value)));
    }
    return *real;
}

// Asks for a value stored as an integer: 3 passes, while 3.0 and the text "3" raise an error. The
// lenient and strict series use this check.
int storedIntegerValue(const Json& value, const char* key)
{
    if (!value.is_number_integer()) {
        throw RecordError(
            QStringLiteral("%1 is not a stored integer: %2").arg(QLatin1String(key), textOf(value)));
    }
    return static_cast<int>(value.get<qint64>());
}

// An integer is accepted along with a real, so 540 and 540.0 give the same score, but a number
// kept as text raises an error.
double storedSessionRealValue(const Json& value, const char* key)
{
    if (!value.is_number()) {
        throw RecordError(
            QStringLiteral("%1 is not a stored real: %2").arg(QLatin1String(key), textOf(value)));
    }
    return value.get<double>();
}

QString requiredTextValue(const Json& value, const char* key)
{
    if (!value.is_string()) {
        throw RecordError(QStringLiteral("%1 is not a text").arg(QLatin1String(key)));
    }
    return QString::fromStdString(value.get<std::string>());
}

// Null and text that is no date both give an empty time, so a bad time does not cost the series.
std::optional<QDateTime> optionalTimeValue(const Json& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    return parseIsoDateTime(textOf(value));
}

QString sessionIdText(const Json& row)
{
    return textOf(member(row, "id"));
}

// The columns of one `series` row that the readers use; a missing column is null.
struct StoredSeriesRow {
    // The values stay undecoded, because tolerantSeriesOf and storedSeries put the same row
    // through different checks.
    Json id;
    Json seriesIndex;
    Json totalScore;
    Json decimalTotalScore;
    Json isComplete;
    Json startTime;
    Json endTime;
};

// The series of a session as getSessionsByMatchType and the strict reads build them.
Series storedSeries(const StoredSeriesRow& row, const QString& sessionId, bool withTimes)
{
    // Fills everything but the shots, which storedSeriesOf adds afterwards. An unsuitable index or
    // score raises an error instead of being replaced by a default.
    Series series { .id = textOf(row.id), .sessionId = sessionId };
    series.index = storedIntegerValue(row.seriesIndex, "seriesIndex");
    series.totalScore = storedIntegerValue(row.totalScore, "totalScore");
    series.decimalTotalScore = storedSessionRealValue(row.decimalTotalScore, "decimalTotalScore");
    series.isComplete = isIntegerOne(row.isComplete);
    // Without withTimes both times stay empty even when the row has them. getSessionsByMatchType
    // reads this way, the strict reads ask for the times.
    if (withTimes) {
        series.startTime = optionalTimeValue(row.startTime);
        series.endTime = optionalTimeValue(row.endTime);
    }
    return series;
}

// The series rows of many sessions from one query, grouped by session id in query order.
struct BulkSeriesRows {
    std::unordered_map<std::string, std::vector<StoredSeriesRow>> bySession;
    // Set when the query itself failed; the groups are then empty, so a failed read must be told
    // from a session without series by this field.
    std::optional<QString> error;
};

// The shots of many series from one query, decoded as they come and grouped by series id.
struct BulkShotGroup {
    QList<Shot> shots;
    // Lines the tolerant reader prints for rows it leaves out, printed with their series.
    QStringList failures;
    // The first row a lenient or strict reader could not decode.
    std::optional<QString> firstError;
    // The shotIndex and rowid of the last shot taken, while the unordered read checks their order.
    qint64 lastIndex = 0;
    qint64 lastRowid = 0;
};

// The error here concerns the whole query, whereas firstError in a group concerns one series.
struct BulkShots {
    std::unordered_map<std::string, BulkShotGroup> bySeries;
    std::optional<QString> error;

    // Null means that no shot row was read for the series. The pointer leads into this object, so
    // it is valid no longer than the object is.
    const BulkShotGroup* of(const std::string& seriesId) const
    {
        const auto found = bySeries.find(seriesId);
        return found == bySeries.end() ? nullptr : &found->second;
    }
};

// Which sessions a bulk read covers: an SQL list of session ids ("?" or a sub-select) and its arguments.
struct SessionSet {
    // This text goes straight between the brackets of IN (...). Values belong in args, in the
    // order of the question marks.
    QString ids;
    QList<Json> args;
};

// SQLite numbers parameters from 1, so the first argument goes to the first question mark.
void bindSessionSet(Database::Statement& statement, const SessionSet& set)
{
    int index = 1;
    for (const Json& arg : set.args) {
        statement.bind(index++, arg);
    }
}

// Turns the current row into an object by column name. It serves the log line about an unreadable
// match shot, so the cost arises for bad rows and not for good ones.
Json readRowMap(const Database::Statement& statement)
{
    Json row = Json::object();
    for (int i = 0; i < statement.columnCount(); ++i) {
        row[statement.columnName(i)] = statement.columnJson(i);
    }
    return row;
}

// A failure is returned in the result and not raised, because the callers differ:
// readStoredSeriesData raises it, tolerantSeriesOf logs it and goes on without series.
BulkSeriesRows readBulkSeriesRows(Database& db, const SessionSet& set)
{
    BulkSeriesRows result;
    try {
        // Ordering by session id first brings the rows of a session together, so the group is
        // looked up once per session. The rowid settles the order of series that share an index.
        Database::Statement statement
            = db.prepare(QStringLiteral("SELECT r.* FROM series r WHERE r.sessionId IN (") + set.ids
                + QStringLiteral(") ORDER BY r.sessionId, r.seriesIndex ASC, r.rowid"));
        bindSessionSet(statement, set);
        int id = -1, sessionId = -1, index = -1, total = -1, decimal = -1, complete = -1, start = -1,
            end = -1;
        bool looked = false;
        std::string current;
        // Pointers to the values of an unordered_map stay valid when it grows, so the group can be
        // kept while other sessions are added.
        std::vector<StoredSeriesRow>* group = nullptr;
        while (statement.step()) {
            // The positions come from the table's own column order because of r.*, so they are
            // looked up by name, once, on the first row and reused for the following ones.
            if (!looked) {
                id = statement.columnIndex("id");
                sessionId = statement.columnIndex("sessionId");
                index = statement.columnIndex("seriesIndex");
                total = statement.columnIndex("totalScore");
                decimal = statement.columnIndex("decimalTotalScore");
                complete = statement.columnIndex("isComplete");
                start = statement.columnIndex("startTime");
                end = statement.columnIndex("endTime");
                looked = true;
            }
            const std::string_view key = statement.columnView(sessionId);
            if (!group || key != current) {
                // The view belongs to the statement's current row. The key is copied so that it
                // can still be compared after the next step.
                current.assign(key);
                group = &result.bySession[current];
            }
            group->push_back(StoredSeriesRow { statement.columnJson(id), statement.columnJson(index),
                statement.columnJson(total), statement.columnJson(decimal), statement.columnJson(complete),
                statement.columnJson(start), statement.columnJson(end) });
        }
    } catch (const std::exception& e) {
        // Groups read before the failure are dropped, so a half-read session cannot pass for a
        // complete one.
        result.bySession.clear();
        result.error = errorText(e);
    }
    return result;
}

// Decides whether a row can skip the Json decoding. Coordinates and the decimal score may be
// integer or real, so x = 3 passes; score, index and time must be integers, so a score stored as
// 10.0 does not. isInnerTen and undo_reason are left out, as their types are tested where they are
// read.
bool isTypedShotRow(
    const Database::Statement& statement, int x, int y, int decimal, int score, int index, int time)
{
    const auto isNumber = [&statement](int column) {
        const int type = statement.columnType(column);
        return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    };
    return isNumber(x) && isNumber(y) && isNumber(decimal) && statement.columnType(score) == SQLITE_INTEGER
        && statement.columnType(index) == SQLITE_INTEGER && statement.columnType(time) == SQLITE_INTEGER;
}

// The shots of well-formed rows without the statement's ORDER BY: sorting every row of the set by its
// series was most of the read. The series are looked up by id as their rows come; within a series
// the series index gives its rows by rowid, and a shot store writes them in shot order, so they are
// taken as they come and SQLite's order (shotIndex, then rowid) is only checked. Nothing when a row
// is not a plain typed shot, a series' rows are out of that order, or the read fails: the ordered
// read then runs, with its own handling of every such row.
std::optional<BulkShots> readWellFormedShots(
    Database& db, const QString& table, const SessionSet& set, ShotType type)
{
    BulkShots result;
    try {
        // SQLite's hidden rowid is normally not part of s.*, so it is selected under an alias of
        // its own that can be looked up by name.
        Database::Statement statement = db.prepare(QStringLiteral("SELECT s.*, s.rowid AS \"tarvex rowid\" FROM ")
            + Database::quoteIdentifier(table)
            + QStringLiteral(" s JOIN series r ON s.seriesId = r.id WHERE r.sessionId IN (") + set.ids
            + QStringLiteral(")"));
        bindSessionSet(statement, set);
        int seriesId = -1, x = -1, y = -1, decimal = -1, score = -1, index = -1, inner = -1, time = -1,
            undo = -1, rowid = -1;
        bool looked = false;
        std::string current;
        BulkShotGroup* group = nullptr;
        while (statement.step()) {
            if (!looked) {
                seriesId = statement.columnIndex("seriesId");
                x = statement.columnIndex("x");
                y = statement.columnIndex("y");
                decimal = statement.columnIndex("decimalScore");
                score = statement.columnIndex("score");
                index = statement.columnIndex("shotIndex");
                inner = statement.columnIndex("isInnerTen");
                time = statement.columnIndex("timestamp");
                undo = statement.columnIndex("undo_reason");
                rowid = statement.columnIndex("tarvex rowid");
                looked = true;
            }
            // One unsuitable row gives up the whole attempt, along with the shots already taken.
            // The ordered read starts from an empty result, so no shot is taken twice.
            if (statement.columnType(seriesId) != SQLITE_TEXT
                || !isTypedShotRow(statement, x, y, decimal, score, index, time)) {
                return std::nullopt;
            }
            const std::string_view key = statement.columnView(seriesId);
            // Without an ORDER BY the rows may come back to a series after another one. The lookup
            // then finds the existing group, and the order check goes on from its last shot.
            if (!group || key != current) {
                current.assign(key);
                group = &result.bySeries[current];
            }
            const qint64 shotIndex = statement.columnInt64(index);
            const qint64 shotRowid = statement.columnInt64(rowid);
            // After a shot with index 4 and rowid 20, index 4 with rowid 21 is accepted, but index
            // 4 with rowid 19 or index 3 ends the attempt. The first shot of a series has nothing
            // to be compared with.
            if (!group->shots.isEmpty()
                && (shotIndex < group->lastIndex
                    || (shotIndex == group->lastIndex && shotRowid < group->lastRowid))) {
                return std::nullopt;
            }
            group->lastIndex = shotIndex;
            group->lastRowid = shotRowid;
            // Null in undo_reason or isInnerTen does not disqualify a row. For the inner ten,
            // anything but the integer 1 reads as false.
            const std::string_view reason
                = statement.columnType(undo) == SQLITE_TEXT ? statement.columnView(undo) : std::string_view();
            group->shots.append(decodeTypedShot(TypedShotFields { .x = statement.columnDouble(x),
                                                    .y = statement.columnDouble(y),
                                                    .decimalScore = statement.columnDouble(decimal),
                                                    .score = statement.columnInt64(score),
                                                    .shotIndex = shotIndex,
                                                    .timestamp = statement.columnInt64(time),
                                                    .isInnerTen = statement.columnType(inner) == SQLITE_INTEGER
                                                        && statement.columnInt64(inner) == 1,
                                                    .placeholder = reason == storage::kPlaceholderShotReason },
                type));
        }
    } catch (const std::exception&) {
        // The error is not reported here: the ordered read runs next, and if it fails too, its own
        // message is kept.
        return std::nullopt;
    }
    return result;
}

// Tries the fast read first and falls back to the ordered one. Both give the shots of a series by
// shotIndex and then rowid, so callers see no difference in order. The variant matters just in the
// fallback, since plain typed rows are decoded alike for all variants.
BulkShots readBulkShots(
    Database& db, const QString& table, const SessionSet& set, ShotType type, ShotRowVariant variant)
{
    if (std::optional<BulkShots> wellFormed = readWellFormedShots(db, table, set, type)) {
        return std::move(*wellFormed);
    }
    BulkShots result;
    const bool tolerant = variant == ShotRowVariant::tolerant;
    const ShotTimeLog timeLog
        = tolerant && type == ShotType::match ? ShotTimeLog::unreadable : ShotTimeLog::none;
    try {
        // Ordering by series id keeps the rows of a series together, and shotIndex with rowid
        // gives the same order that the fast read checks for.
        Database::Statement statement
            = db.prepare(QStringLiteral("SELECT s.* FROM ") + Database::quoteIdentifier(table)
                + QStringLiteral(" s JOIN series r ON s.seriesId = r.id WHERE r.sessionId IN (") + set.ids
                + QStringLiteral(") ORDER BY s.seriesId, s.shotIndex ASC, s.rowid"));
        bindSessionSet(statement, set);
        int seriesId = -1, x = -1, y = -1, decimal = -1, score = -1, index = -1, inner = -1, time = -1,
            undo = -1;
        bool looked = false;
        std::string current;
        BulkShotGroup* group = nullptr;
        while (statement.step()) {
            if (!looked) {
                seriesId = statement.columnIndex("seriesId");
                x = statement.columnIndex("x");
                y = statement.columnIndex("y");
                decimal = statement.columnIndex("decimalScore");
                score = statement.columnIndex("score");
                index = statement.columnIndex("shotIndex");
                inner = statement.columnIndex("isInnerTen");
                time = statement.columnIndex("timestamp");
                undo = statement.columnIndex("undo_reason");
                looked = true;
            }
            const std::string_view key = statement.columnView(seriesId);
            if (!group || key != current) {
                current.assign(key);
                group = &result.bySeries[current];
            }
            // storedSeriesOf raises the first error of a series, so its remaining rows need no
            // decoding. Rows of other series are still read.
            if (!tolerant && group->firstError) {
                continue;
            }
            // The fallback may have been caused by a single row, so well-typed rows still take the
            // short way and are not turned into Json.
            if (isTypedShotRow(statement, x, y, decimal, score, index, time)) {
                try {
                    const std::string_view reason = statement.columnType(undo) == SQLITE_TEXT
                        ? statement.columnView(undo)
                        : std::string_view();
                    group->shots.append(
                        decodeTypedShot(TypedShotFields { .x = statement.columnDouble(x),
                                            .y = statement.columnDouble(y),
                                            .decimalScore = statement.columnDouble(decimal),
                                            .score = statement.columnInt64(score),
                                            .shotIndex = statement.columnInt64(index),
                                            .timestamp = statement.columnInt64(time),
                                            .isInnerTen = statement.columnType(inner) == SQLITE_INTEGER
                                                && statement.columnInt64(inner) == 1,
                                            .placeholder = reason == storage::kPlaceholderShotReason },
                            type));
                    continue;
                } catch (const std::exception&) {
                    // Read again below, which reports it as any other unreadable row.
                }
            }
            // Rows with other types, and typed rows whose decoding failed, go through Json, where
            // decodeShotFields handles them by the chosen variant.
            const Json xValue = statement.columnJson(x);
            const Json yValue = statement.columnJson(y);
            const Json decimalValue = statement.columnJson(decimal);
            const Json scoreValue = statement.columnJson(score);
            const Json indexValue = statement.columnJson(index);
            const Json innerValue = statement.columnJson(inner);
            const Json timeValue = statement.columnJson(time);
            const Json undoValue = statement.columnJson(undo);
            try {
                group->shots.append(decodeShotFields(ShotFields { .x = xValue,
                                                         .y = yValue,
                                                         .decimalScore = decimalValue,
                                                         .score = scoreValue,
                                                         .shotIndex = indexValue,
                                                         .isInnerTen = innerValue,
                                                         .timestamp = timeValue,
                                                         .undoReason = undoValue },
                    type, variant, timeLog));
            } catch (const std::exception& e) {
                // A tolerant read leaves out just this row: of ten shots with an unreadable fifth,
                // nine remain in their order. The other variants keep the message, which later
                // makes the whole series fail.
                if (!tolerant) {
                    group->firstError = errorText(e);
                } else if (type == ShotType::match) {
                    group->failures.append(QStringLiteral("Error processing match shot: ") + errorText(e));
                    group->failures.append(
                        QStringLiteral("Problematic shot data: ") + jsonText(readRowMap(statement)));
                } else {
                    group->failures.append(QStringLiteral("Error processing sighting shot: ") + errorText(e));
                }
            }
        }
    } catch (const std::exception& e) {
        // As with the series rows, a query that breaks off leaves no partial groups behind, just
        // the error.
        result.bySeries.clear();
        result.error = errorText(e);
    }
    return result;
}

// Everything the tolerant series reader needs for a set of sessions, read with a fixed number of
// queries however many sessions and series there are.
struct TolerantSeriesData {
    QString ensureLine;
    BulkSeriesRows series;
    BulkShots shots;
    BulkShots sightingShots;
};

// A failure to create the sighting table is put into a log line and does not stop the read. The
// query for sighting shots then carries its own error, while series and match shots still arrive.
TolerantSeriesData readTolerantSeriesData(Database& db, const SessionSet& set)
{
    TolerantSeriesData data;
    try {
        SessionStore::ensureSightingShotsTable(db);
        data.ensureLine = QStringLiteral("Ensured sighting_shots table exists before retrieving series");
    } catch (const std::exception& e) {
        data.ensureLine = QStringLiteral("Error ensuring sighting_shots table exists: ") + errorText(e);
    }
    data.series = readBulkSeriesRows(db, set);
    // Shots are joined through their series, so without series rows both shot queries would find
    // nothing and are spared.
    if (!data.series.bySession.empty()) {
        data.shots = readBulkShots(db, kShots, set, ShotType::match, ShotRowVariant::tolerant);
        data.sightingShots
            = readBulkShots(db, kSightingShots, set, ShotType::sighting, ShotRowVariant::tolerant);
    }
    return data;
}

// Turns a failed shot query into an empty list, so the series survives without these shots. As the
// error belongs to the whole set, it is logged again for each series that asks.
QList<Shot> tolerantShotsOf(
    const BulkShots& shots, const std::string& seriesId, const QString& kind, const QString& id)
{
    if (shots.error) {
        debugPrint(QStringLiteral("Error retrieving ") + kind + QStringLiteral(" shots for series ") + id
            + QStringLiteral(": ") + *shots.error);
        return {};
    }
    const BulkShotGroup* group = shots.of(seriesId);
    if (!group) {
        return {};
    }
    for (const QString& line : group->failures) {
        debugPrint(line);
    }
    return group->shots;
}

// The tolerant series of one session from data read for many.
QList<Series> tolerantSeriesOf(const TolerantSeriesData& data, const QString& sessionId)
{
    // The lines of every session read are built only when they are printed: a history of thousands
    // of sessions made them for nothing.
    const bool logging = debugLogEnabled();
    if (logging) {
        debugPrint(QString());
        debugPrint(QStringLiteral("=== Retrieving series for session: ") + sessionId + QStringLiteral(" ==="));
        debugPrint(data.ensureLine);
    }

    QList<Series> result;
    if (data.series.error) {
        debugPrint(QStringLiteral("Error retrieving series data: ") + *data.series.error);
    } else {
        // Gives the reference below something to refer to when the session has no rows, so the
        // rows that were found need not be copied.
        static const std::vector<StoredSeriesRow> kNoSeriesRows;
        const auto found = data.series.bySession.find(sessionId.toStdString());
        const std::vector<StoredSeriesRow>& rows
            = found == data.series.bySession.end() ? kNoSeriesRows : found->second;
        if (logging) {
            debugPrint(QStringLiteral("Found %1 series rows").arg(rows.size()));
        }
        for (const StoredSeriesRow& row : rows) {
            const QString seriesId = textOf(row.id);
            // Shots are grouped by text ids, so a row whose id is not text gets none. Such a row
            // fails at requiredTextValue, and in the fallback too, because both need the id.
            const std::string key = row.id.is_string() ? row.id.get<std::string>() : std::string();
            try {
                // The shots are fetched before the row's values are checked, so the log lines
                // about unreadable shots appear even when the series itself fails afterwards.
                QList<Shot> shots = row.id.is_string()
                    ? tolerantShotsOf(data.shots, key, QStringLiteral("match"), seriesId)
                    : QList<Shot> {};
                QList<Shot> sightingShots = row.id.is_string()
                    ? tolerantShotsOf(data.sightingShots, key, QStringLiteral("sighting"), seriesId)
                    : QList<Shot> {};

                Series series { .id = requiredTextValue(row.id, "id"), .sessionId = sessionId };
                series.index = anyWholeValue(row.seriesIndex, "seriesIndex");
                series.totalScore = anyWholeValue(row.totalScore, "totalScore");
                series.decimalTotalScore = anyRealValue(row.decimalTotalScore, "decimalTotalScore");
                series.isComplete = isIntegerOne(row.isComplete);
                series.startTime = optionalTimeValue(row.startTime);
                series.endTime = optionalTimeValue(row.endTime);
                series.shots = std::move(shots);
                series.sightingShots = std::move(sightingShots);
                result.append(std::move(series));
            } catch (const std::exception& e) {
                debugPrint(QStringLiteral("Error processing series ") + seriesId + QStringLiteral(": ")
                    + errorText(e));
                // The second attempt needs just the id and the index. A total score that cannot be
                // read therefore gives an empty series in its right place, without scores, times
                // or shots; an unreadable index leaves the row out.
                try {
                    Series fallback { .id = requiredTextValue(row.id, "id"), .sessionId = sessionId };
                    fallback.index = anyWholeValue(row.seriesIndex, "seriesIndex");
                    result.append(std::move(fallback));
                    debugPrint(QStringLiteral("Added fallback empty series ") + seriesId
                        + QStringLiteral(" to result list after error"));
                } catch (const std::exception& fallbackError) {
                    debugPrint(QStringLiteral("Failed to add fallback series: ") + errorText(fallbackError));
                }
            }
        }
        // Reached when there were rows but none gave a series, not even a fallback. Three such
        // rows give three empty series numbered 0, 1 and 2. Their ids are made anew on each read,
        // so they do not lead back to the stored rows.
        if (result.isEmpty() && !rows.empty()) {
            debugPrint(QStringLiteral("WARNING: No valid series were processed. Creating default series."));
            for (std::size_t i = 0; i < rows.size(); ++i) {
                result.append(
                    Series { .id = newRandomId(), .sessionId = sessionId, .index = static_cast<int>(i) });
            }
        }
    }

    if (logging) {
        debugPrint(QStringLiteral("Returning %1 series for session ").arg(result.size()) + sessionId
            + QStringLiteral(" with shot counts:"));
        for (const Series& series : result) {
            debugPrint(QStringLiteral("Series %1: %2 match shots, %3 sighting shots")
                           .arg(series.index)
                           .arg(series.shots.size())
                           .arg(series.sightingShots.size()));
        }
        debugPrint(QStringLiteral("=== End retrieving series ==="));
        debugPrint(QString());
    }
    return result;
}

// The series that the lenient and strict readers build for many sessions at once.
struct StoredSeriesData {
    BulkSeriesRows series;
    BulkShots shots;
    BulkShots sightingShots;
    bool hasSightingTable = false;
};

// Raises when a query fails, which affects the whole set of sessions. An unreadable shot is
// different: it stays in its group until storedSeriesOf builds the session it belongs to.
StoredSeriesData readStoredSeriesData(Database& db, const SessionSet& set, ShotRowVariant variant)
{
    StoredSeriesData data;
    // This read leaves the schema as it is, unlike the tolerant one: a missing sighting table
    // means no sighting shots and is no error.
    data.hasSightingTable = db.tableExists(kSightingShots);
    data.series = readBulkSeriesRows(db, set);
    if (data.series.error) {
        throw RecordError(*data.series.error);
    }
    data.shots = readBulkShots(db, kShots, set, ShotType::match, variant);
    if (data.shots.error) {
        throw RecordError(*data.shots.error);
    }
    if (data.hasSightingTable) {
        data.sightingShots = readBulkShots(db, kSightingShots, set, ShotType::sighting, variant);
        if (data.sightingShots.error) {
            throw RecordError(*data.sightingShots.error);
        }
    }
    return data;
}

// Raises the first error a row of the session's series gave, in the order the rows are read.
QList<Series> storedSeriesOf(const StoredSeriesData& data, const QString& sessionId, bool withTimes)
{
    QList<Series> result;
    const auto found = data.series.bySession.find(sessionId.toStdString());
    // A session without series rows gives an empty list; a failed query was already raised by
    // readStoredSeriesData and does not get here.
    if (found == data.series.bySession.end()) {
        return result;
    }
    for (const StoredSeriesRow& row : found->second) {
        Series series = storedSeries(row, sessionId, withTimes);
        const std::string key = row.id.is_string() ? row.id.get<std::string>() : std::string();
        // Match shots come first, so when both kinds have an unreadable row, the error of the
        // match shot is the one raised.
        for (const BulkShots* shots : { &data.shots, &data.sightingShots }) {
            if (const BulkShotGroup* group = row.id.is_string() ? shots->of(key) : nullptr) {
                if (group->firstError) {
                    // Raising here and not during the bulk read confines the error to the session
                    // that owns the series; other sessions of the same set can still be built.
                    throw RecordError(*group->firstError);
                }
                (shots == &data.shots ? series.shots : series.sightingShots) = group->shots;
            }
        }
        result.append(std::move(series));
    }
    return result;
}

} // namespace

// The store is held by reference, so it must outlive the reader.
SessionReader::SessionReader(SessionStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

// Reads a set of one session: the question mark makes the condition IN (?), with the id as its
// argument. A bad row is logged, and the remaining series are returned.
QList<Series> SessionReader::readSeries(Database& db, const QString& sessionId)
{
    const TolerantSeriesData data
        = readTolerantSeriesData(db, SessionSet { QStringLiteral("?"), { sessionId } });
    return tolerantSeriesOf(data, sessionId);
}

// One unreadable row of the session makes the whole call raise, so the list is either complete or
// not returned at all.
QList<Series> SessionReader::readSeriesStrict(Database& db, const QString& sessionId)
{
    const StoredSeriesData data
        = readStoredSeriesData(db, SessionSet { QStringLiteral("?"), { sessionId } }, ShotRowVariant::strict);
    return storedSeriesOf(data, sessionId, true);
}

// The session needs its row, but not intact series: those come from the tolerant read, so the
// session is still returned when some or all of them are unreadable.
std::optional<Session> SessionReader::readSession(Database& db, const QString& sessionId)
{
    const QList<Json> rows = db.query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { sessionId });
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return Session::fromMap(rows.first(), readSeries(db, sessionId));
}

QList<Session> SessionReader::recoverSessionsWhere(
    Database& db, const QString& where, const QList<Json>& args, int limit)
{
    const QString order = QStringLiteral("startTime DESC");
    const QList<Json> rows = db.query(QStringLiteral("sessions"), where, args, order, limit);
    QList<Session> sessions;
    if (rows.isEmpty()) {
        return sessions;
    }
    // The sub-select ends with a question mark for the limit, so the limit has to follow the
    // arguments of the condition.
    QList<Json> setArgs = args;
    setArgs.append(limit);
    // The sub-select repeats the condition, order and limit of the query above, so the series read
    // belong to the same sessions. For the condition "a = ?" and a limit of 5 it ends in WHERE a =
    // ? ORDER BY startTime DESC LIMIT ?, with the value and 5 as arguments. An empty condition
    // drops the WHERE.
    const TolerantSeriesData data = readTolerantSeriesData(db,
        SessionSet { QStringLiteral("SELECT id FROM sessions")
                + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
                + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT ?"),
            setArgs });
    for (const Json& row : rows) {
        // A session that cannot be built is logged and left out, so the list may be shorter than
        // the number of rows found.
        try {
            sessions.append(Session::fromMap(row, tolerantSeriesOf(data, sessionIdText(row))));
        } catch (const std::exception& e) {
            debugPrint(QStringLiteral("Error recovering session: ") + errorText(e));
        }
    }
    return sessions;
}

// Answers the newest session first. One try covers the whole list, so an error while building any
// of the sessions gives an empty list, where recoverSessionsWhere would leave out that one
// session.
QCoro::Task<QList<Session>> SessionReader::getSessionsForPlayer(QString playerId)
{
    try {
        Database* db = co_await m_store.helper().database();
        QList<Session> sessions;
        const QList<Json> rows = db->query(QStringLiteral("sessions"), QStringLiteral("playerId = ?"),
            { playerId }, QStringLiteral("startTime DESC"));
        sessions.reserve(rows.size());
        if (rows.isEmpty()) {
            co_return sessions;
        }
        const TolerantSeriesData data = readTolerantSeriesData(
            *db, SessionSet { QStringLiteral("SELECT id FROM sessions WHERE playerId = ?"), { playerId } });
        for (const Json& row : rows) {
            sessions.append(Session::fromMap(row, tolerantSeriesOf(data, sessionIdText(row))));
        }
        co_return sessions;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting player sessions: ") + errorText(e));
        co_return QList<Session> {};
    }
}

// Picks the newest sessions but returns them oldest first. There is no catch, so a failed read
// reaches the caller as an exception and is not mistaken for a player without completed sessions.
QCoro::Task<QList<Session>> SessionReader::getRecentCompletedSessions(QString playerId, int limit)
{
    Database* db = co_await m_store.helper().database();
    // The sub-select takes the limit as its third parameter, while query() gets it as a separate
    // argument; the two must agree so that series are read for the rows found.
    const QList<Json> args { playerId, QString(kSessionComplete), limit };
    const QList<Json> rows
        = db->query(QStringLiteral("sessions"), QStringLiteral("playerId = ? AND status = ?"),
            { playerId, QString(kSessionComplete) }, QStringLiteral("startTime DESC"), limit);
    QList<Session> sessions;
    if (rows.isEmpty()) {
        co_return sessions;
    }
    const TolerantSeriesData data = readTolerantSeriesData(*db,
        SessionSet {
            QStringLiteral(
                "SELECT id FROM sessions WHERE playerId = ? AND status = ? ORDER BY startTime DESC LIMIT ?"),
            args });
    sessions.reserve(rows.size());
    // The rows come newest first, so walking them backwards gives time order: of five sessions
    // with a limit of 3, the result is the third, fourth and fifth.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        sessions.append(Session::fromMap(*row, tolerantSeriesOf(data, sessionIdText(*row))));
    }
    co_return sessions;
}

QCoro::Task<std::optional<Session>> SessionReader::getSessionById(QString sessionId)
{
    try {
        QPointer<SessionReader> self(this);
        co_await m_store.helper().ensureDatabaseReady();
        // The reader may be deleted during the wait, and the next line uses its store, so the
        // pointer is tested between the two.
        if (!self) {
            co_return std::nullopt;
        }
        Database* db = co_await m_store.helper().database();
        co_return readSession(*db, sessionId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting session by ID: ") + errorText(e));
        co_return std::nullopt;
    }
}

// Does the same read as getSessionById, but goes straight to the database without first waiting
// for ensureDatabaseReady.
QCoro::Task<std::optional<Session>> SessionReader::recoverSession(QString sessionId)
{
    try {
        Database* db = co_await m_store.helper().database();
        co_return readSession(*db, sessionId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error recovering session: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Session>> SessionReader::getSessionStrict(QString sessionId)
{
    try {
        Database* db = co_await m_store.helper().database();
        const QList<Json> rows
            = db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { sessionId });
        if (rows.isEmpty()) {
            co_return std::nullopt;
        }
        QList<Series> series;
        // An inner try of its own keeps the session when its series cannot be read: the caller
        // then gets the session with an empty series list and not an empty answer.
        try {
            series = readSeriesStrict(*db, sessionId);
        } catch (const std::exception& e) {
            debugPrint(QStringLiteral("Error getting series for session: ") + errorText(e));
        }
        co_return Session::fromMap(rows.first(), series);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting session: ") + errorText(e));
        co_return std::nullopt;
    }
}

// An empty list stands for a session without series as well as for a failed read; just the failure
// leaves a log line.
QCoro::Task<QList<Series>> SessionReader::getSeriesForSessionStrict(QString sessionId)
{
    try {
        Database* db = co_await m_store.helper().database();
        co_return readSeriesStrict(*db, sessionId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting series for session: ") + errorText(e));
        co_return QList<Series> {};
    }
}

// Looks once, and if nothing is found lets the helper recover orphan sessions and looks a second
// time. The second result is returned as it is, so an empty list does not start another recovery.
QCoro::Task<QList<Session>> SessionReader::scanSessionsForRecovery(QString playerId, MatchMode mode)
{
    QPointer<SessionReader> self(this);
    // The id is passed as a copy because the second search still needs it; that last call can move
    // it.
    QList<Session> sessions = co_await getSessionsByMatchType(playerId, mode);
    if (!sessions.isEmpty() || !self) {
        co_return sessions;
    }
    debugLog("DATABASE RECOVERY", QStringLiteral("No sessions found, attempting recovery..."));
    co_await m_store.helper().recoverOrphanSessions();
    // The recovery is a wait as well, so the reader is tested again before its method is called.
    if (!self) {
        co_return QList<Session> {};
    }
    co_return co_await getSessionsByMatchType(std::move(playerId), mode);
}

QCoro::Task<QList<Session>> SessionReader::getSessionsByMatchType(QString playerId, MatchMode mode)
{
    try {
        QPointer<SessionReader> self(this);
        co_await m_store.helper().ensureDatabaseReady();
        if (!self) {
            co_return QList<Session> {};
        }
        const QString matchType = toStoredName(mode);
        debugPrint(QStringLiteral("Getting all sessions for player ") + playerId
            + QStringLiteral(" with match type ") + matchType);
        Database* db = co_await m_store.helper().database();
        if (!self) {
            co_return QList<Session> {};
        }
        // The ready check alone does not settle that the table exists. Without it the queries
        // below would fail, so its absence is answered as no sessions.
        if (db->rawQuery(
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='sessions'"))
                .isEmpty()) {
            debugPrint(QStringLiteral("Sessions table does not exist yet"));
            co_return QList<Session> {};
        }
        // The references lead to values in this coroutine's frame, which stays alive because the
        // transaction is awaited below. All reads run in the one transaction, so the session rows
        // and their series come from the same state of the database.
        auto load = [&playerId, &matchType](Database& tx) {
            QList<Session> sessions;
            const QList<Json> rows
                = tx.query(QStringLiteral("sessions"), QStringLiteral("playerId = ? AND matchType = ?"),
                    { playerId, matchType }, QStringLiteral("startTime DESC"));
            debugPrint(QStringLiteral("Found %1 sessions").arg(rows.size()));
            if (rows.isEmpty()) {
                return sessions;
            }
            // A failed bulk read is kept as text and raised again for each session in the loop.
            // The sessions are then logged one by one and left out, and the transaction still ends
            // normally with an empty list.
            std::optional<StoredSeriesData> data;
            QString readError;
            try {
                data = readStoredSeriesData(tx,
                    SessionSet {
                        QStringLiteral("SELECT id FROM sessions WHERE playerId = ? AND matchType = ?"),
                        { playerId, matchType } },
                    ShotRowVariant::lenient);
            } catch (const std::exception& e) {
                readError = errorText(e);
            }
            for (const Json& row : rows) {
                try {
                    if (!data) {
                        throw RecordError(readError);
                    }
                    const QString sessionId = sessionIdText(row);
                    // The false leaves the start and end times of the series empty. An unreadable
                    // shot or series value costs this session alone, since the catch is inside the
                    // loop.
                    sessions.append(Session::fromMap(row, storedSeriesOf(*data, sessionId, false)));
                } catch (const std::exception& e) {
                    debugPrint(QStringLiteral("Error loading session: ") + errorText(e));
                }
            }
            return sessions;
        };
        co_return co_await m_store.runTransaction(
            QStringLiteral("load_sessions_") + playerId, std::move(load));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting sessions: ") + errorText(e));
        co_return QList<Session> {};
    }
}

// The tolerant counterpart of getSeriesForSessionStrict: bad rows are left out or replaced by
// empty series, where the strict read would give up the whole list.
QCoro::Task<QList<Series>> SessionReader::getSeriesForSession(QString sessionId)
{
    try {
        Database* db = co_await m_store.helper().database();
        co_return readSeries(*db, sessionId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error retrieving series data: ") + errorText(e));
        co_return QList<Series> {};
    }
}

// Lets a failure reach the caller, whereas readTolerantSeriesData turns the same failure into a
// log line.
QCoro::Task<> SessionReader::ensureSightingShotsTable()
{
    Database* db = co_await m_store.helper().database();
    SessionStore::ensureSightingShotsTable(*db);
}

} // namespace tarvex::training

#include "moc_session_reader.cpp"
