/*
 * Checks small pieces of the solo screen's state and display logic directly, with no controller,
 * database or event loop: tabata and training aid values, the header's pulse curve and the mode
 * names. Each test builds its own values, so none depends on another or on their order.
 */
#include "solo/screen/header_pulse.h"
#include "solo/screen/solo_mode_labels.h"
#include "solo/screen/tabata_state.h"
#include "solo/screen/training_aid_state.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using training::MatchMode;

class tst_HomeScreenState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabataStatesCompareWithoutTheLastShot()
    {
        TabataState a;
        TabataState b;
        // Only the time of the last shot differs, and the states still count as equal. A changed
        // totalShots then makes them unequal.
        b.lastShotTime = QDateTime::currentDateTime();
        QVERIFY(a == b);
        b.totalShots = 1;
        QVERIFY(!(a == b));
    }

    void tabataMapForm()
    {
        TabataState state;
        state.currentPhase = TabataPhase::alert;
        const Json map = state.toMap();
        // Comparing the dumped text fixes the order of the keys as well as the values. The phase
        // is written with its type name in front, and an unset shot time becomes null.
        QCOMPARE(QString::fromStdString(map.dump()),
            QStringLiteral(
                "{\"isEnabled\":false,\"restDuration\":10,\"alertDuration\":3,\"firingDuration\":5,"
                "\"currentPhase\":\"TabataPhase.alert\",\"remainingTime\":10,\"totalShots\":0,"
                "\"lastShotTime\":null}"));
    }

    void trainingAidsExcludeEachOther()
    {
        TrainingAidState aids;
        aids.rhythm = true;
        // Switching one aid on clears the one that was active, here rhythm, which was set directly
        // as a field.
        aids.setFollowThrough(true);
        QVERIFY(!aids.rhythm);
        aids.setStaminaMode(StaminaMode::pyramid);
        QVERIFY(!aids.followThrough);
        // Switching off an aid that is already off must leave the active one alone, so pyramid
        // stays.
        aids.setFollowThrough(false);
        QCOMPARE(aids.staminaMode, StaminaMode::pyramid);
    }

    void headerPulse_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("value");

        QTest::newRow("start") << 0.0 << 0.0;
        // One cycle is laid out in twelfths: the value climbs to 1 at 4/12, holds, falls through
        // 0.5 at 8/12 and rests at 0 near the end.
        QTest::newRow("half way up") << 2.0 / 12 << 0.5;
        QTest::newRow("top") << 4.0 / 12 << 1.0;
        QTest::newRow("holding") << 4.5 / 12 << 1.0;
        QTest::newRow("half way down") << 8.0 / 12 << 0.5;
        QTest::newRow("resting") << 11.5 / 12 << 0.0;
        // Progress beyond 1 wraps round, so 1 + 2/12 gives the same 0.5 as 2/12.
        QTest::newRow("next cycle") << 1.0 + 2.0 / 12 << 0.5;
    }

    void headerPulse()
    {
        QFETCH(double, progress);
        QFETCH(double, value);
        QVERIFY(std::abs(headerPulseValue(progress) - value) < 1e-3);
        // The scale grows by at most 5 percent: a value of 0.5 gives 1.025 and the top gives 1.05.
        QVERIFY(std::abs(headerPulseScale(progress) - (1.0 + 0.05 * value)) < 1e-3);
    }

    void modeLabels_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tile");

        QTest::newRow("60") << MatchMode::match60 << QStringLiteral("60 Shot Match")
                            << QStringLiteral("60 Shot");
        // Label and tile text are separate and may differ, as here, or be the same, as in the next
        // row.
        QTest::newRow("academy") << MatchMode::txAcademy << QStringLiteral("Tarvex Academy")
                                 << QStringLiteral("TX Academy");
        QTest::newRow("catch me") << MatchMode::catchMe << QStringLiteral("Zirav Ov If You Can")
                                  << QStringLiteral("Zirav Ov If You Can");
    }

    void modeLabels()
    {
        QFETCH(MatchMode, mode);
        QFETCH(QString, label);
        QFETCH(QString, tile);
        QCOMPARE(modeLabel(mode), label);
        QCOMPARE(modeTileLabel(mode), tile);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_HomeScreenState)
#include "tst_home_screen_state.moc"
