#pragma once

#include "modes/shadow/shadow_finals_store.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/test_home.h"

#include <QCoroTask>

namespace tarvex::shadow::fixtures
{

// A fresh database with players and their solo sessions to file races against.
struct ShadowStoreHome {
    tarvex::test::TestHome home;
    QString file = home.filePath(QStringLiteral("tarvex.db"));
    storage::DatabaseHelper helper { storage::StorageSettings { file } };
    ShadowFinalsStore store { helper };

    storage::Database& db() { return *QCoro::waitFor(helper.database()); }
    // The helper as a screen holds it; the home keeps owning it.
    std::shared_ptr<storage::DatabaseHelper> shared()
    {
        return std::shared_ptr<storage::DatabaseHelper>(&helper, [](storage::DatabaseHelper*) {});
    }

    void addPlayer(const QString& id)
    {
        db().execute(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) "
                                    "VALUES (?, ?, '2026-01-01', '2026-01-01', 'x')"),
            { Json(id), Json(id) });
    }
    void addSession(const QString& id, const QString& playerId)
    {
        db().execute(
            QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, "
                           "lastUpdated, createdAt, updatedAt) VALUES (?, ?, 'shadowFinals', 'completed', "
                           "'2026-01-01', 'complete', '2026-01-01', '2026-01-01', '2026-01-01')"),
            { Json(id), Json(playerId) });
    }
    // One race of the margin, filed against a new session of the player.
    QString fileRace(
        const QString& playerId, const QString& sessionId, double margin, const QString& eventCode = {})
    {
        addSession(sessionId, playerId);
        ShadowFinalsRow row;
        row.sessionId = sessionId;
        row.playerId = playerId;
        row.eventType = QStringLiteral("airRifle10m");
        row.eventCode = eventCode.isEmpty() ? QStringLiteral("ARW") : eventCode;
        row.opponentName = QStringLiteral("Ana Berg");
        row.opponentNation = QStringLiteral("NOR");
        row.competitionName = QStringLiteral("World Cup");
        row.competitionTier = QStringLiteral("international");
        row.userTotal = 250.0 + margin;
        row.opponentTotal = 250.0;
        row.margin = margin;
        row.isTied = std::abs(margin) < 0.05;
        row.isWin = !row.isTied && margin > 0;
        return QCoro::waitFor(store.insertShadowFinalsResult(row));
    }
    // createdAt in the order of filing, a millisecond apart, whatever the clock did.
    void spreadCreatedAt()
    {
        db().execute(
            QStringLiteral("UPDATE shadow_finals_sessions SET createdAt = rowid, updatedAt = rowid"));
    }
};

} // namespace tarvex::shadow::fixtures
