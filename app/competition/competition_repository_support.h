#pragma once

#include "competition/competition_repository.h"
#include "competition/relays_locked_exception.h"
#include "platform/debug_log.h"
#include "platform/json.h"
#include "storage/database.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace tarvex::competition::detail
{

inline void repoFailure(const QString& prefix, const std::exception& error)
{
    debugPrint(prefix + QString::fromUtf8(error.what()));
}

inline void repoLine(const QString& text)
{
    debugPrint(QStringLiteral("[CompetitionRepo] ") + text);
}

// Runs work; any failure but a refused delete is logged with the prefix and answers neutral.
template <typename T, typename Work> T orNeutral(const QString& prefix, T neutral, Work&& work)
{
    try {
        return work();
    } catch (const RelaysLockedException&) {
        throw;
    } catch (const std::exception& e) {
        repoFailure(prefix, e);
        return neutral;
    }
}

template <typename Work> void orLogged(const QString& prefix, Work&& work)
{
    try {
        work();
    } catch (const RelaysLockedException&) {
        throw;
    } catch (const std::exception& e) {
        repoFailure(prefix, e);
    }
}

template <typename Record, typename From> QList<Record> recordsOf(const QList<Json>& rows, From from)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const Json& row : rows) {
        records.append(from(row));
    }
    return records;
}

inline qint64 intOf(const Json& value, qint64 fallback = 0)
{
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number()) {
        return static_cast<qint64>(value.get<double>());
    }
    return fallback;
}

inline QString textOf(const Json& value)
{
    return value.is_string() ? value.get<QString>() : QString();
}

template <typename Record, typename From>
std::optional<Record> firstRecordOf(const QList<Json>& rows, From from)
{
    return rows.isEmpty() ? std::nullopt : std::optional<Record>(from(rows.first()));
}

// The row of that id as a record, or nothing; a failure is logged with the prefix.
template <typename Record, typename From>
std::optional<Record> recordById(
    storage::Database& db, const QString& table, const QString& id, From from, const QString& failurePrefix)
{
    return orNeutral(failurePrefix, std::optional<Record>(), [&] {
        return firstRecordOf<Record>(db.query(table, QStringLiteral("id = ?"), { id }, {}, 1), from);
    });
}

// Shots, corrections and transfers of one assignment, children first: the last two have no cascade.
inline void deleteAssignmentChildren(storage::Database& db, qint64 assignmentId)
{
    db.remove(QStringLiteral("comp_shots"), QStringLiteral("assignmentId = ?"), { assignmentId });
    db.remove(QStringLiteral("shot_corrections"), QStringLiteral("assignmentId = ?"), { assignmentId });
    db.remove(QStringLiteral("lane_transfers"), QStringLiteral("assignmentId = ?"), { assignmentId });
}

// Every assignment of the relay with its shots, corrections and transfers.
inline void deleteRelayAssignments(storage::Database& db, const QString& relayId)
{
    const QList<Json> rows = db.query(QStringLiteral("player_assignments"), QStringLiteral("relayId = ?"),
        { relayId }, {}, -1, { QStringLiteral("id") });
    for (const Json& row : rows) {
        deleteAssignmentChildren(db, intOf(row.value("id", Json())));
    }
    db.remove(QStringLiteral("player_assignments"), QStringLiteral("relayId = ?"), { relayId });
}

// Every relay of the group with everything below it; the group row stays.
inline void deleteGroupRelays(storage::Database& db, const QString& relayGroupId)
{
    const QList<Json> relays = db.query(QStringLiteral("relays"), QStringLiteral("relayGroupId = ?"),
        { relayGroupId }, {}, -1, { QStringLiteral("id") });
    for (const Json& relay : relays) {
        deleteRelayAssignments(db, textOf(relay.value("id", Json())));
    }
    db.remove(QStringLiteral("relays"), QStringLiteral("relayGroupId = ?"), { relayGroupId });
}

// Relay numbers of the first column of each row.
inline QList<int> relayNumbersOf(const QList<Json>& rows)
{
    QList<int> numbers;
    for (const Json& row : rows) {
        numbers.append(static_cast<int>(intOf(row.begin().value())));
    }
    return numbers;
}

inline void refuseLocked(storage::Database& db, const QString& sql, const QList<Json>& args)
{
    const QList<Json> rows = db.rawQuery(sql, args);
    if (!rows.isEmpty()) {
        throw RelaysLockedException(relayNumbersOf(rows));
    }
}

// The row's event type, else the player's only registered event type, else null.
inline Json singleEventTypeFor(storage::Database& db, const Json& row)
{
    if (!row.value("eventType", Json()).is_null()) {
        return row["eventType"];
    }
    return db.queryValue(
        QStringLiteral(
            "SELECT MIN(ce.eventType) FROM comp_events ce JOIN comp_registrations cr ON cr.compEventId = "
            "ce.id WHERE cr.playerId = ? GROUP BY cr.playerId HAVING COUNT(DISTINCT ce.eventType) = 1"),
        { row["playerId"] });
}

// The effective event type and the inner tens counted afresh from the shots.
inline constexpr const char* kEffectiveEventType = "COALESCE(pa.eventType, rg.eventType)";
inline constexpr const char* kInnerTensOfAssignment
    = "(SELECT COUNT(*) FROM comp_shots cs WHERE cs.assignmentId = pa.id AND cs.isSighter = 0 "
      "AND (cs.isVoided IS NULL OR cs.isVoided = 0) AND cs.decimalScore >= 10.2)";

} // namespace tarvex::competition::detail

namespace tarvex::competition
{

template <typename T, typename Work>
QCoro::Task<T> CompetitionRepository::guarded(QString failurePrefix, T neutral, Work work)
{
    storage::Database* db = co_await databaseOrNull(failurePrefix);
    if (db == nullptr) {
        co_return neutral;
    }
    co_return detail::orNeutral(failurePrefix, std::move(neutral), [&] { return work(*db); });
}

template <typename Work> QCoro::Task<> CompetitionRepository::guardedDo(QString failurePrefix, Work work)
{
    storage::Database* db = co_await databaseOrNull(failurePrefix);
    if (db != nullptr) {
        detail::orLogged(failurePrefix, [&] { work(*db); });
    }
}

} // namespace tarvex::competition
