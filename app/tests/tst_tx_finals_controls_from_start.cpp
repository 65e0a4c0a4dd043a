/*
 * Plays a two-lane range final from application start, confirms its controls are on screen, ends
 * it with End Now and waits for the completion label to take their place. The helpers of
 * tx_finals_app.h carry the navigation, with fake targets standing in for lanes 3 and 4. QtTest
 * calls cleanup() after the test even when a check has returned early, so the simulation is ended
 * either way.
 */
#include "range_simulation_app.h"
#include "tx_finals_app.h"

#include "tests/support/test_runner.h"

namespace tst_tx_finals_controls_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstTxFinalsControlsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // A range final ended with End Now: its control bar gives way to "Final complete", no control
    // of the final left to press.
    void aFinishedFinalShowsOnlyThatItIsComplete()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes(QList<int> { 3, 4 });
        const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
        simulation::TxFinalsLiveScreen* live = startTwoLaneFinal(app, nav, ids);
        QVERIFY(live != nullptr);
        const QStringList controls { "txFinalsPacing", "txFinalsNext", "txFinalsAnnouncer", "txFinalsGate",
            "txFinalsAddTime_15", "txFinalsAddTime_30", "txFinalsAddTime_60", "txFinalsCrowd", "txFinalsShotSounds",
            "txFinalsMatchAudio", "txFinalsPause", "txFinalsEndNow" };
        // Requiring each control here gives the later absence check its meaning: a misspelt object
        // name fails now instead of passing there as a missing widget.
        for (const QString& name : controls) {
            QWidget* control = live->findChild<QWidget*>(name);
            QVERIFY2(control != nullptr && control->isVisible(), qPrintable(name));
        }
        QLabel* notYet = live->findChild<QLabel*>(QStringLiteral("txFinalsControlsComplete"));
        QVERIFY(notYet == nullptr || !notYet->isVisible());

        QVERIFY(answerEndNow(app, live, QStringLiteral("txFinalsEndConfirm")));
        QVERIFY(waitUntil([&] { return live->engine().isComplete(); }));
        QVERIFY(waitUntil([&] {
            QLabel* done = live->findChild<QLabel*>(QStringLiteral("txFinalsControlsComplete"));
            return done != nullptr && done->isVisible() && done->text() == QStringLiteral("Final complete");
        }));
        // A control may be deleted or just hidden; both count as gone. The skip button is added
        // here and was not required earlier.
        for (const QString& name : controls + QStringList { "txFinalsSkipSighting" }) {
            QWidget* control = live->findChild<QWidget*>(name);
            QVERIFY2(control == nullptr || !control->isVisible(), qPrintable(name));
        }
    }
};

TARVEX_TEST_MAIN(TstTxFinalsControlsFromStart)
} // namespace tst_tx_finals_controls_from_start
#include "tst_tx_finals_controls_from_start.moc"
