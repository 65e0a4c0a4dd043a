/*
 * Turns a session into the plain row values stored for its series and shots, and runs the SQL that
 * writes or deletes them. SessionRows::of builds the rows: it drops shots that cannot be stored,
 * settles each series id and reuses timestamps from an earlier save. The static write functions
 * work on the caller's Database and open no transaction, so grouping them is up to the caller. The
 * row comparisons tell whether two saves would store the same values.
 */
#include "training/session_rows.h"
#include "training/decimal_score.h"

#include "platform/debug_log.h"
#include "training/decimal_score.h"
#include "training/event_rules.h"
#include "training/record_values.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace tarvex::training
{

namespace
{

// Writing the last test as decimalScore >= 0 would turn NaN away, because such a comparison with
// NaN yields false.
bool isStorableShot(const training::Shot& shot)
{
    // A decimal score that is not a number is let through: only negative values mark a broken shot.
    return !std::isnan(shot.x) && !std::isnan(shot.y) && shot.score >= 0 && !(shot.decimalScore < 0);
}

// A series with its own id keeps it. Otherwise the id is built from the session id and the index,
// padded to at least two digits: session s1 gives s1_03 for index 3 and s1_12 for index 12. The
// same input gives the same id, which lets a later save find the series again.
QString storedSeriesId(const training::Session& session, const training::Series& series)
{
    if (!series.id.isEmpty()) {
        return series.id;
    }
    return session.id + QLatin1Char('_') + QStringLiteral("%1").arg(series.index, 2, 10, QLatin1Char('0'));
}

// A local time's milliseconds cost a zone lookup each time, and the solo screen saves every shot of
// the session again after each new one: a shot whose time is the one of the earlier row at its
// place takes that row's milliseconds.
std::int64_t epochMsOf(const QDateTime& time, const std::vector<SessionRows::Shot>* earlier, std::size_t at)
{
    if (earlier && at < earlier->size()) {
        const SessionRows::Shot& row = (*earlier)[at];
        // An invalid time is not reused. A shot that moved to another place normally fails this
        // test and just costs a conversion.
        if (row.time.isValid() && row.time == time) {
            return row.timestamp;
        }
    }
    return time.toMSecsSinceEpoch();
}

std::vector<SessionRows::Shot> shotRowsOf(
    const QList<training::Shot>& shots, const char* skipLine, const std::vector<SessionRows::Shot>* earlier)
{
    std::vector<SessionRows::Shot> rows;
    rows.reserve(static_cast<std::size_t>(shots.size()));
    for (qsizetype j = 0; j < shots.size(); ++j) {
        const training::Shot& shot = shots[j];
        if (!isStorableShot(shot)) {
            debugPrint(QString::fromUtf8(skipLine) + QString::number(j) + QStringLiteral(": ")
                + jsonText(shot.toMap()));
            continue;
        }
        // rows.size() is the place this row will get. Skipped shots are missing from the earlier
        // rows too, so it, and not j, lines the two up: if shot 1 of 0, 1 and 2 is skipped, shot 2
        // is compared with earlier row 1.
        rows.push_back(SessionRows::Shot { .x = shot.x,
            .y = shot.y,
            .score = shot.score,
            .decimalScore = shot.decimalScore,
            .isInnerTen = shot.isInnerTen ? 1 : 0,
            .timestamp = epochMsOf(shot.timestamp, earlier, rows.size()),
            .shotIndex = shot.index,
            .wasUndone = shot.wasUndone ? 1 : 0,
            .undoTimestamp = epochMsJson(shot.undoTimestamp),
            .undoReason = shot.undoReason ? Json(*shot.undoReason) : Json(nullptr),
            .originalScore = shot.originalScore ? Json(*shot.originalScore) : Json(nullptr),
            .time = shot.timestamp });
    }
    return rows;
}

// Finds the rows the same series had in the earlier save, or null if there are none. The same id
// at the same place is tried first; byId is filled only on the first miss and belongs to the
// caller, so one run of SessionRows::of builds it once. The pointers hold only while earlier stays
// unchanged.
const SessionRows::Series* earlierSeries(const SessionRows* earlier, std::size_t at, const QString& id,
    QHash<QString, const SessionRows::Series*>& byId)
{
    if (!earlier) {
        return nullptr;
    }
    if (at < earlier->series.size() && earlier->series[at].id == id) {
        return &earlier->series[at];
    }
    if (byId.isEmpty()) {
        for (const SessionRows::Series& series : earlier->series) {
            byId.insert(series.id, &series);
        }
    }
    return byId.value(id);
}

constexpr char kInsertSeries[] = "INSERT OR REPLACE INTO \"series\" (\"id\", \"sessionId\", \"seriesIndex\", "
                                 "\"totalScore\", \"decimalTotalScore\", \"isComplete\", \"isSighting\", "
                                 "\"undo_count\", \"last_undo_time\", \"position\") "
                                 "VALUES (?, ?, ?, ?, ?, ?, 0, ?, NULL, NULL)";
constexpr char kUpdateSeries[] = "UPDATE \"series\" SET \"seriesIndex\" = ?, \"totalScore\" = ?, "
                                 "\"decimalTotalScore\" = ?, \"isComplete\" = ?, \"isSighting\" = 0, "
                                 "\"undo_count\" = ?, \"last_undo_time\" = NULL, \"position\" = NULL "
                                 "WHERE \"id\" = ?";

} // namespace

// The doubles are compared exactly. A row with NaN as its decimalScore differs even from itself,
// so its series is seen as changed.
bool SessionRows::Shot::operator==(const Shot& other) const
{
    return x == other.x && y == other.y && score == other.score && decimalScore == other.decimalScore
        && isInnerTen == other.isInnerTen && timestamp == other.timestamp && shotIndex == other.shotIndex
        && wasUndone == other.wasUndone && undoTimestamp == other.undoTimestamp
        && undoReason == other.undoReason && originalScore == other.originalScore;
}

// idUtf8 is left out because it is derived from id.
bool SessionRows::Series::sameRow(const Series& other) const
{
    return id == other.id && seriesIndex == other.seriesIndex && totalScore == other.totalScore
        && decimalTotalScore == other.decimalTotalScore && isComplete == other.isComplete
        && undoCount == other.undoCount;
}

SessionRows SessionRows::of(const training::Session& session, const SessionRows* earlier)
{
    SessionRows rows;
    rows.series.reserve(static_cast<std::size_t>(session.series.size()));
    const int completeAt = shotsPerSeriesForMode(session.matchType);
    QSet<QString> ids;
    QHash<QString, const Series*> earlierById;
    for (const training::Series& series : session.series) {
        Series row;
        row.id = storedSeriesId(session, series);
        const Series* before = earlierSeries(earlier, rows.series.size(), row.id, earlierById);
        row.idUtf8 = row.id.toStdString();
        row.seriesIndex = series.index;
        row.totalScore = series.totalScore;
        row.decimalTotalScore = decimalTotalInTenths(series.decimalTotalScore);
        // This counts the shots the session holds, not the rows kept: if ten are needed and one of
        // ten is skipped, nine rows are stored and the series still counts as complete.
        row.isComplete = series.shots.size() >= completeAt ? 1 : 0;
        row.undoCount = series.undoCount;
        row.shots = shotRowsOf(
            series.shots, "⚠️  Skipping invalid shot at index ", before ? &before->shots : nullptr);
        row.sightingShots = shotRowsOf(series.sightingShots,
            "⚠️  Skipping invalid sighting shot at index ", before ? &before->sightingShots : nullptr);
        if (ids.contains(row.id)) {
            rows.repeatsIds = true;
        }
        ids.insert(row.id);
        rows.series.push_back(std::move(row));
    }
    return rows;
}

void SessionRows::insertSeries(storage::Database& db, const std::string& sessionId, const Series& series)
{
    storage::Database::Statement insert = db.prepare(std::string_view(kInsertSeries));
    insert.bind(1, std::string_view(series.idUtf8));
    insert.bind(2, std::string_view(sessionId));
    insert.bind(3, series.seriesIndex);
    insert.bind(4, series.totalScore);
    insert.bind(5, decimalTotalInTenths(series.decimalTotalScore));
    insert.bind(6, series.isComplete);
    insert.bind(7, series.undoCount);
    // The series row goes in before its shots, since they refer to it by id.
    insert.exec();
    insertShots(db, "shots", series.idUtf8, series.shots);
    insertShots(db, "sighting_shots", series.idUtf8, series.sightingShots);
}

void SessionRows::updateSeries(storage::Database& db, const Series& series)
{
    storage::Database::Statement update = db.prepare(std::string_view(kUpdateSeries));
    update.bind(1, series.seriesIndex);
    update.bind(2, series.totalScore);
    update.bind(3, decimalTotalInTenths(series.decimalTotalScore));
    update.bind(4, series.isComplete);
    update.bind(5, series.undoCount);
    // The id comes last here, for the WHERE clause, while insertSeries binds it first.
    update.bind(6, std::string_view(series.idUtf8));
    update.exec();
}

// Writes the shots from index from onwards: with 7 shots and from 5, shots 5 and 6 are inserted.
// The statement does not replace rows, so from has to be the number already stored.
void SessionRows::insertShots(storage::Database& db, const char* table, const std::string& seriesId,
    const std::vector<Shot>& shots, std::size_t from)
{
    if (from >= shots.size()) {
        return;
    }
    // A table name cannot be bound like a value, so it is joined into the SQL text and has to be
    // one of the two fixed names.
    const std::string sql = std::string("INSERT INTO \"") + table
        + "\" (\"seriesId\", \"x\", \"y\", \"score\", \"decimalScore\", \"isInnerTen\", \"timestamp\", "
          "\"shotIndex\", \"was_undone\", \"undo_timestamp\", \"undo_reason\", \"original_score\") "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    for (std::size_t i = from; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        storage::Database::Statement insert = db.prepare(std::string_view(sql));
        insert.bind(1, std::string_view(seriesId));
        insert.bind(2, shot.x);
        insert.bind(3, shot.y);
        insert.bind(4, shot.score);
        insert.bind(5, shot.decimalScore);
        insert.bind(6, shot.isInnerTen);
        insert.bind(7, shot.timestamp);
        insert.bind(8, shot.shotIndex);
        insert.bind(9, shot.wasUndone);
        insert.bind(10, shot.undoTimestamp);
        insert.bind(11, shot.undoReason);
        insert.bind(12, shot.originalScore);
        insert.exec();
    }
}

void SessionRows::deleteSeries(storage::Database& db, const std::string& seriesId)
{
    // Shots of both kinds go before the series row, so none is left pointing at a missing series,
    // whether or not a cascade applies.
    for (const char* sql : { "DELETE FROM \"shots\" WHERE \"seriesId\" = ?",
             "DELETE FROM \"sighting_shots\" WHERE \"seriesId\" = ?",
             "DELETE FROM \"series\" WHERE \"id\" = ?" }) {
        storage::Database::Statement remove = db.prepare(std::string_view(sql));
        remove.bind(1, std::string_view(seriesId));
        remove.exec();
    }
}

} // namespace tarvex::training
