/*
 * Closes Academy sessions still marked in progress, in one transaction. Rows without a shot are
 * deleted first, then the players of the remaining rows are noted, the rows are completed with
 * totals summed in SQL, and those players' statistics are recomputed. The SQL fragments at the top
 * are shared by these statements and refer to the outer sessions row by name, so they fit only
 * into statements on that table.
 */
#include "storage/academy_runs_left_open.h"

#include "platform/json.h"
#include "storage/database.h"
#include "storage/player_stats.h"

#include <QDateTime>
#include <QSet>

namespace tarvex::storage
{

namespace
{

// The match modes whose runs start from the Academy; the solo home's own modes (practice, the 40- and
// 60-shot matches and the ISSF final) are offered again to resume and are not among them.
const QString kAcademyRunRow = QStringLiteral(
    "status = 'in_progress' AND matchType IN ('MatchMode.txAcademy', 'MatchMode.catchMe', "
    "'MatchMode.txSpread', "
    "'MatchMode.shadowMatch', 'MatchMode.championshipSim', 'MatchMode.txFinalsComp', 'MatchMode.rankMe', "
    "'MatchMode.shadowFinals')");
// Counts a shot of any series, sighting or undone ones included, so such a run is kept even though
// its totals may come to 0.
const QString kHoldsMatchShot = QStringLiteral(
    "EXISTS (SELECT 1 FROM shots s JOIN series r ON s.seriesId = r.id WHERE r.sessionId = sessions.id)");
// The sighting shot table is made on first use: a file may not have it yet.
const QString kHoldsSightingShot = QStringLiteral("EXISTS (SELECT 1 FROM sighting_shots s JOIN series r ON "
                                                  "s.seriesId = r.id WHERE r.sessionId = sessions.id)");
// The tail of the total subqueries, tied to the row being updated. A NULL flag counts as 0, so
// rows without the flag set are summed.
const QString kMatchShotsOf = QStringLiteral("FROM shots s JOIN series r ON s.seriesId = r.id WHERE "
                                             "r.sessionId = sessions.id AND COALESCE(r.isSighting, 0) = 0 "
                                             "AND COALESCE(s.was_undone, 0) = 0");

} // namespace

AcademyRunsClosed closeAcademyRunsLeftOpen(Database& db)
{
    AcademyRunsClosed done;
    QSet<QString> players;
    db.transaction([&](Database& tx) {
        // SQLite refuses to prepare a statement that names a missing table, so the sighting
        // condition is added only when the table is there.
        const bool sightingTable
            = tx.queryValue(QStringLiteral(
                  "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'sighting_shots'"))
            == Json(1);
        // The brackets matter: NOT binds tighter than OR, and without them the DELETE would also
        // take every session that holds a sighting shot.
        const QString holdsShot = sightingTable ? QStringLiteral("(") + kHoldsMatchShot
                + QStringLiteral(" OR ") + kHoldsSightingShot + QStringLiteral(")")
                                                : kHoldsMatchShot;
        done.removed = tx.execute(QStringLiteral("DELETE FROM sessions WHERE ") + kAcademyRunRow
            + QStringLiteral(" AND NOT ") + holdsShot);
        // Read before the UPDATE, because afterwards the rows no longer match "in_progress". The
        // deleted rows are already gone, so their players are not collected.
        for (const Json& row :
            tx.rawQuery(QStringLiteral("SELECT DISTINCT playerId FROM sessions WHERE ") + kAcademyRunRow)) {
            if (row.contains("playerId") && row["playerId"].is_string()) {
                players.insert(QString::fromStdString(row["playerId"].get<std::string>()));
            }
        }
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        // Rounding to one decimal removes binary noise from the sum of decimals. The COALESCE
        // gives 0 instead of NULL when no match shot remains. Both decimal columns receive the
        // same value.
        done.completed = tx.execute(QStringLiteral("UPDATE sessions SET status = 'complete', "
                                                   "currentPhase = 'MatchPhase.complete', lastUpdated = ?, "
                                                   "totalScore = (SELECT COALESCE(SUM(s.score), 0) ")
                + kMatchShotsOf
                + QStringLiteral(
                    "), totalDecimalScore = (SELECT ROUND(COALESCE(SUM(s.decimalScore), 0.0), 1) ")
                + kMatchShotsOf
                + QStringLiteral(
                    "), decimalTotalScore = (SELECT ROUND(COALESCE(SUM(s.decimalScore), 0.0), 1) ")
                + kMatchShotsOf + QStringLiteral(") WHERE ") + kAcademyRunRow,
            { Json(now) });
        // Runs after the UPDATE, so the statistics are computed from the completed rows, once for
        // each player.
        for (const QString& player : std::as_const(players)) {
            recomputePlayerStats(tx, player);
        }
    });
    return done;
}

} // namespace tarvex::storage
