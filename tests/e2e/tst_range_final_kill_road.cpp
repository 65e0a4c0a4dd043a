#include "tests/support/simulation_process_road.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::test;

namespace
{

// Range-use choice → TX ACADEMY → TX FINALS → Men → Pistol → the first final listed.
bool openMenPistolFinal(AppProcess& app)
{
    if (!(app.click(QStringLiteral("rangeUseCard2")) && app.waitShown(QStringLiteral("simCardTxFinals"))
            && app.click(QStringLiteral("simCardTxFinals")) && app.waitShown(QStringLiteral("simChoice_Men"))
            && app.click(QStringLiteral("simChoice_Men")) && app.waitShown(QStringLiteral("simChoice_Pistol"))
            && app.click(QStringLiteral("simChoice_Pistol")))) {
        return false;
    }
    for (const char* final : { "apm_wc_f8", "apm_mc_f7" }) {
        const QString row = QStringLiteral("txFinalsRow_") + QLatin1String(final);
        if (app.waitShown(row, 3000)) {
            return app.click(row) && app.waitShown(QStringLiteral("txFinalsStartFinal"));
        }
    }
    return false;
}

// The lineup's card takes the fake target "LANE <card>" and the player "shooter-<card>".
bool seatFinalist(AppProcess& app, KillTargets& fakes, int card)
{
    const QString target
        = QStringLiteral("targetPick_127.0.0.%1:%2").arg(card + 1).arg(fakes.lane(card).port());
    const QString player = QStringLiteral("finalsPickPlayer_shooter-%1").arg(card);
    // The cards are built again as the lineup changes: each button is clicked once it is shown.
    const QString pickTarget = QStringLiteral("txFinalsPickTarget_%1").arg(card);
    const QString pickPlayer = QStringLiteral("txFinalsPickPlayer_%1").arg(card);
    return app.waitShown(pickTarget) && app.click(pickTarget) && app.waitShown(target, 30000)
        && app.click(target) && waitUntil([&] { return !app.shown(target); }, 10000)
        && app.waitShown(pickPlayer) && app.click(pickPlayer) && app.waitShown(player) && app.click(player)
        && waitUntil([&] { return !app.shown(player); }, 10000);
}

const QString kOpenFinalRows = QStringLiteral("SELECT COUNT(*) FROM sessions WHERE isSimulation = 1 AND "
                                              "academy_state_json IS NULL AND status = 'in_progress'");

} // namespace

class tst_RangeFinalKillRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The range controller killed right after "Introducing the finalists." leaves the final's rows in
    // progress; the next start of the application closes them, so no orphan stays in the saved list.
    void aFinalKilledAtItsStartLeavesNoRowInProgressAfterTheNextStart()
    {
        QTemporaryDir home;
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes(2);
        fakes.save(home.path());
        {
            AppProcess app(home.path(), killDriver(), freeDisplayPort());
            QVERIFY(app.connectDriver());
            QVERIFY2(
                app.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(tarvex::test::logTail(app)));
            QVERIFY2(openMenPistolFinal(app), qPrintable(tarvex::test::logTail(app)));
            QVERIFY(app.waitShown(QStringLiteral("txFinalsRealShooters_2")));
            QVERIFY(app.click(QStringLiteral("txFinalsRealShooters_2")));
            for (int card = 1; card <= 2; ++card) {
                QVERIFY2(seatFinalist(app, fakes, card), qPrintable(tarvex::test::logTail(app)));
            }
            QVERIFY(app.click(QStringLiteral("txFinalsStartFinal")));
            QVERIFY2(app.waitLogged(QStringLiteral("Introducing the finalists."), 1, 30000),
                qPrintable(tarvex::test::logTail(app)));
            QVERIFY(waitUntil(
                [&] { return readValue(home.path(), kOpenFinalRows) == QStringLiteral("2"); }, 15000));
            app.killHard();
            QVERIFY(!app.isRunning());
        }
        QCOMPARE(readValue(home.path(), kOpenFinalRows), QStringLiteral("2"));

        AppProcess again(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(again.connectDriver());
        QVERIFY2(
            again.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(tarvex::test::logTail(again)));
        QVERIFY(again.waitLogged(
            QStringLiteral("Closed an interrupted range final's rows: 2 removed without shots")));
        QCOMPARE(readValue(home.path(), kOpenFinalRows), QStringLiteral("0"));
        // Without a shot nothing of the final is kept; the players and targets are.
        QCOMPARE(
            readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM sessions WHERE isSimulation = 1")),
            QStringLiteral("0"));
        QCOMPARE(
            readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM players WHERE id LIKE 'shooter-%'")),
            QStringLiteral("2"));
        QVERIFY(again.closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_RangeFinalKillRoad)
#include "tst_range_final_kill_road.moc"
