/*
 * Walks one simulated final from lineup to finish by clicking its widgets, and at each stop
 * measures layout and text contrast at two window sizes. One lambda does the shared measuring: an
 * empty string from it means the stop passed, and anything else becomes the failure message. The
 * stops depend on their order, since each is reached through the one before: player sheet, target
 * sheet, running final, held window, finished final. Each picker sheet is dismissed before the
 * next click on the lineup.
 */
#include "tx_finals_app.h"

#include "tests/support/drawn_contrast.h"
#include "tests/support/layout_check.h"
#include "tests/support/test_runner.h"
#include "tests/support/window_contrast.h"

namespace tst_tx_finals_layout_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstTxFinalsLayoutFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after the test function even when a failed QVERIFY returned early, so a
    // run is ended on failure too. The locals of the test body are already destroyed by then.
    void cleanup() { SimulationRun::end(); }

    // The lineup's picker, the live final's clock, standings and controls, the held window's
    // question and the complete final's summary, each at 1280 x 800 and 1920 x 1080: the screen
    // keeps to its window, every text is inside it, whole and legible on its own face.
    void theLiveFinalIsReadWholeInItsWindow()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        SimulationTargets fakes(QList<int> { 3, 4 });
        const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
        // Returns the faults still present at this size, one per line.
        const auto fitsAt = [&](const QSize& size) {
            run.app.window.resize(size);
            tarvex::test::spinFor(400);
            // The virtual lanes keep shooting while the live final is looked at: a total that just
            // gained a digit is laid out on the next pass, so only what stays wrong is a fault.
            QStringList found;
            // The result of the wait is not checked: on a timeout, the list still holds what the
            // last poll found, and that is what gets returned.
            waitUntil(
                [&] {
                    // Without this, a fault that has since settled would stay in the list and the
                    // wait could never succeed.
                    found.clear();
                    // Qt does not shrink a window below its minimum size, so contents that need
                    // more room show up here. Asked for 1280x800 with contents needing a width of
                    // 1300, this reports 1300x800.
                    if (run.app.window.size() != size) {
                        found << QStringLiteral("the window grew to %1x%2")
                                     .arg(run.app.window.width())
                                     .arg(run.app.window.height());
                    }
                    for (const LayoutFault& fault : layoutFaults(run.app.window)) {
                        found << fault.key + QStringLiteral(": ") + fault.detail;
                    }
                    found << lowContrastTexts(run.app.window);
                    return found.isEmpty();
                },
                3000);
            return found.join(QLatin1Char('\n'));
        };
        const QList<QSize> sizes { QSize(1280, 800), QSize(1920, 1080) };
        simulation::TxFinalsLineupScreen* lineup = readyTwoLaneLineup(run.app, nav, ids);
        QVERIFY(lineup != nullptr);
        QWidget* sheet = openPlayerSheet(run.app, lineup, 1);
        QVERIFY(sheet != nullptr);
        for (const QSize& size : sizes) {
            const QString faults = fitsAt(size);
            QVERIFY2(faults.isEmpty(), qPrintable(faults));
            // Disabled player rows are passed over whatever their contrast; a visible, enabled one
            // at 4.4 fails with its name and value.
            for (QPushButton* row : sheet->findChildren<QPushButton*>()) {
                if (row->objectName().startsWith(QStringLiteral("finalsPickPlayer_")) && row->isVisible()
                    && row->isEnabled()) {
                    const double contrast = drawnContrast(*row);
                    QVERIFY2(contrast >= 4.5,
                        qPrintable(row->objectName() + QStringLiteral(" ") + QString::number(contrast)));
                }
            }
        }
        // The QPointer becomes null if the overlay is deleted, so the wait below can test it after
        // the dismissal. The null check has to come before isFinished().
        QPointer<shell::ModalOverlay> overlay = overlayHolding(sheet);
        overlay->dismiss();
        QVERIFY(waitUntil([&] { return !overlay || overlay->isFinished(); }));
        // The loop above ends at 1920x1080, so the next step starts again from the smaller size.
        run.app.window.resize(sizes.first());
        QVERIFY(clickWhenShown(lineup, QStringLiteral("txFinalsPickTarget_1")));
        QWidget* targets = nullptr;
        // The predicate also stores the sheet it finds, which the checks below go on to use.
        QVERIFY(waitUntil([&] {
            return (targets = shownOverlayContent(run.app.window, QStringLiteral("targetPickSheet")))
                != nullptr;
        }));
        for (const QSize& size : sizes) {
            const QString faults = fitsAt(size);
            QVERIFY2(faults.isEmpty(), qPrintable(faults));
            for (QPushButton* row : targets->findChildren<QPushButton*>()) {
                // Unlike the player rows, disabled target rows are measured as well.
                if (row->objectName().startsWith(QStringLiteral("targetPick_")) && row->isVisible()) {
                    const double contrast = drawnContrast(*row);
                    QVERIFY2(contrast >= 4.5,
                        qPrintable(row->objectName() + QStringLiteral(" ") + QString::number(contrast)));
                }
            }
        }
        overlay = overlayHolding(targets);
        overlay->dismiss();
        QVERIFY(waitUntil([&] { return !overlay || overlay->isFinished(); }));
        run.app.window.resize(sizes.first());

        QVERIFY(clickWhenShown(lineup, QStringLiteral("txFinalsStartFinal")));
        // Read directly after the click, so the live screen must already be on top by then; a
        // screen of another type gives null and fails the next check.
        auto* live = qobject_cast<simulation::TxFinalsLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(waitUntil([&] { return live->isStarted(); }, 15000));
        for (const QSize& size : sizes) {
            const QString faults = fitsAt(size);
            QVERIFY2(faults.isEmpty(), qPrintable(faults));
            // Every control of the bar in view as it stands, none cut or scrolled away.
            for (const char* name : { "txFinalsClockTime", "txFinalsEndNow", "txFinalsPacing", "txFinalsNext",
                     "txFinalsAnnouncer", "txFinalsGate", "txFinalsAddTime_15", "txFinalsAddTime_30",
                     "txFinalsAddTime_60", "txFinalsCrowd", "txFinalsShotSounds", "txFinalsMatchAudio",
                     "txFinalsPause", "txFinalsSkipSighting" }) {
                auto* shown = live->findChild<QWidget*>(QLatin1String(name));
                QVERIFY2(shown != nullptr && shown->isVisible(), name);
                // Translates the control into window coordinates. In a 1280 wide window, a control
                // 200 wide at x 1100 would reach 1299 and fail.
                const QRect inWindow(shown->mapTo(&run.app.window, QPoint(0, 0)), shown->size());
                QVERIFY2(run.app.window.rect().contains(inWindow), name);
                // A control can lie inside the window rectangle and still be clipped by a scroll
                // area or covered by a sibling. Comparing the visible region with the full
                // rectangle catches both.
                QVERIFY2(shown->visibleRegion() == QRegion(shown->rect()),
                    qPrintable(QStringLiteral("%1 at %2x%3")
                                   .arg(QLatin1String(name))
                                   .arg(size.width())
                                   .arg(size.height())));
            }
        }
        run.app.window.resize(sizes.first());

        // Series 1 left to run out with the real lanes owing shots: the held window's question.
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsSkipSighting")));
        // Each pass moves the simulated clock on by 1000 ms and lets the resulting events run,
        // stopping once an overlay opens. The limit of 400 simulated seconds keeps the loop
        // finite; if no dialog came up, the null check below fails.
        for (int second = 0; second < 400 && !openOverlay(run.app.window); ++second) {
            run.ticks->advance(1000);
            QCoreApplication::processEvents();
        }
        QWidget* held = shownOverlayContent(run.app.window, QStringLiteral("txFinalsExpiryDialog"));
        QVERIFY(held != nullptr);
        for (const QSize& size : sizes) {
            const QString faults = fitsAt(size);
            QVERIFY2(faults.isEmpty(), qPrintable(faults));
        }
        // The held window has to be closed first, as ending the final is a separate question asked
        // on the live screen.
        QVERIFY(clickWhenShown(held, QStringLiteral("txFinalsCloseHeld")));
        QVERIFY(answerEndNow(run.app, live, QStringLiteral("txFinalsEndConfirm")));
        QVERIFY(waitUntil([&] { return live->engine().isComplete(); }));
        // Engine completion alone does not show that the summary widgets exist, so the export
        // button is awaited before anything is measured.
        QVERIFY(waitUntil(
            [&] { return live->findChild<QWidget*>(QStringLiteral("txFinalsExportPdf")) != nullptr; }));
        for (const QSize& size : sizes) {
            const QString faults = fitsAt(size);
            QVERIFY2(faults.isEmpty(), qPrintable(faults));
        }
    }
};

TARVEX_TEST_MAIN(TstTxFinalsLayoutFromStart)
} // namespace tst_tx_finals_layout_from_start
#include "tst_tx_finals_layout_from_start.moc"
