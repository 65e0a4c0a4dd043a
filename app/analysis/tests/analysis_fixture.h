/*
 * Gives analysis tests a database with one player and a builder for sessions whose totals and shot
 * times are predictable. A test builds a session with analysisSession(), stores it with
 * AnalysisHome::save() and reads it back through the reader.
 */
#pragma once

#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/test_home.h"
#include "training/session.h"
#include "training/session_reader.h"
#include "training/session_store.h"

#include <QDateTime>

#include <memory>

namespace tarvex::analysis_test
{

// A player's sessions stored in a fresh database and read back through the bulk session read.
struct AnalysisHome {
    AnalysisHome()
        : home(std::make_unique<tarvex::test::TestHome>())
        , helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home->filePath(QStringLiteral("tarvex.db")) }))
        , store(std::make_unique<training::SessionStore>(*helper))
        , reader(std::make_unique<training::SessionReader>(*store))
    {
        // db stays null when the database does not open, and then no player is added.
        db = storage::test::run(helper->database())->value.value_or(nullptr);
        if (db != nullptr) {
            db->rawQuery(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) "
                                        "VALUES ('1700000000001', 'Ada', 't', 't', '1')"));
        }
    }

    void save(const training::Session& session) { storage::test::run(store->saveSessionCritical(session)); }

    // Declared in the order they are built from one another, as members are initialised in this
    // order and destroyed in reverse: the reader goes first and the home last.
    std::unique_ptr<tarvex::test::TestHome> home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<training::SessionStore> store;
    std::unique_ptr<training::SessionReader> reader;
    storage::Database* db = nullptr;
};

// Must equal the id written out in the insert above, or the sessions would belong to a player
// without a row.
inline const QString kAnalysisPlayer = QStringLiteral("1700000000001");

// A session of the player with one series per entry of seriesShots, each shot a ten one second apart
// from the start (or at the given gaps in milliseconds).
inline training::Session analysisSession(training::MatchMode mode, const QDateTime& start,
    const QList<int>& seriesShots, const QString& status = training::kSessionComplete, qint64 gapMs = 1000)
{
    training::Session session;
    session.playerId = kAnalysisPlayer;
    session.matchType = mode;
    session.status = status;
    session.startTime = start;
    // The clock runs on across series while the shot index restarts at 0 in each. With seriesShots
    // {2, 1} and the default gap, the shots fall 1, 2 and 3 seconds after the start, and the
    // session totals 30 and 30.6. A count of 0 still adds an empty series and uses up an index.
    qint64 at = start.toMSecsSinceEpoch();
    int index = 0;
    for (int count : seriesShots) {
        training::Series series;
        series.sessionId = session.id;
        series.index = index++;
        for (int i = 0; i < count; ++i) {
            training::Shot shot;
            shot.x = 1.0;
            shot.y = 0.0;
            shot.score = 10;
            shot.decimalScore = 10.2;
            shot.index = i;
            at += gapMs;
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(at);
            series.shots << shot;
            series.totalScore += 10;
            series.decimalTotalScore += 10.2;
        }
        session.totalScore += series.totalScore;
        session.totalDecimalScore += series.decimalTotalScore;
        session.series << series;
    }
    return session;
}

} // namespace tarvex::analysis_test
