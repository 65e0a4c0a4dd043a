#include "training/session_reader.h"

#include "platform/debug_log.h"
#include "training/record_error.h"
#include "training/record_values.h"
#include "training/session_store.h"
#include "training/shot_row_decoders.h"

#include <QPointer>
#include <QUuid>
#include "platform/error_text.h"

namespace tarvex::training
{

namespace
{

using storage::Database;


const QString kShots = QStringLiteral("shots");
const QString kSightingShots = QStringLiteral("sighting_shots");
const QString kBySeries = QStringLiteral("seriesId = ?");
const QString kByShotIndex = QStringLiteral("shotIndex ASC");

int anyWhole(const Json& row, const char* key)
{
    const auto whole = tryInteger(member(row, key));
    if (!whole) {
        throw RecordError(
            QStringLiteral("%1 is not a number: %2").arg(QLatin1String(key), textOf(member(row, key))));
    }
    return static_cast<int>(*whole);
}

double anyReal(const Json& row, const char* key)
{
    const auto real = tryReal(member(row, key));
    if (!real) {
        throw RecordError(
            QStringLiteral("%1 is not a number: %2").arg(QLatin1String(key), textOf(member(row, key))));
    }
    return *real;
}

int storedInteger(const Json& row, const char* key)
{
    const Json& value = member(row, key);
    if (!value.is_number_integer()) {
        throw RecordError(
            QStringLiteral("%1 is not a stored integer: %2").arg(QLatin1String(key), textOf(value)));
    }
    return static_cast<int>(value.get<qint64>());
}

double storedSessionReal(const Json& row, const char* key)
{
    const Json& value = member(row, key);
    if (!value.is_number()) {
        throw RecordError(
            QStringLiteral("%1 is not a stored real: %2").arg(QLatin1String(key), textOf(value)));
    }
    return value.get<double>();
}

std::optional<QDateTime> optionalTime(const Json& row, const char* key)
{
    const Json& value = member(row, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    return parseIsoDateTime(textOf(value));
}

QString sessionIdText(const Json& row)
{
    return textOf(member(row, "id"));
}


// The series of a session as getSessionsByMatchType and the strict reads build them.
Series storedSeries(const Json& row, const QString& sessionId, bool withTimes)
{
    Series series { .id = textOf(member(row, "id")), .sessionId = sessionId };
    series.index = storedInteger(row, "seriesIndex");
    series.totalScore = storedInteger(row, "totalScore");
    series.decimalTotalScore = storedSessionReal(row, "decimalTotalScore");
    series.isComplete = isIntegerOne(member(row, "isComplete"));
    if (withTimes) {
        series.startTime = optionalTime(row, "startTime");
        series.endTime = optionalTime(row, "endTime");
    }
    return series;
}

// Series with shots where every row must decode with the variant; the first failure raises.
QList<Series> readSeriesWith(Database& db, const QString& sessionId, ShotRowVariant variant, bool withTimes)
{
    const bool hasSightingTable = db.tableExists(kSightingShots);
    QList<Series> result;
    const QList<Json> rows = db.query(QStringLiteral("series"), QStringLiteral("sessionId = ?"),
        { sessionId }, QStringLiteral("seriesIndex ASC"));
    for (const Json& row : rows) {
        Series series = storedSeries(row, sessionId, withTimes);
        const Json id = member(row, "id");
        for (const Json& shot : db.query(kShots, kBySeries, { id }, kByShotIndex)) {
            series.shots.append(decodeShotRow(shot, ShotType::match, variant));
        }
        if (hasSightingTable) {
            for (const Json& shot : db.query(kSightingShots, kBySeries, { id }, kByShotIndex)) {
                series.sightingShots.append(decodeShotRow(shot, ShotType::sighting, variant));
            }
        }
        result.append(series);
    }
    return result;
}

QList<Json> shotRows(
    Database& db, const QString& table, const Json& seriesId, const QString& kind, const QString& id)
{
    try {
        return db.query(table, kBySeries, { seriesId }, kByShotIndex);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error retrieving ") + kind + QStringLiteral(" shots for series ") + id
            + QStringLiteral(": ") + errorText(e));
        return {};
    }
}

} // namespace

SessionReader::SessionReader(SessionStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

QList<Series> SessionReader::readSeries(Database& db, const QString& sessionId)
{
    debugPrint(QString());
    debugPrint(QStringLiteral("=== Retrieving series for session: ") + sessionId + QStringLiteral(" ==="));
    try {
        SessionStore::ensureSightingShotsTable(db);
        debugPrint(QStringLiteral("Ensured sighting_shots table exists before retrieving series"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error ensuring sighting_shots table exists: ") + errorText(e));
    }

    QList<Series> result;
    try {
        const QList<Json> rows = db.query(QStringLiteral("series"), QStringLiteral("sessionId = ?"),
            { sessionId }, QStringLiteral("seriesIndex ASC"));
        debugPrint(QStringLiteral("Found %1 series rows").arg(rows.size()));
        for (const Json& row : rows) {
            const QString seriesId = textOf(member(row, "id"));
            try {
                const QList<Json> matchRows
                    = shotRows(db, kShots, member(row, "id"), QStringLiteral("match"), seriesId);
                const QList<Json> sightingRows
                    = shotRows(db, kSightingShots, member(row, "id"), QStringLiteral("sighting"), seriesId);
                debugPrint(QStringLiteral("Series %1: %2 match shot rows, %3 sighting shot rows")
                               .arg(seriesId)
                               .arg(matchRows.size())
                               .arg(sightingRows.size()));
                if (!matchRows.isEmpty()) {
                    debugPrint(QStringLiteral("First match shot row: ") + jsonText(matchRows.first()));
                }
                if (!sightingRows.isEmpty()) {
                    debugPrint(QStringLiteral("First sighting shot row: ") + jsonText(sightingRows.first()));
                }

                QList<Shot> shots;
                for (const Json& shot : matchRows) {
                    try {
                        shots.append(decodeShotRow(shot, ShotType::match, ShotRowVariant::tolerant, true));
                    } catch (const std::exception& e) {
                        debugPrint(QStringLiteral("Error processing match shot: ") + errorText(e));
                        debugPrint(QStringLiteral("Problematic shot data: ") + jsonText(shot));
                    }
                }
                QList<Shot> sightingShots;
                for (const Json& shot : sightingRows) {
                    try {
                        sightingShots.append(
                            decodeShotRow(shot, ShotType::sighting, ShotRowVariant::tolerant));
                    } catch (const std::exception& e) {
                        debugPrint(QStringLiteral("Error processing sighting shot: ") + errorText(e));
                    }
                }

                Series series { .id = requiredText(row, "id"), .sessionId = sessionId };
                series.index = anyWhole(row, "seriesIndex");
                series.totalScore = anyWhole(row, "totalScore");
                series.decimalTotalScore = anyReal(row, "decimalTotalScore");
                series.isComplete = isIntegerOne(member(row, "isComplete"));
                series.startTime = optionalTime(row, "startTime");
                series.endTime = optionalTime(row, "endTime");
                series.shots = std::move(shots);
                series.sightingShots = std::move(sightingShots);
                result.append(std::move(series));
            } catch (const std::exception& e) {
                debugPrint(QStringLiteral("Error processing series ") + seriesId + QStringLiteral(": ")
                    + errorText(e));
                try {
                    Series fallback { .id = requiredText(row, "id"), .sessionId = sessionId };
                    fallback.index = anyWhole(row, "seriesIndex");
                    result.append(std::move(fallback));
                    debugPrint(QStringLiteral("Added fallback empty series ") + seriesId
                        + QStringLiteral(" to result list after error"));
                } catch (const std::exception& fallbackError) {
                    debugPrint(QStringLiteral("Failed to add fallback series: ") + errorText(fallbackError));
                }
            }
        }
        if (result.isEmpty() && !rows.isEmpty()) {
            debugPrint(QStringLiteral("WARNING: No valid series were processed. Creating default series."));
            for (qsizetype i = 0; i < rows.size(); ++i) {
                result.append(
                    Series { .id = newRandomId(), .sessionId = sessionId, .index = static_cast<int>(i) });
            }
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error retrieving series data: ") + errorText(e));
    }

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
    return result;
}

QList<Series> SessionReader::readSeriesStrict(Database& db, const QString& sessionId)
{
    return readSeriesWith(db, sessionId, ShotRowVariant::strict, true);
}

std::optional<Session> SessionReader::readSession(Database& db, const QString& sessionId)
{
    const QList<Json> rows = db.query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { sessionId });
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return Session::fromMap(rows.first(), readSeries(db, sessionId));
}

QCoro::Task<QList<Session>> SessionReader::getSessionsForPlayer(QString playerId)
{
    try {
        Database* db = co_await m_store.helper().database();
        QList<Session> sessions;
        const QList<Json> rows = db->query(QStringLiteral("sessions"), QStringLiteral("playerId = ?"),
            { playerId }, QStringLiteral("startTime DESC"));
        sessions.reserve(rows.size());
        for (const Json& row : rows) {
            sessions.append(Session::fromMap(row, readSeries(*db, sessionIdText(row))));
        }
        co_return sessions;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting player sessions: ") + errorText(e));
        co_return QList<Session> {};
    }
}

QCoro::Task<std::optional<Session>> SessionReader::getSessionById(QString sessionId)
{
    try {
        QPointer<SessionReader> self(this);
        co_await m_store.helper().ensureDatabaseReady();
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
        if (db->rawQuery(
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='sessions'"))
                .isEmpty()) {
            debugPrint(QStringLiteral("Sessions table does not exist yet"));
            co_return QList<Session> {};
        }
        auto load = [&playerId, &matchType](Database& tx) {
            QList<Session> sessions;
            const QList<Json> rows
                = tx.query(QStringLiteral("sessions"), QStringLiteral("playerId = ? AND matchType = ?"),
                    { playerId, matchType }, QStringLiteral("startTime DESC"));
            debugPrint(QStringLiteral("Found %1 sessions").arg(rows.size()));
            for (const Json& row : rows) {
                try {
                    const QString sessionId = sessionIdText(row);
                    sessions.append(
                        Session::fromMap(row, readSeriesWith(tx, sessionId, ShotRowVariant::lenient, false)));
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

QCoro::Task<> SessionReader::ensureSightingShotsTable()
{
    Database* db = co_await m_store.helper().database();
    SessionStore::ensureSightingShotsTable(*db);
}

} // namespace tarvex::training
