#include "solo_trainer_app.h"

#include "shell/ui/launch_screen.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_solo_exit_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using tarvex::test::SoloTrainerApp;

namespace
{

int shotsOnScreen(const solo::HomeScreen& screen)
{
    int count = 0;
    for (const training::Series& series : screen.controller().state.series) {
        count += int(series.shots.size());
    }
    return count;
}

int storedShots(const QString& sessionId)
{
    storage::Database* db
        = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
    return db
        ->queryValue(QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON series.id = shots.seriesId "
                                    "WHERE series.sessionId = ?"),
            { Json(sessionId.toStdString()) })
        .get<int>();
}

} // namespace

class TstSoloExitFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    // A shot the target reports after "Exit Training" belongs to no session: the screen that was
    // left lets go of the target at once, so nothing keeps adding to the session it saved.
    void aShotAfterExitTrainingIsNotCountedIntoTheExitedSession()
    {
        SoloTrainerApp trainer;
        solo::HomeScreen* screen = trainer.startConnectedPractice();
        QVERIFY(screen != nullptr);
        QPointer<solo::HomeScreen> left(screen);
        const QString sessionId = screen->controller().state.sessionId;
        QVERIFY(!sessionId.isEmpty());

        trainer.target.sendShot(0.0, 2.0, Json { { "score", 10 }, { "decimalScore", 10.5 } });
        trainer.target.sendShot(0.0, 4.0, Json { { "score", 10 }, { "decimalScore", 10.3 } });
        QVERIFY(test::waitUntil([&] { return shotsOnScreen(*screen) == 2; }));

        // The dialogs closed on the way here are gone, as they are once the event loop turns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(trainer.clickWhenShown(QStringLiteral("exitButton")));
        QVERIFY(trainer.clickWhenShown(QStringLiteral("exitConfirm")));
        QVERIFY(test::waitUntil([&] { return qobject_cast<LaunchScreen*>(trainer.nav->top()) != nullptr; }));
        trainer.target.sendShot(0.0, 6.0, Json { { "score", 9 }, { "decimalScore", 9.8 } });
        // Were the left screen still taking shots, this one would land on it within moments.
        QVERIFY(!test::waitUntil([&] { return left && shotsOnScreen(*left) > 2; }, 3000));
        QVERIFY(test::waitUntil([&] { return !trainer.target.hasClient(); }, 10000));
        QVERIFY(test::waitUntil([&] { return storedShots(sessionId) >= 2; }, 10000));
        QVERIFY(!test::waitUntil([&] { return storedShots(sessionId) > 2; }, 2000));
        QCOMPARE(storedShots(sessionId), 2);
    }
};

TARVEX_TEST_MAIN(TstSoloExitFromStart)
} // namespace tst_solo_exit_from_start
#include "tst_solo_exit_from_start.moc"
