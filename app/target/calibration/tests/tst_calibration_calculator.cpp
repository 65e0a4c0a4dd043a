/*
 * Checks the calibration arithmetic from marked shots to the texts and commands that come out of
 * it. Small builders make shot lists in plan order (four diagonals, the centre, then the Doppler
 * ring) with known errors, and the calculation tests hand such a list to computeSensorCalibration
 * with a current Doppler value. Data-driven slots come in pairs: the _data slot fills a table, and
 * the slot of the same name runs once per row. The tests share no state.
 */
#include "target/calibration/calibration_calculator.h"
#include "target/calibration/calibration_commands.h"
#include "target/calibration/calibration_shot_plan.h"

#include "tests/support/test_runner.h"
#include <QTest>
#include <QtMath>

#include <array>
#include <cmath>

using namespace tarvex;
using namespace tarvex::target;
using namespace tarvex::target::calibration;

namespace
{

struct Offset {
    double dx = 0.0;
    double dy = 0.0;
};
using Residuals = std::array<Offset, 4>;

// Shots at the plan's aim points whose marks sit `offset` away: the error of each shot is
// exactly its offset, so the tables read as errors.
CalibrationShot markedShot(int number, Offset offset)
{
    // The shot is reported at 0, 0 whatever its number, so mark minus report is the offset itself:
    // 3, 4 is an error 5 mm long. The number still picks the plan entry.
    CalibrationShot shot = plannedShot(number, 0.0, 0.0);
    shot.markedX = offset.dx;
    shot.markedY = offset.dy;
    return shot;
}

// Five sensor shots: the four diagonals' errors are the centre's plus each residual.
QList<CalibrationShot> sensorShots(Offset center, const Residuals& residuals)
{
    QList<CalibrationShot> shots;
    // Index 0 to 3 becomes plan number 1 to 4, so residuals run NORTH, EAST, SOUTH, WEST. With a
    // centre of 1, 0 and a third residual of 3, -4 the SOUTH mark lands at 4, -4; taking the
    // centre's error off again gives back the 5 mm residual.
    for (int i = 0; i < 4; ++i) {
        shots.append(markedShot(i + 1, { center.dx + residuals[i].dx, center.dy + residuals[i].dy }));
    }
    // The centre has to come fifth: it is plan number 5, and the biased-target test reads its
    // error from shots[4].
    shots.append(markedShot(5, center));
    return shots;
}

// Four Doppler shots marked on a circle of `trueRadius`, reported on one of `reportedRadius`.
QList<CalibrationShot> dopplerShots(double trueRadius, double reportedRadius)
{
    // Unit vectors up, right, down and left, as y grows downward. They add up to zero, so an error
    // shared by the four shots would largely cancel in a mean of radial errors.
    const std::array<std::pair<double, double>, 4> directions { { { 0, -1 }, { 1, 0 }, { 0, 1 }, { -1, 0 } } };
    QList<CalibrationShot> shots;
    for (int i = 0; i < 4; ++i) {
        const auto [ux, uy] = directions[i];
        // Numbers 6 to 9 are the Doppler entries. For radii 50 and 51 the first shot is marked at
        // 0, -50 and reported at 0, -51.
        CalibrationShot shot = plannedShot(6 + i, ux * reportedRadius, uy * reportedRadius);
        shot.markedX = ux * trueRadius;
        shot.markedY = uy * trueRadius;
        shots.append(shot);
    }
    return shots;
}

QStringList commandTexts(const CalibrationResult& result)
{
    QStringList texts;
    for (const Json& command : calibrationCommands(result)) {
        texts.append(jsonText(command));
    }
    return texts;
}

constexpr Residuals noResiduals {};

} // namespace

// QTest keeps table cells as meta types, so addColumn and QFETCH need both types declared. The
// macro has to stand at global scope.
Q_DECLARE_METATYPE(Offset)
Q_DECLARE_METATYPE(Residuals)

