/*
 * Drives a calibration run without a window or a target: shots, marks and nudges go in, and the
 * commands the run would send are collected as JSON texts. A run goes through startCalibration,
 * takeShot, setMark, calculate and applyCalibration, and the tests look at its state and at what
 * was sent along the way.
 */
#include "target/calibration/calibration_capture.h"

#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex;
using namespace tarvex::target::calibration;

class tst_CalibrationCapture : public QObject
{
    Q_OBJECT

    QStringList m_sent;

    // Commands land in the fixture's m_sent, which is emptied here because the test object is
    // shared by the slots. A second run made in one test therefore also wipes what the first one
    // sent.
    CalibrationCapture capture(bool connected, training::EventType event = training::EventType::airPistol10m)
    {
        m_sent.clear();
        return CalibrationCapture(event, connected, [this](const Json& command) { m_sent.append(jsonText(command)); });
    }

private Q_SLOTS:
    void extraShotsAreDropped()
    {
        CalibrationCapture run = capture(true);
        // Without Doppler the plan holds five shots, so the sixth is dropped. Switching Doppler on
        // lengthens the plan to nine, and the next shot becomes number 6, D_NORTH.
        for (int i = 0; i < 6; ++i) {
            run.takeShot(i, -i);
        }
        QCOMPARE(run.shotsReceived(), 5);
        QCOMPARE(run.shots().last().point, QStringLiteral("CENTER"));
        QCOMPARE(run.shots()[1].x, 1.0);
        run.setIncludeDoppler(true);
        QVERIFY(run.takeShot(10, 10));
        QCOMPARE(run.shots().last().point, QStringLiteral("D_NORTH"));
    }

    void currentDopplerFollowsTheTargetElseTheDistance_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<std::optional<double>>("reported");
        QTest::addColumn<double>("expected");
        QTest::newRow("reported") << training::EventType::rifleProne50m << std::optional<double>(62.5) << 62.5;
        QTest::newRow("10 m default") << training::EventType::airRifle10m << std::optional<double>() << 55.0;
        QTest::newRow("25 m default") << training::EventType::sportsPistol25m << std::optional<double>() << 70.0;
    }

    void currentDopplerFollowsTheTargetElseTheDistance()
    {
        QFETCH(training::EventType, event);
        QFETCH(std::optional<double>, reported);
        QFETCH(double, expected);
        CalibrationCapture run = capture(true, event);
        run.startCalibration(reported);
        QCOMPARE(run.currentDoppler(), expected);
        QCOMPARE(m_sent, QStringList { QStringLiteral(R"({"INIT":1})") });
    }

    void applySendsTheEightValuesInOrderThenDoppler()
    {
        CalibrationCapture run = capture(true);
        run.setIncludeDoppler(true);
        run.startCalibration(55.0);
        // Drops the INIT command, so that the final comparison sees just what applyCalibration
        // sends.
        m_sent.clear();
        for (int i = 0; i < 5; ++i) {
            run.takeShot(0.0, 0.0);
            run.setMark(i, 0.0, 0.0);
        }
        // Doppler shots reported 1 mm further out than their 50 mm holes.
        const QList<QPointF> directions { { 0, -1 }, { 1, 0 }, { 0, 1 }, { -1, 0 } };
        for (int i = 0; i < 4; ++i) {
            run.takeShot(directions[i].x() * 51.0, directions[i].y() * 51.0);
            run.setMark(5 + i, directions[i].x() * 50.0, directions[i].y() * 50.0);
        }
        QVERIFY(run.allMarked());
        // Marking alone is not enough: until calculate has run there is no result to apply, and
        // the call returns an empty optional.
        QVERIFY(!run.applyCalibration().has_value());
        run.calculate();
        QCOMPARE(run.applyCalibration(), std::optional<QString>(QStringLiteral("Sensor and Doppler calibration applied")));
        QCOMPARE(m_sent,
            (QStringList { R"({"NORTH_X":0})", R"({"NORTH_Y":0})", R"({"EAST_X":0})", R"({"EAST_Y":0})",
                R"({"SOUTH_X":0})", R"({"SOUTH_Y":0})", R"({"WEST_X":0})", R"({"WEST_Y":0})", R"({"DOPPLER":59.0})" }));
    }

    void nudgingMovesOnlyAMarkedShot()
    {
        CalibrationCapture run = capture(true);
        run.takeShot(1.0, 1.0);
        // A nudge does not create a mark from the reported position; the shot stays unmarked until
        // setMark.
        run.nudgeMark(0, 0.1, 0.0);
        QVERIFY(!run.shots()[0].isMarked());
        run.setMark(0, 2.0, 2.0);
        run.nudgeMark(0, 0.0, -0.1);
        QCOMPARE(*run.shots()[0].markedY, 1.9);
    }

    void nothingIsSentWithoutATargetOrForABadText()
    {
        CalibrationCapture offline = capture(false);
        offline.startCalibration(std::nullopt);
        offline.resetCalibrationToFactory();
        QVERIFY(m_sent.isEmpty());
        CalibrationCapture run = capture(true);
        test::LogCapture log;
        // The first text is cut-off JSON, the second is valid JSON but an array and not an object.
        // Both are logged and not sent.
        run.sendCalibrationCommand(QStringLiteral("{\"NORTH_X\":"));
        run.sendCalibrationCommand(QStringLiteral("[1]"));
        QVERIFY(m_sent.isEmpty());
        QCOMPARE(log.count(QStringLiteral("CalibrationWizard: Failed to send command: ")), 2);
    }
};

TARVEX_TEST_MAIN(tst_CalibrationCapture)
#include "tst_calibration_capture.moc"
