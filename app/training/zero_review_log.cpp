/*
 * Keeps held shots as rows of zero_review_log that start as PENDING and are decided once. A raw
 * shot's JSON and a text id are first reduced to optional values, so a bad reading ends as none,
 * not as a wrong number. An insert writes the row with a heldTs and a null decisionTs; a later
 * conditional update sets the decision and its time. The listings share one query and differ only
 * in their filter. Each database coroutine gets the database from the helper before it runs its
 * statement.
 */
#include "training/zero_review_log.h"

#include "storage/database.h"
#include "storage/database_helper.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace tarvex::training
{

namespace
{

const QString kZeroReviewTable = QStringLiteral("zero_review_log");
const QString kPendingDecision = QStringLiteral("PENDING");

// Only a JSON number counts: text such as "12" gives none, as do a missing key and an infinite
// value.
std::optional<double> finiteMember(const Json& raw, const char* key)
{
    const auto it = raw.find(key);
    if (it == raw.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = it->get<double>();
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<qint64> integerMember(const Json& raw, const char* key)
{
    const std::optional<double> value = finiteMember(raw, key);
    // Out of range for a 64-bit column it is not a reading.
    if (!value || std::abs(*value) > 9.0e15) {
        return std::nullopt;
    }
    return static_cast<qint64>(*value);
}

// An absent value leaves its key out of the row altogether, whereas valueOrNull writes an explicit
// null.
template <typename T> void putIfGiven(Json& row, const char* column, const std::optional<T>& value)
{
    if (value) {
        row[column] = *value;
    }
}

template <typename T> Json valueOrNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// The QPointer turns null when the helper is destroyed elsewhere, so it is tested at each use and
// not once in the constructor. The throw happens inside the calling coroutine and reaches whoever
// awaits it.
storage::DatabaseHelper& helperOf(const QPointer<storage::DatabaseHelper>& database)
{
    if (!database) {
        throw std::runtime_error("the database is not available");
    }
    return *database;
}

} // namespace

QString zeroReviewDecisionText(ZeroReviewAction action)
{
    return action == ZeroReviewAction::acceptZero ? QStringLiteral("ACCEPT_ZERO") : QStringLiteral("RESHOOT");
}

QString reviewCoordinateText(double millimetres)
{
    // Ten metres from the centre is past every face the targets measure.
    constexpr double kPlainLimitMm = 10000.0;
    // The limit itself is excluded: 9999.5 gives "9999.50", while 10000 gives "1e+04". Infinity
    // and NaN also take the second form.
    if (std::isfinite(millimetres) && std::abs(millimetres) < kPlainLimitMm) {
        return QString::number(millimetres, 'f', 2);
    }
    return QString::number(millimetres, 'g', 3);
}

SensorTimings parseSensorTimings(const std::optional<Json>& raw)
{
    SensorTimings timings;
    if (!raw || !raw->is_object()) {
        return timings;
    }
    timings.n = integerMember(*raw, "N");
    timings.e = integerMember(*raw, "E");
    timings.s = integerMember(*raw, "S");
    timings.w = integerMember(*raw, "W");
    timings.t = finiteMember(*raw, "T");
    timings.ts = integerMember(*raw, "ts");
    return timings;
}

std::optional<qint64> integerId(const std::optional<QString>& id)
{
    if (!id) {
        return std::nullopt;
    }
    bool ok = false;
    // A failed conversion returns 0, which would pass for a real id, so ok decides. " 42 " gives
    // 42; "42a" and blank text give none.
    const qint64 value = id->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

ZeroReviewLog::ZeroReviewLog(storage::DatabaseHelper* database, Clock nowMs, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_now(std::move(nowMs))
{
}

qint64 ZeroReviewLog::now() const
{
    return m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
}

// The entry is taken by value so that it lives in the coroutine's frame across the co_await.
// heldTs is read before the wait for the database, so a slow wait does not shift the time of the
// hold.
QCoro::Task<qint64> ZeroReviewLog::insertPendingReview(ZeroReviewEntry entry)
{
    Json row = Json::object();
    row["mode"] = entry.mode;
    row["lane"] = entry.lane;
    row["shotNumber"] = entry.shotNumber;
    row["isSighting"] = entry.isSighting ? 1 : 0;
    row["decision"] = kPendingDecision;
    row["x"] = valueOrNull(entry.x);
    row["y"] = valueOrNull(entry.y);
    row["sensorN"] = valueOrNull(entry.sensors.n);
    row["sensorE"] = valueOrNull(entry.sensors.e);
    row["sensorS"] = valueOrNull(entry.sensors.s);
    row["sensorW"] = valueOrNull(entry.sensors.w);
    row["tempC"] = valueOrNull(entry.sensors.t);
    row["shotTs"] = valueOrNull(entry.sensors.ts);
    row["heldTs"] = now();
    row["decisionTs"] = nullptr;
    row["sessionId"] = valueOrNull(entry.sessionId);
    row["playerName"] = valueOrNull(entry.playerName);
    putIfGiven(row, "playerId", entry.playerId);
    putIfGiven(row, "competitionId", entry.competitionId);
    putIfGiven(row, "relayNumber", entry.relayNumber);
    putIfGiven(row, "eventType", entry.eventType);
    putIfGiven(row, "paperMode", entry.paperMode);
    putIfGiven(row, "paperTimeMs", entry.paperTimeMs);
    putIfGiven(row, "stepTime", entry.stepTime);
    putIfGiven(row, "stepCount", entry.stepCount);
    storage::Database* db = co_await helperOf(m_database).database();
    co_return db->insert(kZeroReviewTable, row);
}

QCoro::Task<int> ZeroReviewLog::decidePendingReview(qint64 rowId, ZeroReviewAction action)
{
    const Json values { { "decision", zeroReviewDecisionText(action) }, { "decisionTs", now() } };
    storage::Database* db = co_await helperOf(m_database).database();
    // The test for PENDING and the write are one statement, so of two decisions on the same row
    // only the first changes it. The second gets 0 and leaves the stored decision and time alone.
    co_return db->update(
        kZeroReviewTable, values, QStringLiteral("id = ? AND decision = ?"), { rowId, kPendingDecision });
}

QCoro::Task<> ZeroReviewLog::recordReviewDecision(qint64 rowId, ZeroReviewAction action)
{
    const int changed = co_await decidePendingReview(rowId, action);
    if (changed == 0) {
        throw std::runtime_error(
            QStringLiteral("zero_review_log row %1 is not PENDING (already decided or missing)")
                .arg(rowId)
                .toStdString());
    }
}

// The filter text goes into the SQL as it stands, so callers pass fixed text with a ? and hand the
// value over in args. The id settles the order of rows held in the same millisecond.
QCoro::Task<QList<Json>> ZeroReviewLog::listWhere(QString where, QList<Json> args)
{
    storage::Database* db = co_await helperOf(m_database).database();
    co_return db->rawQuery(QStringLiteral("SELECT * FROM zero_review_log WHERE ") + where
            + QStringLiteral(" ORDER BY heldTs DESC, id DESC"),
        args);
}

// The filter and its argument are named locals: GCC 12 cannot build a braced list holding a
// string literal inside a coroutine's co_await expression.
QCoro::Task<QList<Json>> ZeroReviewLog::listPendingReviews()
{
    QString where = QStringLiteral("decision = ?");
    QList<Json> args { Json(kPendingDecision) };
    co_return co_await listWhere(std::move(where), std::move(args));
}

QCoro::Task<QList<Json>> ZeroReviewLog::listReviewsForSession(QString sessionId)
{
    QString where = QStringLiteral("sessionId = ?");
    QList<Json> args { Json(sessionId) };
    co_return co_await listWhere(std::move(where), std::move(args));
}

QCoro::Task<QList<Json>> ZeroReviewLog::listReviewsForCompetition(qint64 competitionId)
{
    QString where = QStringLiteral("competitionId = ?");
    QList<Json> args { Json(competitionId) };
    co_return co_await listWhere(std::move(where), std::move(args));
}

} // namespace tarvex::training

#include "moc_zero_review_log.cpp"
