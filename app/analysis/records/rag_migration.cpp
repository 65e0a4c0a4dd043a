/*
 * Rebuilds a player's rows for one event by replaying the stored completed sessions, oldest first,
 * through applySessionToRag. Sessions are grouped by mode: each mode's record comes from that
 * mode's newest sessions, and the COMMON record from the newest of the whole list. Every record is
 * finished in memory before the first upsert, so nothing is written while sessions are still being
 * read. Once the writes are done, the service's cached records are dropped and its next load reads
 * the rebuilt rows. Errors derived from std::exception end in a log line here and do not reach the
 * caller.
 */
#include "analysis/records/rag_migration.h"

#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "analysis/records/rag_session_source.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QHash>
#include <QStringList>

#include <typeinfo>

namespace tarvex::analysis
{

namespace
{

void migrationLine(const QString& text)
{
    debugPrint(QStringLiteral("[RagMigration] ") + text);
}

// A missing key and a value of another type, such as null or text, both give the fallback, so the
// typed read runs on numbers only.
double rowNumber(const Json& row, const char* key, double fallback = 0.0)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : fallback;
}

} // namespace

RagMigration::RagMigration(RagRepository& repository, RagSessionSource& sessions, RagService& service)
    : m_repository(repository)
    , m_sessions(sessions)
    , m_service(service)
{
}

// The prefix is tested before the dot, so "MatchMode.final" gives "final" and "MatchMode.a.b"
// gives "a.b", while "Other.final" gives none and a bare "final" is returned as it is.
std::optional<QString> RagMigration::modeOfStoredMatchType(const QString& matchType)
{
    static const QString prefix = QStringLiteral("MatchMode.");
    if (matchType.startsWith(prefix)) {
        return matchType.mid(prefix.size());
    }
    if (matchType.isEmpty() || matchType.contains(QLatin1Char('.'))) {
        return std::nullopt;
    }
    return matchType;
}

// One row of whatever mode is enough to count as migrated; missing modes alone do not start a
// rebuild.
QCoro::Task<bool> RagMigration::needsMigration(QString playerId, QString eventType)
{
    try {
        const QList<Json> rows = co_await m_repository.queryRagRows(playerId, eventType);
        co_return rows.isEmpty();
    } catch (const std::exception& e) {
        migrationLine(QStringLiteral("needsMigration error: ") + errorText(e));
        // A failed read counts as "no migration", so a rebuild never starts over rows that could
        // not be seen.
        co_return false;
    }
}

