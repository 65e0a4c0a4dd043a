/*
 * Keeps a player's event rows in step with a wanted list of disciplines and derives their
 * statistics from completed sessions. syncPlayerEvents compares stored names with wanted ones,
 * asks refreshPlayerEventStats for the figures of each row it adds, and deletes rows no longer
 * wanted. The statistics are computed and returned without being written, so storing them is up to
 * the caller.
 */
#include "players/player_event_table.h"

#include "platform/debug_log.h"
#include "storage/placeholder_shot.h"
#include "training/record_values.h"

#include <QDateTime>
#include <QSet>

namespace tarvex::players
{

namespace
{

// Holds the same keys as a computed result, because syncPlayerEvents reads them with a const
// operator[], which needs the key to exist.
Json zeroStats()
{
    return Json { { "bestScore", 0.0 }, { "avgScore", 0.0 }, { "totalSessions", 0 },
        { "lastUsedAt", nullptr } };
}

} // namespace

// Keeps the order of the list and leaves out the player's own event: for A, B and C with B as the
// player's event, the text is the stored names of A and C with a comma between.
QString additionalEventsText(const Player& player, const QList<training::EventType>& events)
{
    QStringList names;
    for (training::EventType event : events) {
        if (player.eventType && event == *player.eventType) {
            continue;
        }
        names.append(training::toStoredName(event));
    }
    return names.join(QLatin1Char(','));
}

QList<PlayerEvent> readPlayerEvents(storage::Database& db, const QString& playerId)
{
    QList<PlayerEvent> events;
    for (const Json& row : db.query(QStringLiteral("player_events"), QStringLiteral("playerId = ?"),
             { playerId }, QLatin1String(kPlayerEventOrder))) {
        events.append(PlayerEvent::fromMap(row));
    }
    return events;
}

// With rows for A and B and a wanted list of B, C, C, the duplicate is dropped, C is inserted, A
// is deleted and B is not touched. An empty wanted list deletes all of the player's rows.
void syncPlayerEvents(storage::Database& db, const QString& playerId,
    const QList<training::EventType>& wanted, std::optional<training::EventType> primary)
{
    const QString now = training::isoText(QDateTime::currentDateTime());
    QSet<QString> existing;
    for (const Json& row : db.query(QStringLiteral("player_events"), QStringLiteral("playerId = ?"),
             { playerId }, {}, -1, { QStringLiteral("eventType") })) {
        existing.insert(jsonString(row, "eventType"));
    }
    QStringList wantedNames;
    for (training::EventType event : wanted) {
        const QString name = training::toStoredName(event);
        if (!wantedNames.contains(name)) {
            wantedNames.append(name);
        }
    }
    const QString primaryName = primary ? training::toStoredName(*primary) : QString();

    for (const QString& name : wantedNames) {
        // A row already present keeps its statistics, addedAt and isPrimary as stored; primary
        // matters just for rows inserted below.
        if (existing.contains(name)) {
            continue;
        }
        const Json stats = refreshPlayerEventStats(db, playerId, name);
        Json row = Json::object();
        row["playerId"] = playerId;
        row["eventType"] = name;
        row["isPrimary"] = name == primaryName ? 1 : 0;
        row["bestScore"] = stats["bestScore"];
        row["avgScore"] = stats["avgScore"];
        row["totalSessions"] = stats["totalSessions"];
        row["lastUsedAt"] = stats["lastUsedAt"];
        row["addedAt"] = now;
        db.insert(QStringLiteral("player_events"), row, storage::ConflictAction::Ignore);
    }
    for (const QString& name : existing) {
        if (!wantedNames.contains(name)) {
            db.remove(QStringLiteral("player_events"), QStringLiteral("playerId = ? AND eventType = ?"),
                { playerId, name });
        }
    }
}

// The inner query gives one value per completed session, and the outer one takes count, best,
// average and latest start over them. In a session with placeholders, sighting series and undone
// shots are left out, a null flag counts as not set, and a session with no real shots left is
// worth 0.0. Totals of 90.0, 95.0 and 95.3 give a count of 3, a best of 95.3 and an average of
// 93.4.
Json refreshPlayerEventStats(storage::Database& db, const QString& playerId, const QString& eventName)
{
    try {
        // Recovery rebuilds lost series with placeholder shots; such a session counts with what its
        // real match shots add up to, never with a total that may include the placeholders.
        const QString sql = QStringLiteral(
            "SELECT COUNT(*) AS count, MAX(value) AS best, AVG(value) AS avg, MAX(startTime) AS lastUsed "
            "FROM ("
            "SELECT s.startTime, CASE WHEN EXISTS (SELECT 1 FROM shots sh JOIN series se ON sh.seriesId = "
            "se.id "
            "WHERE se.sessionId = s.id AND sh.undo_reason = ?) "
            "THEN (SELECT COALESCE(SUM(sh.decimalScore), 0.0) FROM shots sh JOIN series se ON sh.seriesId = "
            "se.id "
            "WHERE se.sessionId = s.id AND COALESCE(se.isSighting, 0) = 0 AND COALESCE(sh.was_undone, 0) = 0 "
            "AND %1) "
            "ELSE s.totalDecimalScore END AS value "
            "FROM sessions s WHERE s.playerId = ? AND s.eventType = ? AND s.status = 'complete')")
                                .arg(storage::realShotCondition(QStringLiteral("sh")));
        // The values bind to the question marks from left to right: the placeholder reason, the
        // player, the event. The condition put in for %1 stands between the first two, so a
        // question mark in it would shift the rest.
        const QList<Json> rows
            = db.rawQuery(sql, { QString::fromLatin1(storage::kPlaceholderShotReason), playerId, eventName });
        if (rows.isEmpty()) {
            return zeroStats();
        }
        const Json& row = rows.first();
        const qint64 count = training::toInteger(training::member(row, "count"));
        // An aggregate without GROUP BY returns one row even when no session matches, with a count
        // of 0 and null figures, so this test is what catches a player without sessions.
        if (count <= 0) {
            return zeroStats();
        }
        const double average = training::toReal(training::member(row, "avg"));
        Json stats = Json::object();
        stats["bestScore"] = training::toReal(training::member(row, "best"));
        // Rounded to one decimal by way of text; the best score is not rounded.
        stats["avgScore"] = QString::number(average, 'f', 1).toDouble();
        stats["totalSessions"] = count;
        stats["lastUsedAt"] = training::member(row, "lastUsed");
        return stats;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error deriving player_events stats: ") + QString::fromUtf8(e.what()));
        // The same zeros as for no sessions, so syncPlayerEvents still adds its row.
        return zeroStats();
    }
}

} // namespace tarvex::players
