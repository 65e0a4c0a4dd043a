/*
 * Checks the error figures of a calibration shot, the exception thrown when they are asked for too
 * early, and the stored names of the shot types. The shots are filled in by hand, so no target or
 * link is involved.
 */
#include "target/calibration_shot.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex::target;

class tst_CalibrationShot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorIsTheWayToTheMarkedHole()
    {
        CalibrationShot shot;
        shot.number = 3;
        shot.x = 1.0;
        shot.y = 2.0;
        shot.markedX = 4.0;
        shot.markedY = 6.0;
        QVERIFY(shot.isMarked());
        // The error is marked minus measured: 4 - 1 = 3 and 6 - 2 = 4, and the length of that way
        // is 5.
        QCOMPARE(shot.errorX(), 3.0);
        QCOMPARE(shot.errorY(), 4.0);
        QCOMPARE(shot.errorMm(), 5.0);
    }

    void errorOfAnUnmarkedShotIsAStateError_data()
    {
        QTest::addColumn<std::optional<double>>("markedX");
        QTest::addColumn<bool>("askX");
        QTest::addColumn<QString>("message");

        QTest::newRow("x of an unmarked shot")
            << std::optional<double>() << true
            << QStringLiteral("Cannot compute errorX: shot 7 not marked yet");
        // One marked coordinate is not enough: with x marked and y missing, isMarked() must still
        // be false and errorY() must throw.
        QTest::newRow("y with only x marked") << std::optional<double>(
            4.0) << false << QStringLiteral("Cannot compute errorY: shot 7 not marked yet");
    }

    void errorOfAnUnmarkedShotIsAStateError()
    {
        QFETCH(std::optional<double>, markedX);
        QFETCH(bool, askX);
        QFETCH(QString, message);

        CalibrationShot shot;
        shot.number = 7;
        shot.type = CalibrationShotType::doppler;
        shot.markedX = markedX;
        QVERIFY(!shot.isMarked());
        try {
            (void)(askX ? shot.errorX() : shot.errorY());
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test too.
            QFAIL("no state error");
        } catch (const CalibrationStateError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    void typeHasItsStoredNames()
    {
        QCOMPARE(tarvex::training::toStoredName(CalibrationShotType::doppler),
            QStringLiteral("CalibrationShotType.doppler"));
        QCOMPARE(tarvex::training::fromStoredName<CalibrationShotType>(u"CalibrationShotType.doppler"),
            CalibrationShotType::doppler);
        // A name that matches no type reads as sensorOffset instead of failing.
        QCOMPARE(tarvex::training::fromStoredName<CalibrationShotType>(u"CalibrationShotType.unknown"),
            CalibrationShotType::sensorOffset);
    }
};

TARVEX_TEST_MAIN(tst_CalibrationShot)

#include "tst_calibration_shot.moc"
