/*
 * Drives a final in which two real lanes fire identical shots, so that they tie for last place and
 * the tie has to be settled by hand. A helper advances the simulated clock and fires for the lanes
 * still in until a given condition holds; it runs once up to the tie and once up to the second
 * elimination. Between those runs the checks act as the officer: pick the loser, skip to the
 * report and read the saved scoresheet. The pacing has to be back on automatic before the second
 * run, because the helper never presses NEXT.
 */
#include "modes/range_simulation/finals_clock_schedule.h"
#include "modes/range_simulation/finals_window_shots.h"
#include "saved_simulations_app.h"
#include "tx_finals_app.h"

#include "tests/support/test_runner.h"

namespace tst_tx_finals_shoot_off_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstTxFinalsShootOffFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Also runs when a check has failed half way, so the simulation run does not stay open.
    void cleanup() { SimulationRun::end(); }

    // Two real shooters level and last after shot 12: the officer picks the loser of their shoot-off,
    // then skips to the report for each eliminated shooter, which ends the final.
    void aRealShootOffAndTheEliminationSheetsEndTheFinal()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        SimulationTargets fakes(QList<int> { 3, 4 });
        const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
        simulation::TxFinalsLiveScreen* live = startTwoLaneFinal(run.app, nav, ids);
        QVERIFY(live != nullptr);
        simulation::AcademyFinalsSessionService& engine = live->engine();
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsSkipSighting")));

        // Both targets fire the same shots, far from the centre, in every window they are still in.
        const QList<QPair<int, FakeTarget*>> real { { 3, &fakes.lane(1) }, { 4, &fakes.lane(2) } };
        // Returns true as soon as the condition holds, and false if shots do not arrive or 3000
        // simulated seconds pass without it. The result goes back to the caller because QVERIFY's
        // plain return does not fit a lambda that returns a bool.
        const auto runUntil = [&](const std::function<bool()>& done) {
            for (int second = 0; second < 3000; ++second) {
                if (done()) {
                    return true;
                }
                const simulation::AcademyFinalsClockState& state = engine.clock().state();
                const int owed = simulation::expectedShotsOf(state.window);
                // No shots are sent while a tie is pending, as the officer's pick settles it, nor
                // in windows that expect none.
                if (state.windowOpen && owed > 0 && !engine.isTiePending()) {
                    for (const auto& [number, target] : real) {
                        // Structured bindings cannot be captured by a lambda before C++20, so the
                        // lane number is copied.
                        const int lane = number;
                        const auto fired = [&] {
                            return simulation::shotsOfWindow(state.window, state.shotNumber, lanes.getLane(lane)->matchShots)
                                .size();
                        };
                        // Ranked lanes stop firing, which is why the second run goes on with lane
                        // 3 alone.
                        if (engine.rules().finalRankOf(lane) || fired() >= owed) {
                            continue;
                        }
                        const std::size_t before = lanes.getLane(lane)->matchShots.size();
                        // Worked out once before sending, because fired() grows as the shots
                        // arrive and would cut the loop short.
                        const std::size_t missing = owed - fired();
                        for (std::size_t k = 0; k < missing; ++k) {
                            // The position depends on how many match shots the lane has already
                            // fired, not on the lane. With 5 fired, the next five go to x 18.25 up
                            // to 18.45 for both lanes, and this keeps their totals level.
                            target->sendShot(18.0 + 0.05 * static_cast<double>(before + k), 4.0);
                        }
                        if (!waitUntil([&] { return lanes.getLane(lane)->matchShots.size() >= before + missing; }, 15000)) {
                            return false;
                        }
                    }
                }
                // The second passes after the shots are recorded, so the window cannot close on
                // shots still under way.
                run.ticks->advance(1000);
                QCoreApplication::processEvents();
            }
            return done();
        };
        QVERIFY(runUntil([&] { return engine.isTiePending(); }));
        QCOMPARE(engine.tieLanes(), QList<int>({ 3, 4 }));
        // Totals are compared as whole tenths, so 87.3 and 87.30000001 both become 873 and a
        // rounding error in the sums does not matter.
        QCOMPARE(std::llround(engine.rules().totalOf(3) * 10), std::llround(engine.rules().totalOf(4) * 10));
        QWidget* dialog = shownOverlayContent(run.app.window, QStringLiteral("txFinalsShootOffDialog"));
        QVERIFY(dialog != nullptr);
        QCOMPARE(text(dialog, QStringLiteral("txFinalsShootOffDialogText")),
            QStringLiteral("Lanes 3, 4 tied for the line. Have them fire one extra shot on the line, then pick who lost "
                           "the shoot-off."));
        // The final cannot be ended while the shoot-off is undecided.
        QVERIFY(!pushButton(live, QStringLiteral("txFinalsEndNow"))->isEnabled());
        // The break waits on the shoot-off: MANUAL arms it, yet NEXT stays off until the loser is picked.
        QCOMPARE(engine.clock().state().window, simulation::AcademyFinalsWindow::breakGap);
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsPacing")));
        QCOMPARE(engine.clock().pacing(), simulation::TxFinalsPacing::manual);
        QVERIFY(engine.clock().state().armed);
        QVERIFY(waitUntil([&] { return pushButton(live, QStringLiteral("txFinalsNext"))->isVisible(); }));
        // A button that must stay off gives nothing to wait for, so the screen gets 100 ms in
        // which it could wrongly turn it on.
        spinFor(100);
        QVERIFY(!pushButton(live, QStringLiteral("txFinalsNext"))->isEnabled());
        // The same button switches back to automatic pacing, which the later run needs to move on
        // by clock ticks alone.
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsPacing")));
        QCOMPARE(engine.clock().pacing(), simulation::TxFinalsPacing::autoPacing);
        QVERIFY(clickWhenShown(dialog, QStringLiteral("txFinalsShootOffLoser_4")));
        // Lane 4 is ranked at once by the click, without a further tick of the clock.
        QCOMPARE(engine.rules().finalRankOf(4), std::optional<int>(8));
        QVERIFY(engine.lastElimination().has_value() && engine.lastElimination()->wasTieBrokenForReal);

        // Bea's sheet: skipping to her report leaves the final running for Ada.
        QWidget* sheet = shownOverlayContent(run.app.window, QStringLiteral("txFinalsEliminationSheet"));
        QVERIFY(sheet != nullptr);
        QCOMPARE(text(sheet, QStringLiteral("txFinalsEliminationHeadline")), QStringLiteral("ELIMINATED — Bea Marsh finished 8th"));
        // Skipping closes the overlay and may delete it; the guarded pointer covers both outcomes
        // in the wait below.
        QPointer<shell::ModalOverlay> shown = overlayHolding(sheet);
        QVERIFY(clickWhenShown(sheet, QStringLiteral("txFinalsSkipToReport")));
        QVERIFY(waitUntil([&] { return !shown || shown->isFinished(); }));
        QVERIFY(!engine.isComplete());
        // Her report is her scoresheet, saved and shared.
        QVERIFY(waitUntil([&] {
            return snackText(live).startsWith(QStringLiteral("Scoresheet saved: "))
                && snackText(live).contains(QStringLiteral("_scoresheet_4_"));
        }));
        // The path follows the 18 characters of "Scoresheet saved: ". A missing file has size 0
        // and fails as well.
        QVERIFY(QFileInfo(snackText(live).mid(18)).size() > 0);

        // Ada out next: her sheet's skip is the last real one, and the final is decided at once.
        QVERIFY(runUntil([&] { return engine.rules().finalRankOf(3).has_value(); }));
        // The earlier pointer belongs to lane 4's closed sheet, so the new one has to be looked
        // up.
        sheet = shownOverlayContent(run.app.window, QStringLiteral("txFinalsEliminationSheet"));
        QVERIFY(sheet != nullptr);
        QCOMPARE(text(sheet, QStringLiteral("txFinalsEliminationHeadline")), QStringLiteral("ELIMINATED — Ada Quill finished 7th"));
        QVERIFY(clickWhenShown(sheet, QStringLiteral("txFinalsSkipToReport")));
        // No tick is advanced between the click and this wait, so the skip itself must complete
        // the final.
        QVERIFY(waitUntil([&] { return engine.isComplete(); }));
        QVERIFY(waitUntil([&] { return snackText(live).contains(QStringLiteral("_scoresheet_3_")); }));
        // The simulated seats need a rank too, although their final was cut short.
        for (const simulation::TxFinalsStanding& standing : engine.standings()) {
            QVERIFY(standing.finalRank.has_value());
        }
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsLiveBack")));
        // The lineup was opened inside the start helper and no pointer to it was kept, so the type
        // of the top screen is checked instead.
        QVERIFY(waitUntil([&] { return qobject_cast<simulation::TxFinalsLineupScreen*>(nav->top()) != nullptr; }));
    }
};

TARVEX_TEST_MAIN(TstTxFinalsShootOffFromStart)
} // namespace tst_tx_finals_shoot_off_from_start
#include "tst_tx_finals_shoot_off_from_start.moc"
