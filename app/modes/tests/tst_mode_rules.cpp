/*
 * Table-driven checks of two calculations: the shot average for an event, a stage and an optional
 * total, and the clock position of a point. Qt Test feeds the rows of a _data function to the test
 * of the same name, so column names and types must match what that test fetches.
 */
#include "audio/spoken_text.h"
#include "modes/catch_me_rules.h"

#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::modes::CatchMeStage;
using tarvex::modes::catchMeVirtualShotAverage;
using tarvex::training::EventType;

class tst_ModeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catchMeAimsAtItsStagesMean_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<CatchMeStage>("stage");
        // A negative value means that no total is given; the test turns it into nullopt.
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("average");
        QTest::newRow("air rifle champion")
            << EventType::airRifle10m << CatchMeStage::champion << -1.0 << 10.25;
        // 470 / 60 is about 7.83; less the margin of 1.0, the expected average is about 6.83.
        QTest::newRow("air pistol beginner")
            << EventType::airPistol10m << CatchMeStage::beginner << -1.0 << 470.0 / 60.0 - 1.0;
        QTest::newRow("air pistol pro")
            << EventType::airPistol10m << CatchMeStage::pro << -1.0 << 560.0 / 60.0 - 0.7;
        QTest::newRow("another event")
            << EventType::rifleProne50m << CatchMeStage::champion << -1.0 << 470.0 / 60.0 - 1.0;
        // A given total keeps the stage's margin.
        QTest::newRow("a given total") << EventType::airRifle10m << CatchMeStage::pro << 600.0 << 10.0 - 0.3;
    }
    void catchMeAimsAtItsStagesMean()
    {
        QFETCH(EventType, event);
        QFETCH(CatchMeStage, stage);
        QFETCH(double, given);
        QFETCH(double, average);
        const std::optional<double> total = given < 0 ? std::nullopt : std::optional<double>(given);
        QVERIFY(qFuzzyCompare(catchMeVirtualShotAverage(event, stage, total), average));
    }

    void clockPositions_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("position");
        // y grows downwards, so this point lies at half past four, midway between 4 and 5, and
        // must come out as 5.
        QTest::newRow("right and down") << 10.0 << 10.0 << "5";
        // The centre has no direction, yet it must still give a position.
        QTest::newRow("the centre") << 0.0 << 0.0 << "3";
        QTest::newRow("straight up") << 0.0 << -5.0 << "12";
        QTest::newRow("straight left") << -5.0 << 0.0 << "9";
        QTest::newRow("straight down") << 0.0 << 5.0 << "6";
    }
    void clockPositions()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QTEST(tarvex::audio::clockPositionOf(x, y), "position");
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ModeRules)
#include "tst_mode_rules.moc"
