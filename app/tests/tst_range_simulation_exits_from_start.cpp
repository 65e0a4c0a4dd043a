/*
 * Runs a simulated championship match from the application's start and checks the ways out of its
 * live screen: discard, save as incomplete, a natural end, and a question that is put aside. The
 * path goes from the line-up to the live screen and back, and database rows and the lane count
 * show what each exit left behind. The first case moves match time by hand through the run's tick
 * source, so a full match passes without waiting; the second checks that an open question shields
 * the controls under it.
 */
#include "range_simulation_app.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_range_simulation_exits_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

class TstRangeSimulationExitsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each case and also after each data row, so every row of the second
    // case starts its own run from the beginning.
    void cleanup() { SimulationRun::endAndForgetRole(); }

    // Three matches are started in turn from one line-up over one database, and the order matters:
    // the discarded run is checked against an empty sessions table, and the last part counts on
    // the group that the saved run left.
    void leavingSavesOrDiscardsAndANaturalEndCompletes()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        const std::shared_ptr<simulation::ManualSimTickSource>& ticks = run.ticks;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Dee Holt" });
        auto* lineup = lineupWithShooterOnManualLane1(app, nav, ids[0]);
        QVERIFY(lineup != nullptr);
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        range::LaneManager& laneManager = range::runningControllerService()->lanes();

        // Back during sighters offers only Cancel and Discard, and discarding leaves no row and no lane.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        // The live screen is read from the navigator without a wait, so the click has to open it
        // before it returns. Each later start casts nav->top() again instead of reusing this
        // pointer, as the earlier screen has been closed.
        auto* live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QCOMPARE(
            shownDialogText(app, QStringLiteral("simExitDialogTitle")), QStringLiteral("Exit sighters?"));
        // The title was read first, so the dialog is known to be open and a null here means that
        // the choice is not offered. Button names end in the label without its blanks: "Save as
        // incomplete" gives Saveasincomplete.
        QVERIFY(shownPushButton(&app.window, QStringLiteral("simExitDialog_Saveasincomplete")) == nullptr);
        QVERIFY(clickWhenShown(&app.window, QStringLiteral("simExitDialog_Discardrun")));
        QVERIFY(test::waitUntil([&] { return nav->top() == lineup; }));
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("0"));
        QCOMPARE(laneManager.laneCount(), 0);

        // Save as incomplete: every row paused, the screen closed, the lanes gone.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        // The time is moved only once the rows read running, so the pause checked below is a real
        // change of status.
        QVERIFY(test::waitUntil([&] { return rowsWithStatus(database) == QStringLiteral("running"); }));
        // 120000 ms are two minutes of match time, which the dialog must show as 02:00.
        ticks->advance(120000);
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QCOMPARE(
            shownDialogText(app, QStringLiteral("simExitDialogTitle")), QStringLiteral("Exit live match?"));
        QCOMPARE(shownDialogText(app, QStringLiteral("simExitDialogText")),
            QStringLiteral("Match in progress (02:00 elapsed). Save your spot so you can resume later, or "
                           "discard everything."));
        QVERIFY(clickWhenShown(&app.window, QStringLiteral("simExitDialog_Saveasincomplete")));
        QVERIFY(test::waitUntil([&] { return nav->top() == lineup; }));
        // Polled, because the status may reach the database after the line-up is back on top.
        QVERIFY(test::waitUntil([&] { return rowsWithStatus(database) == QStringLiteral("paused"); }));
        QCOMPARE(laneManager.laneCount(), 0);

        // A natural end: every ghost fired or the time is up; the snapshot says "completed".
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        // Two groups are expected: the paused one from the save above and the one of this match.
        // The discarded run left none. Waiting for the second makes sure this match has rows
        // before its time runs out.
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database, QStringLiteral("SELECT COUNT(DISTINCT academy_session_group_id) FROM sessions"))
                == QStringLiteral("2");
        }));
        // The limit is taken from the event in the line-up, and two seconds are added so that the
        // clock is past it and not merely on it. The match must then be over, and by itself.
        ticks->advance(simulation::SimulationClock::limitMsFor(live->bridge().lineup().event) + 2000);
        QVERIFY(live->clock().matchEnded());
        QVERIFY(live->clock().reachedNaturalEnd());
        // The paused run's rows are still in the table, so the status query below is limited to
        // this match's group.
        const QString group = live->persistence()->groupId();
        QVERIFY(test::waitUntil([&]() -> bool {
            // DISTINCT with group_concat folds equal values into one, so the result is the bare
            // word "completed" when all rows that have a status agree; a second status would be
            // joined on with a comma and fail the comparison.
            return test::sqliteRead(database, QStringLiteral("SELECT group_concat(DISTINCT json_extract(academy_state_json, "
                                                             "'$.operator_status')) FROM sessions WHERE "
                                                             "academy_session_group_id = '%1'")
                                                  .arg(group))
                == QStringLiteral("completed");
        }));
        // The documents are offered first; put off, the run stays frozen.
        QWidget* offer = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (offer = test::shownOverlayContent(app.window, QStringLiteral("simMatchCompleteDialog"))) != nullptr;
        }));
        QCOMPARE(text(offer, QStringLiteral("simMatchCompleteTitle")), QStringLiteral("Match Complete"));
        QVERIFY(clickWhenShown(offer, QStringLiteral("simMatchLater")));
        // The messenger is tested for null on each poll before its text is read, as there may be
        // none for this screen yet.
        QVERIFY(test::waitUntil([&] {
            return SnackBarMessenger::of(live) != nullptr
                && SnackBarMessenger::of(live)->currentText()
                == QStringLiteral("Match frozen. Export later from Past Matches → Review.");
        }));
        QCOMPARE(SnackBarMessenger::of(live)->durationMs(), 4000);
        // With the match over, Back leads straight to the line-up: no exit question is answered on
        // the way, unlike in the two runs before.
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QVERIFY(test::waitUntil([&] { return nav->top() == lineup; }));
    }

    // Each row names the question to open, the button that would carry it out, and whether it is
    // put aside with Escape or with a tap outside. The end-match question is tried both ways, each
    // exit question one way.
    void aQuestionHoldsTheScreenUntilAnsweredOrPutAside_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("escape");
        QTest::newRow("exit during sighters, Escape") << "exitSighters"
                                                      << "simExitDialog_Discardrun" << true;
        QTest::newRow("exit live match, tap outside") << "exitLive"
                                                      << "simExitDialog_Discardrun" << false;
        QTest::newRow("end match, Escape") << "endMatch"
                                           << "simEndMatchDialog_EndMatch" << true;
        QTest::newRow("end match, tap outside") << "endMatch"
                                                << "simEndMatchDialog_EndMatch" << false;
    }

    // The live screen's questions lie over the whole window: the controls behind take no click while
    // one is open, its act is drawn in the danger colour, and a tap outside or Escape is Cancel.
    void aQuestionHoldsTheScreenUntilAnsweredOrPutAside()
    {
        QFETCH(QString, question);
        QFETCH(QString, act);
        QFETCH(bool, escape);
        using namespace tarvex::shell;
        SimulationRun run;
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Dee Holt" });
        auto* lineup = lineupWithShooterOnManualLane1(app, nav, ids[0]);
        QVERIFY(lineup != nullptr);
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        auto* live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        // Two of the three questions belong to a running match, so those rows leave the sighters
        // first and wait for the clock to run.
        if (question != QStringLiteral("exitSighters")) {
            QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
            QVERIFY(test::waitUntil([&] { return live->clock().isRunning(); }));
        }
        // The control used as a probe must be one the screen shows in that phase: skipping to the
        // match during sighters, pause once the match runs. The same control is clicked again at
        // the end.
        const QString behind = question == QStringLiteral("exitSighters") ? QStringLiteral("simSkipToMatch")
                                                                          : QStringLiteral("simPauseResume");
        QVERIFY(test::waitUntil([&] { return shownPushButton(live, behind) != nullptr; }));
        QVERIFY(clickWhenShown(live,
            question == QStringLiteral("endMatch") ? QStringLiteral("simEndMatch")
                                                   : QStringLiteral("simLiveBack")));
        QPushButton* answer = nullptr;
        QVERIFY(test::waitUntil([&] { return (answer = shownPushButton(&app.window, act)) != nullptr; }));
        // This wait gives the button up to 300 ms to be laid out and painted; its result is not
        // used, and the colour check below decides.
        test::waitUntil([&] { return !answer->grab().isNull() && answer->width() > 20; }, 300);
        // The sample lies near the left edge at half height, away from the middle of the button
        // where its label would be hit instead of the face. A colour such as (220, 50, 50) passes,
        // while a pale (230, 150, 150) does not.
        const QColor face = answer->grab().toImage().pixelColor(6, answer->height() / 2);
        QVERIFY2(face.red() > 200 && face.green() < 120 && face.blue() < 120, qPrintable(face.name()));

        // A click on a control behind the question goes to the question's barrier, not to the control.
        QPushButton* control = shownPushButton(live, behind);
        QVERIFY(control != nullptr);
        const QPoint spot = control->mapTo(&app.window, control->rect().center());
        // childAt gives the topmost visible child at that point of the window, which is where a
        // real click would go. Not being the control is not enough: the widget hit must also
        // belong to an overlay, so a stray neighbour would fail.
        QWidget* hit = app.window.childAt(spot);
        QVERIFY(hit != nullptr);
        QVERIFY2(hit != control && test::overlayHolding(hit) != nullptr, qPrintable(hit->objectName()));

        shell::ModalOverlay* overlay = test::overlayHolding(answer);
        QVERIFY(overlay != nullptr);
        // Escape is sent to the overlay's content. The tap goes to the overlay itself at (4, 4),
        // close to its corner and so away from a dialog in the middle.
        if (escape) {
            QTest::keyClick(overlay->content(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
        }
        QVERIFY(test::waitUntil([&] { return shownPushButton(&app.window, act) == nullptr; }));
        // Putting the question aside must change nothing: the same screen is on top, the match has
        // not ended, and the phase is still sighters exactly in the row that asked during
        // sighters.
        QCOMPARE(nav->top(), live);
        QVERIFY(!live->clock().matchEnded());
        QCOMPARE(live->clock().phase() == simulation::AcademyPhase::sighters,
            question == QStringLiteral("exitSighters"));
        // Put aside, the screen is the operator's again.
        QVERIFY(clickWhenShown(live, behind));
        QVERIFY(test::waitUntil([&] {
            return question == QStringLiteral("exitSighters")
                ? live->clock().phase() != simulation::AcademyPhase::sighters
                : live->clock().isPaused();
        }));
    }
};

// The test class is defined in this .cpp, so its generated meta-object code is included below it.
TARVEX_TEST_MAIN(TstRangeSimulationExitsFromStart)
} // namespace tst_range_simulation_exits_from_start
#include "tst_range_simulation_exits_from_start.moc"
