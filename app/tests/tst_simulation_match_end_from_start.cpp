/*
 * Plays two championship runs from the same lineup and checks what is offered when each one ends.
 * The first reaches its time limit and is exported to a PDF, whose name, metadata, page shapes and
 * text are then read back; the second is ended by hand and its export put off. Simulated time
 * moves when the test advances the run's ticks, while shots, dialogs and the export are awaited in
 * real time. The order matters: the second run starts from the lineup that the first returns to.
 */
#include "saved_simulations_app.h"

#include "tests/support/test_runner.h"

namespace tst_simulation_match_end_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

class TstSimulationMatchEndFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after the test even if a check stopped it halfway, so a started run is ended in that
    // case too.
    void cleanup() { test::SimulationRun::end(); }

    // A run that ends offers its documents: the natural end as complete, an early end as ended.
    void aFinishedRunOffersItsDocuments()
    {
        using namespace tarvex::test;
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Gil Ross" });
        // Filled in by the helper through the pointer passed to it. It is kept because the test
        // later expects Back to land on this same screen and starts the second run from it.
        simulation::ChampionshipSimLineupScreen* lineup = nullptr;
        auto* live = startRunWithShooterOnLane1(app, nav, ids[0], &lineup);
        QVERIFY(live != nullptr);
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        // The shots are held back until the run's persistence lists lane 1, and no other lane, as
        // registered.
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes() == QList<int> { 1 }; }));
        fakes.lane(1).sendShot(0.0, 0.0);
        fakes.lane(1).sendShot(1.5, 0.5);
        // Both shots must be counted before the clock jumps, because the jump ends the match and a
        // shot still on its way would arrive after it.
        QVERIFY(waitUntil([&] { return lanes.getLane(1)->matchShotCount == 2; }, 15000));
        // Goes two seconds beyond the event's limit, so the end comes from the clock and not from
        // a button.
        run.ticks->advance(simulation::SimulationClock::limitMsFor(live->bridge().lineup().event) + 2000);
        QWidget* dialog = nullptr;
        // The assignment inside the condition stores the dialog on every poll, so the pointer is
        // set by the time the wait succeeds.
        QVERIFY(waitUntil([&] { return (dialog = shownOverlayContent(app.window, QStringLiteral("simMatchCompleteDialog"))) != nullptr; }, 15000));
        QCOMPARE(text(dialog, QStringLiteral("simMatchCompleteTitle")), QStringLiteral("Match Complete"));
        // Just the real part is fixed: one lane has a shooter. The rest of the line is left open
        // by matching the start.
        QVERIFY(text(dialog, QStringLiteral("simMatchCompleteCounts")).startsWith(QStringLiteral("1 real  ·  ")));
        QVERIFY(text(dialog, QStringLiteral("simMatchCompleteTime")).startsWith(QStringLiteral("Completed at ")));
        QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("simMatchTile_players"))->isEnabled());
        // Each tile's title and subtitle whole inside it at both desktop sizes.
        const QSize started = app.window.size();
        for (const QSize desktop : { QSize(1280, 800), QSize(1920, 1080) }) {
            app.window.resize(desktop);
            QVERIFY(waitUntil([&] { return app.window.size() == desktop; }));
            // The labels inside a tile are found by the tile's name plus a suffix, for example
            // simMatchTile_bothTitle and simMatchTile_bothSubtitle.
            for (const char* tile : { "simMatchTile_both", "simMatchTile_leaderboard", "simMatchTile_players" }) {
                auto* button = dialog->findChild<QPushButton*>(QLatin1String(tile));
                QVERIFY(button != nullptr);
                for (const QString& part : { QStringLiteral("Title"), QStringLiteral("Subtitle") }) {
                    auto* label = button->findChild<QLabel*>(QLatin1String(tile) + part);
                    QVERIFY(label != nullptr);
                    QVERIFY(waitUntil([&] { return label->isVisible(); }));
                    // The size hint is the room the text asks for. A label must lie inside the
                    // button and be at least that large: 100 wide against a hint of 120 fails,
                    // even though the label itself does not stick out.
                    const QSize need = label->sizeHint();
                    QVERIFY2(button->rect().contains(label->geometry()) && label->height() >= need.height()
                            && label->width() >= need.width(),
                        qPrintable(QStringLiteral("%1 %2 at %3: %4x%5 of %6x%7")
                                       .arg(QLatin1String(tile), label->text())
                                       .arg(desktop.width())
                                       .arg(label->width())
                                       .arg(label->height())
                                       .arg(need.width())
                                       .arg(need.height())));
                }
            }
        }
        // Gives the window back its earlier size, so the export and the second run do not depend
        // on the last size of the loop.
        app.window.resize(started);
        QVERIFY(clickWhenShown(dialog, QStringLiteral("simMatchTile_both")));
        QVERIFY(waitUntil([&] { return snackText(live).startsWith(QStringLiteral("PDF saved: ")); }, 15000));
        // The prefix "PDF saved: " is 11 characters long with its final space, so what remains is
        // the bare path.
        const QString path = snackText(live).mid(11);
        // Anchored at both ends: the name must hold the competition id, the chosen document kind
        // and exactly twelve digits, with nothing before or after.
        QVERIFY(QRegularExpression(QStringLiteral("^academy_arw_yog_q_FINAL_both_\\d{12}\\.pdf$")).match(QFileInfo(path).fileName()).hasMatch());
        const QString info = pdfInfo(path);
        QVERIFY2(info.contains(QStringLiteral("SIMULATION - ") + live->bridge().lineup().event.competitionName
                     + QStringLiteral(" - ") + live->bridge().lineup().event.eventName),
            qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("Tarvex Pro")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const PdfProbe probe = PdfProbe::read(file.readAll());
        // The combined export has to mix page shapes in one file: the first page is wider than
        // tall, the last taller than wide. At least two pages are needed for that.
        QVERIFY(probe.pageCount() >= 2);
        QVERIFY(probe.pageSizes.first().width() > probe.pageSizes.first().height());
        QVERIFY(probe.pageSizes.last().width() < probe.pageSizes.last().height());
        const QString words = pdfToText(path);
        QVERIFY(words.contains(QStringLiteral("YOU")));
        QVERIFY(words.contains(QStringLiteral("MATCH SHOTS")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        // Compares the screen itself and not its type, so a newly built lineup in its place would
        // not pass.
        QVERIFY(waitUntil([&] { return nav->top() == lineup; }));

        // Ended early: "Match Ended"; put off, the run stays frozen for its review.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        // The pointer still refers to the first run's screen, so it has to be taken again from the
        // navigator. The cast gives null if the click did not lead to a live screen.
        live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        // One simulated minute into the match, far from its end, so the next click is a true early
        // end.
        run.ticks->advance(60000);
        QVERIFY(clickWhenShown(live, QStringLiteral("simEndMatch")));
        QVERIFY(clickWhenShown(&app.window, QStringLiteral("simEndMatchDialog_EndMatch")));
        // The variable still holds the first run's dialog; each poll overwrites it, so the old
        // pointer is not used again.
        QVERIFY(waitUntil([&] { return (dialog = shownOverlayContent(app.window, QStringLiteral("simMatchCompleteDialog"))) != nullptr; }, 15000));
        QCOMPARE(text(dialog, QStringLiteral("simMatchCompleteTitle")), QStringLiteral("Match Ended"));
        QVERIFY(clickWhenShown(dialog, QStringLiteral("simMatchLater")));
        QVERIFY(waitUntil([&] { return snackText(live) == QStringLiteral("Match frozen. Export later from Past Matches → Review."); }));
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
    }
};

TARVEX_TEST_MAIN(TstSimulationMatchEndFromStart)
} // namespace tst_simulation_match_end_from_start
#include "tst_simulation_match_end_from_start.moc"
