/*
 * Gives a test its own database file with a repository on it, writes finals and finalists straight
 * into the tables, and runs coroutine tasks to their result. The rows bypass the repository, so a
 * test can start from any status without going through the steps that lead there.
 */
#pragma once

#include "competition/finals/finals_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"

#include <memory>

#include "tests/support/test_home.h"

namespace tarvex::finals::test
{

// A fresh database and one finals repository over it.
struct FinalsFixture {
    FinalsFixture()
        : home(std::make_unique<tarvex::test::TestHome>())
        , helper(std::make_unique<storage::DatabaseHelper>(storage::StorageSettings { dbPath() }))
        , repo(std::make_unique<FinalsRepository>(*helper))
    {
        db = *storage::test::run(helper->database())->value;
    }

    ~FinalsFixture()
    {
        // The repository was built on *helper, so it goes first; home is a member and goes after
        // this body.
        repo.reset();
        helper.reset();
    }

    QString dbPath() const { return home->filePath(QStringLiteral("tarvex.db")); }

    // A stored final in the given status with `count` finalists on lanes 1..count.
    Final final(
        FinalsStatus status = FinalsStatus::setup, int count = 2, const QString& id = QStringLiteral("f1"))
    {
        Final f = newFinal(QStringLiteral("c1"), QStringLiteral("airRifle10m"));
        f.id = id;
        f.status = status;
        db->insert(QStringLiteral("finals"), finalToMap(f));
        for (int i = 1; i <= count; ++i) {
            FinalsEntry e
                = newFinalsEntry(f.id, QStringLiteral("Finalist %1").arg(i), QualSource::issfElectronic);
            e.id = QStringLiteral("%1-e%2").arg(id).arg(i);
            e.startRank = i;
            e.lane = i;
            // Finalist 1 gets 629.0 and finalist 2 gets 628.0, so the qualification order agrees
            // with the start ranks.
            e.qualScore = 630.0 - i;
            db->insert(QStringLiteral("finals_entries"), finalsEntryToMap(e));
        }
        return f;
    }

    // Builds the record without storing it; each one is shot 1 of series 1.
    FinalsShot shot(const QString& finalId, const QString& entryId, double score, qint64 firedAt)
    {
        FinalsShot s;
        s.finalsId = finalId;
        s.entryId = entryId;
        s.shotNo = 1;
        s.stage = storedName(FinalsStage::series1);
        s.decimalScore = score;
        s.firedAt = firedAt;
        return s;
    }

    // Throws a task's error again in the calling test. A void task has no value to read, hence the
    // compile-time branch.
    template <typename T> T await(QCoro::Task<T>&& task)
    {
        auto done = storage::test::run(std::move(task));
        if (done->error) {
            std::rethrow_exception(done->error);
        }
        if constexpr (!std::is_void_v<T>) {
            return *done->value;
        }
    }

    // The order matters: dbPath() reads home while helper is being built, and repo is built on
    // helper.
    std::unique_ptr<tarvex::test::TestHome> home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<FinalsRepository> repo;
    storage::Database* db = nullptr;
};

} // namespace tarvex::finals::test
