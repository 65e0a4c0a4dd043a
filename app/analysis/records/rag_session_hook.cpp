/*
 * Brings the performance records up to date after a session, along one of two paths. When the
 * player and event have no rows, the whole history is replayed by RagMigration; otherwise this
 * session alone is summarised and passed to RagService.
 */
#include "analysis/records/rag_session_hook.h"

#include "analysis/records/rag_migration.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "analysis/records/rag_session_source.h"
#include "players/player_repository.h"
#include "training/event_type.h"

#include <QStringList>

namespace tarvex::analysis
{

QCoro::Task<> onSessionCompletedRag(RagHookParts parts, QString playerId, QString sessionId)
{
    const std::optional<players::Player> player = co_await parts.players->getPlayerWithEvents(playerId);
    if (!player) {
        co_return;
    }
    const std::optional<Json> session = co_await parts.sessions->loadSession(sessionId);
    if (!session) {
        co_return;
    }
    const std::optional<training::EventType> ownEvent = sessionOwnEvent(*session);
    const QString event = training::valueName(ownEvent.value_or(players::primaryEventType(*player)));
    const QString storedMode = jsonString(*session, "matchType");
    // A text that yields no mode, such as an empty one or "Other.final", is used unchanged as the
    // mode name here, whereas the rebuild leaves such rows out of its mode groups.
    const QString mode = RagMigration::modeOfStoredMatchType(storedMode).value_or(storedMode);

    RagMigration migration(*parts.repository, *parts.sessions, *parts.service);
    if (co_await migration.needsMigration(playerId, event)) {
        co_await migration.migratePlayer(playerId, event);
        // The rebuild reads the sessions table itself and so covers this session if it is already
        // stored as "complete"; no separate update follows.
        co_return;
    }

    const QList<Json> series = co_await parts.sessions->loadSeries(sessionId);
    QList<double> seriesScores;
    QStringList seriesIds;
    for (const Json& row : series) {
        seriesScores.append(seriesRowDecimalTotal(row));
        seriesIds.append(seriesRowId(row));
    }
    int totalShots = 0;
    int innerTens = 0;
    if (!seriesIds.isEmpty()) {
        totalShots = co_await parts.sessions->countValidShots(seriesIds);
        innerTens = co_await parts.sessions->countInnerTens(seriesIds);
    }
    const double decimalScore = jsonDouble(*session, "decimalTotalScore", jsonDouble(*session, "totalDecimalScore"));
    const RagSessionSummary summary = buildRagSessionSummary(innerTens, {}, seriesScores, sessionId, totalShots,
        decimalScore, static_cast<double>(jsonInt(*session, "duration")) / 60.0, jsonDouble(*session, "totalScore"));
    // The load must come first: updateAfterSession skips its work when no player is loaded, and
    // otherwise applies the summary to whichever player is current.
    co_await parts.service->loadForPlayer(playerId, event);
    co_await parts.service->updateAfterSession(mode, summary);
}

} // namespace tarvex::analysis