// Gathers one session's figures from its row, its series and the shot counts. An empty result, for
// a row without id or after an exception, makes migratePlayer leave that session out and carry on
// with the others.
QCoro::Task<std::optional<RagSessionSummary>> RagMigration::summaryOfSession(Json row)
{
    try {
        const QString id = jsonString(row, "id");
        if (id.isEmpty()) {
            co_return std::nullopt;
        }
        const double totalScore = rowNumber(row, "totalScore");
        // decimalTotalScore wins when it holds a number, even 0; when it is missing or null,
        // totalDecimalScore is read, and 0 stands in when that fails too.
        const auto decimal = row.find("decimalTotalScore");
        const double decimalScore = decimal != row.end() && decimal->is_number()
            ? decimal->get<double>()
            : rowNumber(row, "totalDecimalScore");
        const QDateTime start = QDateTime::fromString(jsonString(row, "startTime"), Qt::ISODateWithMs);
        // An unreadable start time is replaced by the time of the rebuild, so the summary still
        // gets a valid date.
        const QDateTime when = start.isValid() ? start : QDateTime::currentDateTime();
        // The cast comes before the division to keep the fraction: a stored 90 gives 1.5, not 1.
        const double durationMin = static_cast<double>(jsonInt(row, "duration", 0)) / 60.0;

        const QList<Json> series = co_await m_sessions.loadSeries(id);
        QList<double> seriesScores;
        QStringList seriesIds;
        for (const Json& s : series) {
            seriesScores.append(seriesRowDecimalTotal(s));
            seriesIds.append(seriesRowId(s));
        }
        int totalShots = 0;
        int innerTens = 0;
        if (!seriesIds.isEmpty()) {
            totalShots = co_await m_sessions.countValidShots(seriesIds);
            innerTens = co_await m_sessions.countInnerTens(seriesIds);
        }
        co_return buildRagSessionSummary(
            innerTens, {}, seriesScores, id, totalShots, decimalScore, durationMin, totalScore, std::nullopt, when);
    } catch (const std::exception& e) {
        migrationLine(QStringLiteral("_buildSummaryFromSession error: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<> RagMigration::migratePlayer(QString playerId, QString eventType)
{
    try {
        migrationLine(QStringLiteral("Starting migration for player=%1 event=%2").arg(playerId, eventType));
        const QList<Json> sessions = co_await m_sessions.loadCompletedSessions(playerId, eventType);
        if (sessions.isEmpty()) {
            migrationLine(QStringLiteral("No completed sessions found for player=%1  -  skipping").arg(playerId));
            co_return;
        }
        migrationLine(QStringLiteral("Found %1 completed session(s)").arg(sessions.size()));

        // Parallel lists: groups[i] holds the rows of modes[i], so both must grow together. Modes
        // stand in the order first seen, and each group keeps the ascending start time of the
        // loaded sessions.
        QStringList modes;
        QList<QList<Json>> groups;
        for (const Json& row : sessions) {
            const std::optional<QString> mode = modeOfStoredMatchType(jsonString(row, "matchType"));
            // A row without a usable mode joins no group, yet it can still count for COMMON, which
            // is built from the full session list.
            if (!mode) {
                continue;
            }
            qsizetype at = modes.indexOf(*mode);
            if (at < 0) {
                modes.append(*mode);
                groups.append(QList<Json> {});
                at = modes.size() - 1;
            }
            groups[at].append(row);
        }
        migrationLine(QStringLiteral("Modes found: ") + modes.join(QStringLiteral(", ")));

        // Takes the tail of the list, which is the newest part only because the rows ascend by
        // start time. With a limit of n, n + 5 rows start at index 5, and a shorter list is kept
        // whole.
        const auto newest = [](const QList<Json>& rows) { return rows.mid(std::max<qsizetype>(0, rows.size() - kRecentLimit)); };
        // Each session is read once, also when it counts for its mode and for COMMON.
        QHash<QString, std::optional<RagSessionSummary>> summaries;
        // This lambda is a coroutine, and its captures live in the lambda object, not in the
        // coroutine frame. Each returned task must therefore finish while summaryOf and summaries
        // are in scope, which awaiting it on the spot ensures.
        const auto summaryOf = [this, &summaries](const Json& row) -> QCoro::Task<std::optional<RagSessionSummary>> {
            const QString id = jsonString(row, "id");
            if (!id.isEmpty() && summaries.contains(id)) {
                co_return summaries.value(id);
            }
            std::optional<RagSessionSummary> summary = co_await summaryOfSession(row);
            // An empty result is remembered as well, so a session that failed for its mode is not
            // read again for COMMON. Rows without an id have no key and are not stored.
            if (!id.isEmpty()) {
                summaries.insert(id, summary);
            }
            co_return summary;
        };
        QList<Json> rowsToStore;
        for (qsizetype g = 0; g < modes.size(); ++g) {
            const QList<Json> rows = newest(groups[g]);
            migrationLine(QStringLiteral("Mode=%1: processing %2 session(s)").arg(modes[g]).arg(rows.size()));
            PlayerPerformanceRag record = emptyRag(playerId, eventType, modes[g]);
            for (const Json& row : rows) {
                const std::optional<RagSessionSummary> summary = co_await summaryOf(row);
                if (!summary) {
                    continue;
                }
                // Each step builds on the record left by the previous session, so the rows must be
                // applied oldest first.
                record = applySessionToRag(record, *summary);
                migrationLine(QStringLiteral("  session=%1 score=%2")
                                  .arg(summary->sessionId, QString::number(summary->totalScore)));
            }
            rowsToStore.append(ragToMap(record));
            migrationLine(QStringLiteral("Computed RAG mode=%1 sessions=%2")
                              .arg(modes[g])
                              .arg(record.universalStats.sessionCount));
        }

        PlayerPerformanceRag common = emptyRag(playerId, eventType, QString::fromLatin1(kCommonMode));
        for (const Json& row : newest(sessions)) {
            const std::optional<RagSessionSummary> summary = co_await summaryOf(row);
            if (summary) {
                common = applySessionToRag(common, *summary);
            }
        }
        migrationLine(QStringLiteral("Computed COMMON RAG sessions=%1").arg(common.universalStats.sessionCount));
        rowsToStore.append(ragToMap(common));

        // Mode rows are written first and COMMON last, one upsert at a time.
        for (const Json& row : rowsToStore) {
            co_await m_repository.upsertRagRow(row);
        }
        migrationLine(QStringLiteral("Persisted %1 RAG row(s) for player=%2").arg(rowsToStore.size()).arg(playerId));
        m_service.invalidate();
        migrationLine(QStringLiteral("Migration complete for player=%1").arg(playerId));
    } catch (const std::exception& e) {
        // C++ keeps no stack trace; the error's own text follows the line break.
        migrationLine(QStringLiteral("migratePlayer error: ") + errorText(e) + QStringLiteral("\n")
            + QString::fromLatin1(typeid(e).name()));
    }
}

} // namespace tarvex::analysis
