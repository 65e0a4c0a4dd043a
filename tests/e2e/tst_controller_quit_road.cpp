/*
 * Starts the range controller as a child process and quits it from three states: idle at its first
 * chooser, in the middle of a two-shooter match, and after a final that was ended early. One test
 * body serves the three data rows, and the enum picks which road is walked before the quit is
 * triggered. The fake targets are saved into a temporary home before the process starts, so that
 * order must hold. The outcome is read from outside: the child's log, its exit status and code,
 * and for the match the session rows left in the home.
 */
#include "tests/support/simulation_process_road.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::test;

namespace
{

enum class BeforeQuit { nothing, simulation, final };

// Range-use choice → TX ACADEMY → TX FINALS → Men → Pistol → the first final listed, two real
// shooters on the first two fake targets, started and ended at once with End Now.
bool runFinalToItsEnd(AppProcess& app, KillTargets& fakes)
{
    // The first click has no wait of its own: the caller must already have seen the range-use
    // chooser. After it, each click waits for its element to be shown, and the chain stops at the
    // first step that fails.
    if (!(app.click(QStringLiteral("rangeUseCard2")) && app.waitShown(QStringLiteral("simCardTxFinals"))
            && app.click(QStringLiteral("simCardTxFinals")) && app.waitShown(QStringLiteral("simChoice_Men"))
            && app.click(QStringLiteral("simChoice_Men")) && app.waitShown(QStringLiteral("simChoice_Pistol"))
            && app.click(QStringLiteral("simChoice_Pistol")))) {
        return false;
    }
    bool opened = false;
    // Tries two rows in order. A row that does not show within 3 seconds, or whose start button
    // never appears, leaves opened false and hands over to the next; once one is open the other is
    // skipped.
    for (const char* final : { "apm_wc_f8", "apm_mc_f7" }) {
        const QString row = QStringLiteral("txFinalsRow_") + QLatin1String(final);
        if (!opened && app.waitShown(row, 3000)) {
            opened = app.click(row) && app.waitShown(QStringLiteral("txFinalsStartFinal"));
        }
    }
    if (!opened || !app.waitShown(QStringLiteral("txFinalsRealShooters_2"))
        || !app.click(QStringLiteral("txFinalsRealShooters_2"))) {
        return false;
    }
    for (int card = 1; card <= 2; ++card) {
        const QString target
            = QStringLiteral("targetPick_127.0.0.%1:%2").arg(card + 1).arg(fakes.lane(card).port());
        const QString player = QStringLiteral("finalsPickPlayer_shooter-%1").arg(card);
        const QString pickTarget = QStringLiteral("txFinalsPickTarget_%1").arg(card);
        const QString pickPlayer = QStringLiteral("txFinalsPickPlayer_%1").arg(card);
        // After a pick, its entry must vanish before the next click, so that click does not land
        // while the old list is still open.
        if (!(app.waitShown(pickTarget) && app.click(pickTarget) && app.waitShown(target, 30000)
                && app.click(target) && waitUntil([&] { return !app.shown(target); }, 10000)
                && app.waitShown(pickPlayer) && app.click(pickPlayer) && app.waitShown(player)
                && app.click(player) && waitUntil([&] { return !app.shown(player); }, 10000))) {
            return false;
        }
    }
    // The introduction's log line is awaited first, so End Now is pressed on a final that has
    // really begun.
    return app.click(QStringLiteral("txFinalsStartFinal"))
        && app.waitLogged(QStringLiteral("Introducing the finalists."), 1, 30000)
        && app.waitShown(QStringLiteral("txFinalsEndNow")) && app.click(QStringLiteral("txFinalsEndNow"))
        && app.waitShown(QStringLiteral("txFinalsEndConfirm"))
        && app.click(QStringLiteral("txFinalsEndConfirm"))
        && waitUntil(
            [&] {
                return app.text(QStringLiteral("txFinalsCompleteSummary"))
                    == QStringLiteral("FINAL COMPLETE");
            },
            15000);
}

} // namespace

// Lets the enum travel in a QVariant from the data rows to QFETCH. The macro specialises a Qt
// template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(BeforeQuit)

class tst_ControllerQuitRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quittingTheControllerEndsTheProcessCleanly_data()
    {
        QTest::addColumn<BeforeQuit>("before");
        QTest::newRow("after nothing") << BeforeQuit::nothing;
        QTest::newRow("after a simulation") << BeforeQuit::simulation;
        QTest::newRow("after a final") << BeforeQuit::final;
    }

    // File → Quit of the range controller: the quit handshake answers, and the process ends of
    // itself with code 0; no service of the controller is left to the process's exit.
    void quittingTheControllerEndsTheProcessCleanly()
    {
        QFETCH(BeforeQuit, before);
        // Declared before the process object, so the folder is removed only after that object is
        // destroyed.
        QTemporaryDir home;
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes(2);
        fakes.save(home.path());
        AppProcess app(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(app.connectDriver());
        QVERIFY2(app.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(app)));
        if (before == BeforeQuit::simulation) {
            RunWatchers watchers;
            QVERIFY2(startTwoShooterMatch(app, fakes, home.path(), watchers), qPrintable(logTail(app)));
            // The quit must meet a match with a shot in it, so the test goes on only once the home
            // reports one shot for shooter-1.
            fakes.lane(1).sendShot(0.5, 0.5);
            QVERIFY(waitUntil(
                [&] { return shotsOf(home.path(), QStringLiteral("shooter-1")) == QStringLiteral("1"); },
                15000));
        } else if (before == BeforeQuit::final) {
            QVERIFY2(runFinalToItsEnd(app, fakes), qPrintable(logTail(app)));
        }
        QVERIFY(app.call({ QStringLiteral("trigger"), QStringLiteral("quitAction") })
                    .startsWith(QStringLiteral("ok")));
        // Exit status and code mean something only after the process has ended, so this wait comes
        // before they are read.
        QVERIFY2(waitUntil([&] { return !app.isRunning(); }, 20000), qPrintable(logTail(app)));
        QVERIFY2(app.logCount(QStringLiteral("tarvex: quit approved")) == 1, qPrintable(logTail(app)));
        // Checked before the code, because Qt gives no valid exit code for a crashed process.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QVERIFY2(app.exitCode() == 0, qPrintable(logTail(app)));
        // DISTINCT folds equal states into one, so the text matches only if all simulation
        // sessions share that state; a second state would add a comma and another word.
        if (before == BeforeQuit::simulation) {
            // The run quit in the middle keeps its rows as every session still going is stored.
            QCOMPARE(readValue(home.path(),
                         QStringLiteral(
                             "SELECT group_concat(DISTINCT status) FROM sessions WHERE isSimulation = 1")),
                QStringLiteral("in_progress"));
        }
    }
};

TARVEX_TEST_MAIN(tst_ControllerQuitRoad)
#include "tst_controller_quit_road.moc"
