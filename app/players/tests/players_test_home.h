#pragma once

#include "platform/app_logger.h"
#include "platform/json.h"
#include "players/player_file_service.h"
#include "players/player_repository.h"
#include "players/tests/task_finish.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include <QCoroTask>

#include <memory>

namespace tarvex::players::test
{

// A fresh application home with its database and the player services over it.
struct PlayersTestHome {
    tarvex::test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<PlayerRepository> players;
    std::unique_ptr<training::SessionStore> store;
    std::unique_ptr<PlayerFileService> files;
    storage::Database* db = nullptr;

    PlayersTestHome()
    {
        AppLogger::resetForTests();
        helper = std::make_unique<storage::DatabaseHelper>(
            storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        players = std::make_unique<PlayerRepository>(*helper);
        store = std::make_unique<training::SessionStore>(*helper);
        store->setRetryWait([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        files = std::make_unique<PlayerFileService>(*helper, *players, *store);
        db = finished(helper->database());
    }
    ~PlayersTestHome()
    {
        files.reset();
        store.reset();
        players.reset();
        helper.reset();
        AppLogger::flush();
        AppLogger::resetForTests();
    }
    PlayersTestHome(const PlayersTestHome&) = delete;
    PlayersTestHome& operator=(const PlayersTestHome&) = delete;

    // The players row, or null.
    Json playerRow(const QString& id)
    {
        const QList<Json> rows = db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { id });
        return rows.isEmpty() ? Json() : rows.first();
    }
    int count(const QString& sql, const QList<Json>& args = {})
    {
        return static_cast<int>(db->queryValue(sql, args).get<qint64>());
    }
};

} // namespace tarvex::players::test
