/*
 * Tests how a stamina hold time moves from cycle to cycle, first over a linked test target and
 * then on the calculation alone. Each TABATA_OFF event from the target ends a cycle:
 * TrainingEventHandler works out the next hold time, sends it as settings and logs the step. It
 * does so only while a progression is running and the screen is shown.
 */
#include "solo_link.h"

#include "target/training_event_handler.h"
#include "tests/support/event_loop.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::target::test::SoloLink;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

// Allows the configuration to be used as a column type in the test data.
Q_DECLARE_METATYPE(tarvex::target::StaminaProgressionConfig)

namespace
{

StaminaProgressionConfig config(int minHold, int maxHold, int step, bool pyramid)
{
    // The fixed 1, 15 and 5 turn up in the sent settings as TABATA_WARN_ON, TABATA_REST and
    // TABATA_ON; being different, they would reveal a mix-up.
    return StaminaProgressionConfig { minHold, maxHold, step, pyramid, 1, 15, 5 };
}

QList<int> holdsAfter(const StaminaProgressionConfig& config, int cycles)
{
    // Holds the starting time as well, so the list has one entry more than there are cycles.
    QList<int> holds;
    StaminaProgression progression = StaminaProgression::start(config);
    holds.append(progression.holdTime);
    for (int i = 0; i < cycles; ++i) {
        progression = nextStaminaCycle(progression);
        holds.append(progression.holdTime);
    }
    return holds;
}

} // namespace

class tst_TrainingEventHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPyramidMovesOnWithEveryCycleTheTargetEnds()
    {
        SoloLink link;
        QStringList log;
        bool shown = true;
        // The three callbacks tell whether the screen is shown, send settings and take log lines.
        // The first reads the local flag on each call, so the test can hide the screen later on.
        TrainingEventHandler events({ [&shown] { return shown; },
            [&link](const Json& settings) { link.handler->sendSettings(settings); },
            [&log](const QString& line) { log.append(line); } });
        link.handler->setTrainingEventHandler(
            [&events](const Json& event) { events.handleTrainingEvent(event); });
        QVERIFY(link.connect(tarvex::training::EventType::airPistol10m));
        // The target's events count once it has answered ECHO; one sent before is read as part of that answer.
        QVERIFY(waitUntil([&] { return link.handler->deviceInfo() != nullptr; }));
        events.startProgression(config(10, 30, 7, true));
        QCOMPARE(events.progression()->holdTime, 10);

        // Steps of 7 between 10 and 30: 24 + 7 = 31 is held at 30 and the direction turns, then 16
        // - 7 = 9 is raised to 10 and it turns again.
        const QList<int> expected { 17, 24, 30, 23, 16, 10, 17 };
        for (int i = 0; i < expected.size(); ++i) {
            link.target.sendJson(Json { { "TABATA_OFF", 1 } });
            // Waits for the answer to one event before sending the next. The count also shows that
            // starting the progression sent no settings of its own.
            QVERIFY(waitUntil([&] { return link.received(QStringLiteral("{\"STAMINA")).size() == i + 1; }));
        }
        // Gives a surplus message time to arrive before the total is compared.
        spinFor(30);
        const QStringList lines = link.received(QStringLiteral("{\"STAMINA"));
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(lines[i],
                QStringLiteral("{\"STAMINA_HOLD_TIME\":%1,\"TABATA_WARN_ON\":1,\"TABATA_WARN_OFF\":0,"
                               "\"TABATA_ON\":5,\"TABATA_REST\":15,\"STAMINA_ENABLE\":1}")
                    .arg(expected[i]));
        }
        QCOMPARE(log.first(), QStringLiteral(">> Pyramid Cycle 1: Hold 10s -> 17s"));
        QCOMPARE(log.last(), QStringLiteral(">> Pyramid Cycle 7: Hold 10s -> 17s"));

        // Other training events change nothing; a hidden screen reacts to none.
        link.target.sendJson(Json { { "TABATA_ON", 1 } });
        link.target.sendJson(Json { { "STAMINA_HOLDING", 1 } });
        shown = false;
        link.target.sendJson(Json { { "TABATA_OFF", 1 } });
        // Nothing is expected, so there is no condition to wait for; the loop runs for a fixed
        // time instead.
        spinFor(100);
        QCOMPARE(link.received(QStringLiteral("{\"STAMINA")).size(), expected.size());
        QCOMPARE(events.progression()->cycle, 7);
    }

    void holdTimesFollowTheMode_data()
    {
        QTest::addColumn<StaminaProgressionConfig>("config");
        QTest::addColumn<QList<int>>("holds");
        QTest::newRow("progressive by 5")
            << config(10, 30, 5, false) << QList<int> { 10, 15, 20, 25, 30, 10, 15 };
        // A progressive run goes back to the start when the next step would pass the maximum: 24 +
        // 7 = 31, so 10 follows and 30 is never reached.
        QTest::newRow("progressive by 7")
            << config(10, 30, 7, false) << QList<int> { 10, 17, 24, 10, 17, 24, 10 };
        QTest::newRow("pyramid by 7") << config(10, 30, 7, true) << QList<int> { 10, 17, 24, 30, 23, 16, 10 };
        // The limits are hit exactly and appear once at each turn, not twice.
        QTest::newRow("pyramid by 10")
            << config(10, 30, 10, true) << QList<int> { 10, 20, 30, 20, 10, 20, 30 };
    }

    void holdTimesFollowTheMode()
    {
        QFETCH(StaminaProgressionConfig, config);
        QFETCH(QList<int>, holds);
        QCOMPARE(holdsAfter(config, 6), holds);
    }

    void nothingRunsWithoutAProgression()
    {
        QList<Json> sent;
        QStringList log;
        // The first callback is left empty, and the events below are still handled, so an empty
        // one counts as a shown screen.
        TrainingEventHandler events({ {}, [&sent](const Json& settings) { sent.append(settings); },
            [&log](const QString& line) { log.append(line); } });
        events.handleTrainingEvent(Json { { "TABATA_OFF", 1 } });
        QVERIFY(sent.isEmpty());

        events.startProgression(config(10, 30, 5, false));
        // TABATA_OFF is recognised with other keys beside it.
        events.handleTrainingEvent(Json { { "TABATA_OFF", 1 }, { "NAME", "Lane 4" } });
        QCOMPARE(sent.size(), 1);
        QCOMPARE(log.first(), QStringLiteral(">> Progressive Cycle 1: Hold 10s -> 15s"));

        // The screen switching stamina off ends it; other settings leave it.
        events.noteSettingsSent(Json { { "TABATA_ENABLE", 0 } });
        QVERIFY(events.progression().has_value());
        events.noteSettingsSent(Json { { "STAMINA_ENABLE", 0 } });
        QVERIFY(!events.progression().has_value());
        // The progression is gone, so this event sends nothing and the count stays at 1.
        events.handleTrainingEvent(Json { { "TABATA_OFF", 1 } });
        QCOMPARE(sent.size(), 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TrainingEventHandler)
#include "tst_training_event_handler.moc"
