/*
 * Gives a session-store test its own home and database, a player access that works on that
 * database and a retry wait that takes no time. The fixture opens the database through the helper,
 * and the store's wait only notes the pause in a list the test can read.
 */
#pragma once

#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/test_home.h"
#include "training/session_player_access.h"
#include "training/session_store.h"

#include <QList>
#include <QString>

#include <chrono>
#include <memory>

namespace tarvex::training::test
{

using storage::test::run;

// Records each pause it is asked for and returns at once.
inline QCoro::Task<> recordPause(QList<std::chrono::milliseconds>* pauses, std::chrono::milliseconds pause)
{
    pauses->append(pause);
    co_return;
}

// Counts completed sessions straight in the players row, as the player repository would.
class FakePlayerAccess : public SessionPlayerAccess
{
public:
    // Keeps a reference to the caller's pointer variable, which may still be null here but must
    // outlive this object.
    explicit FakePlayerAccess(storage::Database*& db)
        : m_db(db)
    {
    }

    QCoro::Task<std::optional<int>> addCompletedSession(QString playerId) override
    {
        ++calls;
        // An unknown player is counted as a call but gets no update.
        if (m_db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { playerId }).isEmpty()) {
            co_return std::nullopt;
        }
        // A null total counts as 0, so the first session stores 1.
        m_db->execute(
            QStringLiteral("UPDATE players SET totalSessions = COALESCE(totalSessions, 0) + 1 WHERE id = ?"),
            { playerId });
        co_return static_cast<int>(
            m_db->queryValue(QStringLiteral("SELECT totalSessions FROM players WHERE id = ?"), { playerId })
                .get<qint64>());
    }

    int calls = 0;

private:
    storage::Database*& m_db;
};

// A fresh home, database and session store for one test.
struct SessionFixture {
    SessionFixture()
        : home(std::make_unique<tarvex::test::TestHome>())
        , helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home->filePath(QStringLiteral("tarvex.db")) }))
        , store(std::make_unique<SessionStore>(*helper))
        , players(db)
    {
        // The player access was built while this was null and sees the new value through its
        // reference. An empty result leaves it null.
        db = run(helper->database())->value.value_or(nullptr);
        store->setRetryWait([this](std::chrono::milliseconds pause) { return recordPause(&pauses, pause); });
    }

    // The store goes before the helper it was built on; the home, declared first, is destroyed
    // last.
    ~SessionFixture()
    {
        store.reset();
        helper.reset();
    }

    QString path() const { return home->filePath(QStringLiteral("tarvex.db")); }

    std::unique_ptr<tarvex::test::TestHome> home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<SessionStore> store;
    storage::Database* db = nullptr;
    FakePlayerAccess players;
    QList<std::chrono::milliseconds> pauses;
};

} // namespace tarvex::training::test