class tst_CalibrationCalculator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planHasNineShotsInItsOrder()
    {
        const auto plan = calibrationShotPlan();
        QCOMPARE(plan.size(), std::size_t(9));
        QCOMPARE(plan[0].point, QStringLiteral("NORTH"));
        QCOMPARE(plan[0].label, QStringLiteral("Top-Left"));
        QCOMPARE(plan[4].point, QStringLiteral("CENTER"));
        QCOMPARE(plan[4].type, CalibrationShotType::sensorOffset);
        QCOMPARE(plan[5].point, QStringLiteral("D_NORTH"));
        QCOMPARE(plan[8].label, QStringLiteral("Left (White)"));
        QCOMPARE(plan[8].type, CalibrationShotType::doppler);
        QCOMPARE(plannedShotCount(false), 5);
        QCOMPARE(plannedShotCount(true), 9);
        const CalibrationShot third = plannedShot(3, 1.5, -2.0);
        QCOMPARE(third.number, 3);
        QCOMPARE(third.point, QStringLiteral("SOUTH"));
        QCOMPARE(third.label, QStringLiteral("Bottom-Right"));
        QVERIFY(!third.isMarked());
    }

    void sensorCorrection_data()
    {
        QTest::addColumn<Offset>("center");
        QTest::addColumn<Residuals>("residuals");
        QTest::addColumn<bool>("sensorSpecific");
        QTest::addColumn<QList<int>>("values"); // calX, calY, then NORTH_X … WEST_Y
        QTest::addColumn<QString>("message");

        // calX and calY count tenths of a millimetre, so 1 mm to the right is 10. The sensor
        // values are whole millimetres on axes turned by 45 degrees: X is round(-(dx - dy) / sqrt
        // 2) and Y is round((dx + dy) / sqrt 2). For 1, 0 that is round(-0.707) = -1 and
        // round(0.707) = 1.
        QTest::newRow("centre off to the right") << Offset { 1.0, 0.0 } << noResiduals << false
                                                 << QList<int> { 10, 0, -1, 1, -1, 1, -1, 1, -1, 1 }
                                                 << QStringLiteral("Global bias detected (0.00mm residual). All "
                                                                   "sensors are consistent  -  global correction "
                                                                   "applied to all sensors.");
        // The error points down and calY comes out as -10, so the sign of y flips on the way. Both
        // turned values are round(0.707) = 1.
        QTest::newRow("centre off downward") << Offset { 0.0, 1.0 } << noResiduals << false
                                             << QList<int> { 0, -10, 1, 1, 1, 1, 1, 1, 1, 1 }
                                             << QStringLiteral("Global bias detected (0.00mm residual). All "
                                                               "sensors are consistent  -  global correction "
                                                               "applied to all sensors.");
        // The limit itself belongs to the per-sensor case. The values stay 0 even so, because 0.3
        // / sqrt 2 is 0.21 and rounds to nothing.
        const Offset at03 { 0.3, 0.0 };
        QTest::newRow("mean residual of exactly 0.3 mm is per sensor")
            << Offset {} << Residuals { at03, at03, at03, at03 } << true
            << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }
            << QStringLiteral("NORTH sensor offset detected (0.3mm). Per-sensor corrections will be applied.");
        const Offset below { 0.2999, 0.0 };
        QTest::newRow("mean residual just below 0.3 mm is global")
            << Offset {} << Residuals { below, below, below, below } << false
            << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }
            << QStringLiteral("Global bias detected (0.30mm residual). All sensors are consistent  -  global "
                              "correction applied to all sensors.");
        // The four residuals are each 1 mm long, so the largest is a tie, and the first in sensor
        // order is named.
        QTest::newRow("equal residuals name the first sensor")
            << Offset {}
            << Residuals { Offset { 1.0, 0.0 }, Offset { 0.0, 1.0 }, Offset { -1.0, 0.0 },
                   Offset { 0.0, -1.0 } }
            << true << QList<int> { 0, 0, -1, 1, 1, 1, 1, -1, -1, -1 }
            << QStringLiteral("NORTH sensor offset detected (1.0mm). Per-sensor corrections will be applied.");
        // The mean residual is (0 + 0 + 5 + 0.5) / 4 = 1.375 mm, well over 0.3. The centre gives
        // the shared -1, 1; SOUTH adds round(-(3 + 4) / sqrt 2) = -5 and round((3 - 4) / sqrt 2) =
        // -1, while WEST's 0.5 adds round(0.35) = 0.
        QTest::newRow("largest residual named, addends on top of the global value")
            << Offset { 1.0, 0.0 }
            << Residuals { Offset { 0.0, 0.0 }, Offset { 0.0, 0.0 }, Offset { 3.0, -4.0 },
                   Offset { 0.5, 0.0 } }
            << true << QList<int> { 10, 0, -1, 1, -1, 1, -1 + -5, 1 + -1, -1 + 0, 1 + 0 }
            << QStringLiteral("SOUTH sensor offset detected (5.0mm). Per-sensor corrections will be applied.");
    }

    void sensorCorrection()
    {
        QFETCH(Offset, center);
        QFETCH(Residuals, residuals);
        QFETCH(bool, sensorSpecific);
        QFETCH(QList<int>, values);
        QFETCH(QString, message);

        const CalibrationResult result
            = CalibrationCalculator().computeSensorCalibration(sensorShots(center, residuals), 55.0);
        QCOMPARE(result.sensorSpecific, sensorSpecific);
        const QList<int> actual { result.calX, result.calY, result.northX, result.northY, result.eastX,
            result.eastY, result.southX, result.southY, result.westX, result.westY };
        QCOMPARE(actual, values);
        QCOMPARE(result.sensorMessage, message);
    }

    void globalCorrectionSizeLooksAtTheSharedValues()
    {
        // A centre 4 mm off on both axes gives gX = round(-(2.828 - 2.828)) = 0, gY = round(5.656) = 6.
        const CalibrationResult result
            = CalibrationCalculator().computeSensorCalibration(sensorShots({ 4.0, 4.0 }, noResiduals), 55.0);
        QVERIFY(!result.sensorSpecific);
        QCOMPARE(result.northX, 0);
        QCOMPARE(result.westY, 6);
        // 6 mm counts as large and as too large at once, so code that tells the two apart has to
        // ask correctionTooLarge first.
        QVERIFY(result.largeCorrection());
        QVERIFY(result.correctionTooLarge());

        const CalibrationResult small
            = CalibrationCalculator().computeSensorCalibration(sensorShots({ 1.0, 1.0 }, noResiduals), 55.0);
        // 1 mm on both axes gives 0 and round(1.414) = 1. The largest value is not 10, so calX and
        // calY in their tenths do not count towards it.
        QCOMPARE(small.largestSensorValue(), 1);
        QVERIFY(!small.largeCorrection());
    }

    void meanErrorCountsTheRawErrorsOfAllFiveShots()
    {
        // Centre 3-4-5 off, the four others 0 off in raw terms: mean = 5 / 5.
        QList<CalibrationShot> shots;
        // Seen from the centre's error these four shots each have a 5 mm residual, so a mean of
        // residuals could not give the expected 1.0.
        for (int number = 1; number <= 4; ++number) {
            shots.append(markedShot(number, {}));
        }
        shots.append(markedShot(5, { 3.0, 4.0 }));
        const CalibrationResult result = CalibrationCalculator().computeSensorCalibration(shots, 55.0);
        QCOMPARE(result.meanError, 1.0);
    }

    void fiveShotCalibrationHasNoDoppler()
    {
        const CalibrationResult result
            = CalibrationCalculator().computeSensorCalibration(sensorShots({ 1.0, 0.0 }, noResiduals), 70.0);
        QVERIFY(!result.dopplerCalibrated);
        QCOMPARE(result.currentDoppler, 70.0);
        QCOMPARE(result.newDoppler, 70.0);
        QCOMPARE(result.dopplerDelta, 0.0);
        QVERIFY(result.dopplerMessage.isEmpty());
        QCOMPARE(result.toString(), QStringLiteral("CalibrationResult(sensorSpecific=false, meanError=1.00mm)"));
        // The sensor commands go out in the global case as well, one key per JSON object, without
        // calX and calY. The extra parentheses keep the commas inside the braces from splitting
        // the macro's arguments.
        QCOMPARE(commandTexts(result),
            (QStringList { R"({"NORTH_X":-1})", R"({"NORTH_Y":1})", R"({"EAST_X":-1})", R"({"EAST_Y":1})",
                R"({"SOUTH_X":-1})", R"({"SOUTH_Y":1})", R"({"WEST_X":-1})", R"({"WEST_Y":1})" }));
        QCOMPARE(calibrationAppliedMessage(result), QStringLiteral("Sensor calibration applied"));
    }

    void doppler_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("trueRadius");
        QTest::addColumn<double>("reportedRadius");
        QTest::addColumn<double>("newDoppler");
        QTest::addColumn<double>("delta");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("dopplerCommand"); // empty: none sent
        QTest::addColumn<bool>("large");

        // At a 50 mm radius 1 mm of radial error is worth 4.0 of DOPPLER: reading 1 mm out takes
        // 55 to 59, reading 1 mm in takes it to 51.
        QTest::newRow("reading 1 mm out at 50 mm") << 55.0 << 50.0 << 51.0 << 59.0 << 4.0
                                                   << QStringLiteral("Shots reading too far out by 1.0mm avg. "
                                                                     "Increasing DOPPLER by 4.0.")
                                                   << QStringLiteral(R"({"DOPPLER":59.0})") << false;
        QTest::newRow("reading 1 mm in at 50 mm") << 55.0 << 50.0 << 49.0 << 51.0 << -4.0
                                                  << QStringLiteral("Shots reading too close in by 1.0mm avg. "
                                                                    "Decreasing DOPPLER by 4.0.")
                                                  << QStringLiteral(R"({"DOPPLER":51.0})") << false;
        // The ring reads 2 mm out here, yet a true radius of 10 mm gives no correction, so the
        // value stays at 55 and no command is sent.
        QTest::newRow("true radius of 10 mm or less") << 55.0 << 10.0 << 12.0 << 55.0 << 0.0
                                                      << QStringLiteral("Doppler is well-calibrated. No "
                                                                        "adjustment needed.")
                                                      << QString() << false;
        // 130 + 4 = 134 is cut to the upper limit of 120. The delta is taken after the cut: 120 -
        // 130 = -10.
        QTest::newRow("current value above the range") << 130.0 << 50.0 << 51.0 << 120.0 << -10.0
                                                       << QStringLiteral("Shots reading too close in by 1.0mm "
                                                                         "avg. Decreasing DOPPLER by 10.0.")
                                                       << QStringLiteral(R"({"DOPPLER":120.0})") << false;
        // 0.1 mm out gives 0.4. The result still carries the new value 55.4, but a change this
        // small leads neither to a command nor to an adjusting message.
        QTest::newRow("a change of 0.4 is not sent") << 55.0 << 50.0 << 50.1 << 55.4 << 0.4
                                                     << QStringLiteral("Doppler is well-calibrated. No "
                                                                       "adjustment needed.")
                                                     << QString() << false;
        // 4 mm in asks for -16, and 30 - 16 = 14 is raised to the lower limit of 20.
        QTest::newRow("clamped at the bottom") << 30.0 << 50.0 << 46.0 << 20.0 << -10.0
                                               << QStringLiteral("Shots reading too close in by 4.0mm avg. "
                                                                 "Decreasing DOPPLER by 10.0.")
                                               << QStringLiteral(R"({"DOPPLER":20.0})") << false;
        QTest::newRow("a large change") << 55.0 << 50.0 << 53.0 << 67.0 << 12.0
                                        << QStringLiteral("Shots reading too far out by 3.0mm avg. Increasing "
                                                          "DOPPLER by 12.0.")
                                        << QStringLiteral(R"({"DOPPLER":67.0})") << true;
    }

    void doppler()
    {
        QFETCH(double, current);
        QFETCH(double, trueRadius);
        QFETCH(double, reportedRadius);
        QFETCH(double, newDoppler);
        QFETCH(double, delta);
        QFETCH(QString, message);
        QFETCH(QString, dopplerCommand);
        QFETCH(bool, large);

        QList<CalibrationShot> shots = sensorShots({}, noResiduals);
        shots.append(dopplerShots(trueRadius, reportedRadius));
        const CalibrationResult result = CalibrationCalculator().computeSensorCalibration(shots, current);
        QVERIFY(result.dopplerCalibrated);
        QCOMPARE(result.currentDoppler, current);
        QVERIFY(qAbs(result.newDoppler - newDoppler) < 1e-9);
        QVERIFY(qAbs(result.dopplerDelta - delta) < 1e-9);
        QCOMPARE(result.dopplerMessage, message);
        QCOMPARE(result.largeDopplerCorrection(), large);
        QVERIFY(!result.dopplerCorrectionTooLarge());
        const QStringList commands = commandTexts(result);
        // The eight sensor commands are sent even at zero; DOPPLER follows as the ninth and last
        // when the change is big enough.
        QCOMPARE(commands.size(), dopplerCommand.isEmpty() ? 8 : 9);
        QCOMPARE(commands.first(), QStringLiteral(R"({"NORTH_X":0})"));
        if (!dopplerCommand.isEmpty()) {
            QCOMPARE(commands.last(), dopplerCommand);
        }
        // The text goes by whether the Doppler phase was computed, so it names Doppler also for
        // the rows that send no DOPPLER command.
        QCOMPARE(calibrationAppliedMessage(result), QStringLiteral("Sensor and Doppler calibration applied"));
        QCOMPARE(result.toString(),
            QStringLiteral("CalibrationResult(sensorSpecific=false, meanError=0.00mm, doppler=%1->%2)")
                .arg(current, 0, 'f', 1)
                .arg(newDoppler, 0, 'f', 1));
    }

    void aBiasedTargetIsJudgedOnItsRoundness_data()
    {
        QTest::addColumn<double>("biasX");
        QTest::addColumn<double>("biasY");
        QTest::addColumn<double>("readOut"); // mm the Doppler ring reads too far out
        QTest::addColumn<double>("newDoppler");
        // The holes of the white ring as the user marks them: on one side of the face, as a
        // shooter's group can fall, so that the bias does not cancel over the four shots.
        QTest::newRow("bias right and up, round") << 1.0 << -0.5 << 0.0 << 55.0;
        QTest::newRow("bias left and down, round") << -1.5 << 0.8 << 0.0 << 55.0;
        QTest::newRow("no bias, round") << 0.0 << 0.0 << 0.0 << 55.0;
        QTest::newRow("bias right and up, reading 1 mm out") << 1.0 << -0.5 << 1.0 << 59.0;
    }

    void aBiasedTargetIsJudgedOnItsRoundness()
    {
        QFETCH(double, biasX);
        QFETCH(double, biasY);
        QFETCH(double, readOut);
        QFETCH(double, newDoppler);
        // Every shot reads `bias` away from its hole; the sensor shots' errors are all the
        // centre's, the correction the sensors get.
        QList<CalibrationShot> shots = sensorShots({ -biasX, -biasY }, noResiduals);
        constexpr double trueRadius = 50.0;
        // The directions stay within one quarter of the circle. With a bias of 1, -0.5 the shift
        // along the radius averages about 2.366 * 0.5 / 4 = 0.3 mm, which at 4 per millimetre
        // would move DOPPLER by about 1.2 if the bias were not taken out.
        const std::array<double, 4> degrees { 0.0, 30.0, 60.0, 90.0 };
        for (int i = 0; i < 4; ++i) {
            const double angle = qDegreesToRadians(degrees[i]);
            const double ux = std::cos(angle);
            const double uy = std::sin(angle);
            const double reported = trueRadius + readOut;
            // The report is the hole plus the bias, plus readOut along the radius. The centre
            // shot's error is minus the bias, so adding it leaves just readOut.
            CalibrationShot shot = plannedShot(6 + i, ux * reported + biasX, uy * reported + biasY);
            shot.markedX = ux * trueRadius;
            shot.markedY = uy * trueRadius;
            shots.append(shot);
        }
        const CalibrationResult result = CalibrationCalculator().computeSensorCalibration(shots, 55.0);
        QVERIFY(result.dopplerCalibrated);
        QVERIFY2(qAbs(result.newDoppler - newDoppler) < 1e-9, qPrintable(QString::number(result.newDoppler)));
        // Runs the Doppler step by itself on the four ring shots and the centre's error, to see
        // the mean radial error, positive when reading too far out.
        const DopplerAdjustment adjustment = CalibrationCalculator().computeDopplerCalibration(
            shots.mid(5), shots[4].errorX(), shots[4].errorY(), 55.0);
        QVERIFY2(qAbs(adjustment.meanRadialError - readOut) < 1e-9,
            qPrintable(QString::number(adjustment.meanRadialError)));
        QCOMPARE(commandTexts(result).size(), readOut == 0.0 ? 8 : 9);
        if (readOut == 0.0) {
            QCOMPARE(
                result.dopplerMessage, QStringLiteral("Doppler is well-calibrated. No adjustment needed."));
        }
    }

    void incompleteDopplerPhaseIsNotComputed()
    {
        QList<CalibrationShot> shots = sensorShots({}, noResiduals);
        // Three of the four ring shots are not enough: the phase is left out as a whole, while the
        // sensor shots still give their commands.
        shots.append(dopplerShots(50.0, 51.0).mid(0, 3));
        const CalibrationResult result = CalibrationCalculator().computeSensorCalibration(shots, 55.0);
        QVERIFY(!result.dopplerCalibrated);
        QCOMPARE(commandTexts(result).size(), 8);
    }
};

TARVEX_TEST_MAIN(tst_CalibrationCalculator)
#include "tst_calibration_calculator.moc"
