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
        const CalibrationShot shot { .number = 3, .x = 1.0, .y = 2.0, .markedX = 4.0, .markedY = 6.0 };
        QVERIFY(shot.isMarked());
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
        QTest::newRow("y with only x marked") << std::optional<double>(
            4.0) << false << QStringLiteral("Cannot compute errorY: shot 7 not marked yet");
    }

    void errorOfAnUnmarkedShotIsAStateError()
    {
        QFETCH(std::optional<double>, markedX);
        QFETCH(bool, askX);
        QFETCH(QString, message);

        const CalibrationShot shot { .number = 7, .type = CalibrationShotType::doppler, .markedX = markedX };
        QVERIFY(!shot.isMarked());
        try {
            (void)(askX ? shot.errorX() : shot.errorY());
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
        QCOMPARE(tarvex::training::fromStoredName<CalibrationShotType>(u"CalibrationShotType.unknown"),
            CalibrationShotType::sensorOffset);
    }
};

TARVEX_TEST_MAIN(tst_CalibrationShot)

#include "tst_calibration_shot.moc"
