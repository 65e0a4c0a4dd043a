/*
 * Folds one player's rows into another's, deletes the emptied profile and steps a merge screen
 * through the work. ProfileMergeFlow goes from the PIN check in verifyMergePin to
 * confirmProfileMerge, which runs mergeProfiles. That moves the rows through mergePlayerProfiles
 * in one transaction and only after the commit recomputes the kept player's statistics from the
 * sessions it now owns. An error inside the transaction undoes the whole merge.
 */
#include "players/player_merge.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_event.h"
#include "players/player_event_table.h"
#include "players/player_pin.h"
#include "storage/player_stats.h"
#include "training/record_values.h"

#include <QDateTime>
#include <QSet>

#include <cmath>

namespace tarvex::players
{

namespace
{

constexpr char kPlayerMergeTag[] = "PlayerMerge";

// Table and column names cannot be bound as "?" parameters, so they are quoted into the SQL text.
QString quoted(const QString& name)
{
    return storage::Database::quoteIdentifier(name);
}

// Rows of other tables that would go with the merged player by their cascades.
void moveReferencingRows(storage::Database& tx, const QString& keptId, const QString& mergedId)
{
    // The schema itself is asked which columns reference players, so a table added later is
    // covered without a change here. A table with two such columns gives two rows and is updated
    // once for each.
    const QList<Json> references = tx.rawQuery(QStringLiteral(
        "SELECT m.name AS tbl, f.\"from\" AS col FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
        "WHERE m.type = 'table' AND f.\"table\" = 'players'"));
    for (const Json& reference : references) {
        const QString table = jsonString(reference, "tbl");
        const QString column = jsonString(reference, "col");
        // Sessions and events are handled by mergePlayerProfiles itself, and the players table is
        // left alone.
        if (table == QLatin1String("sessions") || table == QLatin1String("player_events")
            || table == QLatin1String("players") || column.isEmpty()) {
            continue;
        }
        // OR IGNORE: where the kept player already holds that unique key, its own row stays.
        tx.execute(QStringLiteral("UPDATE OR IGNORE ") + quoted(table) + QStringLiteral(" SET ")
                + quoted(column) + QStringLiteral(" = ? WHERE ") + quoted(column) + QStringLiteral(" = ?"),
            { keptId, mergedId });
    }
}

} // namespace

// The two ids must differ, since the closing deletes would otherwise remove the kept player.
// Everything worth keeping has to be moved or copied before those deletes.
void mergePlayerProfiles(storage::Database& tx, const QString& keptId, const QString& mergedId)
{
    tx.update(QStringLiteral("sessions"), Json { { "playerId", keptId } }, QStringLiteral("playerId = ?"),
        { mergedId });
    debugLog(kPlayerMergeTag,
        QStringLiteral("Reassigned sessions from ") + mergedId + QStringLiteral(" to ") + keptId);

    // Events the kept player already has. Its own row wins for these; the merged player's figures
    // are not added to it, because mergeProfiles later recomputes them from the moved sessions.
    QSet<QString> keptEvents;
    for (const Json& row :
        tx.query(QStringLiteral("player_events"), QStringLiteral("playerId = ?"), { keptId })) {
        keptEvents.insert(jsonString(row, "eventType"));
    }
    const QString now = training::isoText(QDateTime::currentDateTime());
    for (const Json& row :
        tx.query(QStringLiteral("player_events"), QStringLiteral("playerId = ?"), { mergedId })) {
        const QString event = jsonString(row, "eventType");
        if (keptEvents.contains(event)) {
            continue;
        }
        // A null number in the old row becomes 0 in the copy; lastUsedAt is passed on as it is,
        // null included.
        const auto orZero = [&row](const char* key) { return row[key].is_null() ? Json(0) : row[key]; };
        // The copy is never marked primary, so the merge does not bring in a second primary event
        // beside the kept player's own.
        tx.insert(QStringLiteral("player_events"),
            Json { { "playerId", keptId }, { "eventType", event }, { "isPrimary", 0 },
                { "bestScore", row["bestScore"].is_null() ? Json(0.0) : row["bestScore"] },
                { "avgScore", row["avgScore"].is_null() ? Json(0.0) : row["avgScore"] },
                { "totalSessions", orZero("totalSessions") },
                { "addedAt", jsonString(row, "addedAt").isEmpty() ? Json(now) : row["addedAt"] },
                { "lastUsedAt", row["lastUsedAt"] } });
        // Keeps a repeated event from being inserted twice and lets the primary event check below
        // see what was copied.
        keptEvents.insert(event);
    }
    const QList<Json> keptRows = tx.query(QStringLiteral("players"), QStringLiteral("id = ?"), { keptId });
    const QList<Json> mergedRows
        = tx.query(QStringLiteral("players"), QStringLiteral("id = ?"), { mergedId });
    if (!mergedRows.isEmpty()) {
        // The merge preview promises the merged player's primary event.
        const QString primary = jsonString(mergedRows.first(), "eventType");
        // Covers a merged player whose own row names a primary event that has no player_events
        // row; the kept player then gets a fresh row for it.
        if (!primary.isEmpty() && !keptEvents.contains(primary)) {
            tx.insert(QStringLiteral("player_events"),
                PlayerEvent {
                    .playerId = keptId, .eventType = training::fromStoredName<training::EventType>(primary) }
                    .toMap(),
                storage::ConflictAction::Ignore);
        }
    }
    debugLog(
        kPlayerMergeTag, QStringLiteral("Copied events from ") + mergedId + QStringLiteral(" to ") + keptId);

    if (!keptRows.isEmpty() && !mergedRows.isEmpty()) {
        Json adopted = Json::object();
        for (const char* column : { "mobile", "email", "dob", "club", "state", "country" }) {
            // Only null counts as missing: an empty text in the kept player's column stays and
            // blocks the merged player's value.
            if (keptRows.first()[column].is_null() && !mergedRows.first()[column].is_null()) {
                adopted[column] = mergedRows.first()[column];
            }
        }
        if (!adopted.empty()) {
            tx.update(QStringLiteral("players"), adopted, QStringLiteral("id = ?"), { keptId });
        }
    }
    moveReferencingRows(tx, keptId, mergedId);
    // What is left under the merged id are the originals of copied events and the events both
    // players had, so nothing needed is lost.
    tx.remove(QStringLiteral("player_events"), QStringLiteral("playerId = ?"), { mergedId });
    tx.remove(QStringLiteral("players"), QStringLiteral("id = ?"), { mergedId });
    debugLog(kPlayerMergeTag, QStringLiteral("Deleted merged player ") + mergedId);
}

void updatePlayerEventStats(storage::Database& db, const QString& playerId, const QString& eventName)
{
    try {
        // Without a completed session the aggregates still give one row, with a count of 0 and
        // null for best and average.
        const QList<Json> rows = db.rawQuery(
            QStringLiteral(
                "SELECT COUNT(*) AS count, MAX(totalDecimalScore) AS best, AVG(totalDecimalScore) AS avg "
                "FROM sessions WHERE playerId = ? AND eventType = ? AND status = 'complete'"),
            { playerId, eventName });
        const Json row = rows.isEmpty() ? Json::object() : rows.first();
        const qint64 count = training::toInteger(row["count"]);
        const double best = training::toReal(row["best"]);
        // Rounds to one decimal: an average of 612.34 becomes 6123.4, then 6123, then 612.3. With
        // no sessions it is 0.
        const double avg = count < 1 ? 0.0 : std::round(10.0 * training::toReal(row["avg"])) / 10.0;
        // Changes an existing row only; an event the player has no row for does not gain one.
        db.update(QStringLiteral("player_events"),
            Json { { "totalSessions", count }, { "bestScore", best }, { "avgScore", avg } },
            QStringLiteral("playerId = ? AND eventType = ?"), { playerId, eventName });
        debugLog(kPlayerMergeTag,
            QStringLiteral("Updated stats for ") + playerId + QLatin1Char('/') + eventName
                + QStringLiteral(": %1 sessions, best: %2").arg(count).arg(best));
    } catch (const std::exception& e) {
        // The error ends here, so in mergeProfiles one failing event does not keep the others from
        // being updated.
        debugLog(kPlayerMergeTag, QStringLiteral("Error updating player event stats: ") + errorText(e));
    }
}

QCoro::Task<> mergeProfiles(storage::DatabaseHelper& helper, QString keptId, QString mergedId,
    std::function<void(storage::Database&)> beforeCommit)
{
    storage::Database* db = co_await helper.database();
    // Immediate takes the write lock at the start, so no other connection can change the rows
    // between the merge's reads and its writes.
    db->transaction(
        [&](storage::Database& tx) {
            mergePlayerProfiles(tx, keptId, mergedId);
            if (beforeCommit) {
                beforeCommit(tx);
            }
        },
        storage::TransactionBehavior::Immediate);
    for (const PlayerEvent& event : readPlayerEvents(*db, keptId)) {
        updatePlayerEventStats(*db, keptId, training::toStoredName(event.eventType));
    }
    // The merge is already committed at this point, so an error in the totals is logged and not
    // passed on as a failed merge.
    try {
        // The kept player's totals count the sessions it has now.
        db->execute(QStringLiteral("UPDATE players SET totalSessions = (SELECT COUNT(*) FROM sessions WHERE "
                                   "playerId = ? AND status = 'complete') WHERE id = ?"),
            { keptId, keptId });
        storage::recomputePlayerStats(*db, keptId);
    } catch (const std::exception& e) {
        debugLog(kPlayerMergeTag, QStringLiteral("Error recomputing player totals: ") + errorText(e));
    }
    debugLog(kPlayerMergeTag,
        QStringLiteral("Profile merge complete: ") + mergedId + QStringLiteral(" \u2192 ") + keptId);
}

QString mergeStepText(MergeStep step)
{
    // Indexed by the enum's value, so the names must keep the order of MergeStep: preview is 2 and
    // gives the third name.
    static const char* const names[] = { "selectPlayer", "verifyPin", "preview", "merging", "done" };
    return QStringLiteral("_MergeStep.") + QLatin1String(names[static_cast<int>(step)]);
}

ProfileMergeFlow::ProfileMergeFlow(
    storage::DatabaseHelper& helper, PlayerRepository& players, QString keptId, QString mergedId)
    : m_helper(helper)
    , m_players(players)
    , m_keptId(std::move(keptId))
    , m_mergedId(std::move(mergedId))
{
}

QCoro::Task<> ProfileMergeFlow::verifyMergePin(QString pin)
{
    if (pin.isEmpty()) {
        m_pinError = QStringLiteral("Please enter the PIN");
        m_step = MergeStep::verifyPin;
        co_return;
    }
    try {
        // The PIN asked for is that of the merged player, whose profile will disappear. A wrong
        // one sets the message and leaves the step where it was.
        if (co_await verifyPlayerPin(m_helper, m_mergedId, pin)) {
            m_pinError.clear();
            m_step = MergeStep::preview;
        } else {
            m_pinError = QStringLiteral("Incorrect PIN");
        }
    } catch (const std::exception& e) {
        m_pinError = QStringLiteral("Verification failed: ") + errorText(e);
    }
}

QCoro::Task<> ProfileMergeFlow::confirmProfileMerge()
{
    if (m_step != MergeStep::preview) {
        co_return;
    }
    // Set before the first co_await, so a second confirmation arriving while the merge is
    // suspended fails the preview test above and does nothing.
    m_step = MergeStep::merging;
    m_notice.reset();
    try {
        co_await mergeProfiles(m_helper, m_keptId, m_mergedId, m_beforeCommit);
        m_result = co_await m_players.getPlayerById(m_keptId);
        m_step = MergeStep::done;
    } catch (const std::exception& e) {
        m_notice = QStringLiteral("Merge failed: ") + errorText(e);
        // Back to the preview, from where the merge can be confirmed again without entering the
        // PIN a second time.
        m_step = MergeStep::preview;
    }
}

} // namespace tarvex::players
