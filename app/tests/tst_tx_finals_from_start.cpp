/*
 * Takes one range final through its whole life in a single test: choosing the event, seating two
 * shooters, starting, sighting, match shots, the lane panel's tools, a reshoot, a jury correction,
 * the end and the way back. Each stage works on the state the stage before it left, so the order
 * of the blocks matters: the two shots fired on each lane, for example, are what the reshoot and
 * the correction act on. Time moves only by ticks for the final's clock, while target traffic and
 * database writes are waited for. Results are checked on the screen, in the lane state, in the
 * messages the targets received and in the stored rows.
 */
#include "tx_finals_app.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_tx_finals_from_start
{

using namespace tarvex;
using namespace tarvex::test;


class TstTxFinalsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // The counts rest on a field of eight: two real seats leave six ghosts, and the lanes run from
    // 3 to 10.
    void aRangeFinalSeatsTwoShootersAgainstTheSixBestFinalists()
    {
        using namespace tarvex::shell;
        // Captures from before the application starts, because later checks look for lines logged
        // during the start of the final.
        LogCapture log;
        SimulationRun run;
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes(QList<int> { 3, 4 });
        const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
        QVERIFY(openSimulationChooser(app, nav));

        // TX FINALS → Men → Pistol: the pistol men's finals of eight.
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simCardTxFinals")));
        auto* chooser = qobject_cast<simulation::TxFinalsChooserScreen*>(nav->top());
        QVERIFY(chooser != nullptr);
        // The same chooser object serves both steps and changes its title, so the pointer stays in
        // use after the clicks.
        QCOMPARE(chooser->title(), QStringLiteral("TX Finals — Choose gender"));
        QVERIFY(clickWhenShown(chooser, QStringLiteral("simChoice_Men")));
        QVERIFY(clickWhenShown(chooser, QStringLiteral("simChoice_Pistol")));
        QCOMPARE(chooser->title(), QStringLiteral("TX Finals — Choose a final"));
        QVERIFY(!chooser->finals().isEmpty());
        // A final of another size would break the seat arithmetic below, so the whole offered list
        // is checked, not just the entry that gets picked.
        for (const simulation::AcademyCatalogEvent& event : chooser->finals()) {
            QCOMPARE(event.competitorCount, 8);
            QVERIFY(event.isFinal);
        }
        const simulation::AcademyCatalogEvent event = chooser->finals().first();
        QVERIFY(clickWhenShown(chooser, QStringLiteral("txFinalsRow_") + event.id));
        auto* lineup = qobject_cast<simulation::TxFinalsLineupScreen*>(nav->top());
        QVERIFY(lineup != nullptr);
        QCOMPARE(lineup->field().size(), 8);

        // REAL SHOOTERS 2; targets LANE 3 and LANE 4; a taken target and a seated player are refused.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("txFinalsRealShooters_2")));
        QCOMPARE(lineup->realLaneCount(), 2);
        QCOMPARE(text(lineup, QStringLiteral("tx_finals_bracket_line")),
            QStringLiteral("6 ghosts kept · 2 seats for your shooters"));
        // The targets turn up on their own time after the lineup opens, hence the long wait before
        // the first pick.
        QVERIFY(waitUntil([&] { return lineup->availableTargets().size() >= 2; }, 15000));
        QVERIFY(pickFinalsTarget(app, lineup, 1, 3));
        // The second seat's sheet is opened by hand instead of through pickFinalsTarget, so that
        // the refused row can be looked at before a choice is made.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("txFinalsPickTarget_2")));
        QWidget* targets = nullptr;
        // The lambda stores the sheet it finds in the outer variable, so after the wait the
        // pointer is the one from the successful poll.
        QVERIFY(waitUntil([&] { return (targets = shownOverlayContent(app.window, QStringLiteral("targetPickSheet"))) != nullptr; }));
        QPushButton* taken = nullptr;
        // The name prefix keeps the sheet's other buttons out of the search; a disabled row among
        // the rest is the target already given to seat 1.
        for (QPushButton* row : targets->findChildren<QPushButton*>()) {
            if (row->objectName().startsWith(QStringLiteral("targetPick_")) && !row->isEnabled()) {
                taken = row;
            }
        }
        QVERIFY(taken != nullptr);
        // One list walked from its begin to its own end (two calls give two lists).
        const QList<QLabel*> notes = targets->findChildren<QLabel*>();
        QVERIFY(std::any_of(notes.begin(), notes.end(),
            [](QLabel* l) { return l->text() == QStringLiteral("Already assigned to another real lane."); }));
        // Closed with an empty value, so nothing is picked; the helper then opens a new sheet for
        // the real choice.
        app.window.findChild<ModalOverlay*>()->close(QVariant());
        QVERIFY(pickFinalsTarget(app, lineup, 2, 4));
        QVERIFY(waitUntil([&] { return lineup->players().size() >= 2; }));
        QWidget* sheet = openPlayerSheet(app, lineup, 1);
        QVERIFY(sheet != nullptr);
        QVERIFY(clickWhenShown(sheet, QStringLiteral("finalsPickPlayer_") + ids[0]));
        // lanePlayers() counts from zero, so seat 1 is entry 0. With one of two seats filled the
        // lineup must still refuse to be ready.
        QVERIFY(waitUntil([&] { return lineup->lanePlayers().value(0).has_value(); }));
        QVERIFY(!lineup->isReady());
        sheet = openPlayerSheet(app, lineup, 2);
        QVERIFY(sheet != nullptr);
        QVERIFY(!pushButton(sheet, QStringLiteral("finalsPickPlayer_") + ids[0])->isEnabled());
        QVERIFY(clickWhenShown(sheet, QStringLiteral("finalsPickPlayer_") + ids[1]));
        QVERIFY(waitUntil([&] { return lineup->isReady(); }));
        QCOMPARE(text(lineup, QStringLiteral("txFinalsReadyLine")), QStringLiteral("2 of 2 real lanes ready"));
        QCOMPARE(text(lineup, QStringLiteral("txFinalsGhostLine")), QStringLiteral("6 ghosts queued"));

        // START FINAL: lanes 3 and 4 at start ranks 8 and 7, ghost lanes 5 to 10 the six best.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("txFinalsStartFinal")));
        auto* live = qobject_cast<simulation::TxFinalsLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        // The screen is shown before the final has started, so reaching it is not enough: seats,
        // lanes and rows are read only after isStarted().
        QVERIFY(waitUntil([&] { return live->isStarted(); }, 15000));
        QVERIFY(log.contains(QStringLiteral("Introducing the finalists.")));
        simulation::AcademyFinalsSessionService& engine = live->engine();
        QCOMPARE(engine.realLanes(), QList<int>({ 3, 4 }));
        const QList<simulation::TxFinalsSeat>& seats = engine.rules().seats();
        QCOMPARE(seats.at(0).lane, 3);
        QCOMPARE(seats.at(0).startRank, 8);
        QCOMPARE(seats.at(1).lane, 4);
        QCOMPARE(seats.at(1).startRank, 7);
        // A copy is sorted, which leaves the lineup's own field in its order. After sorting,
        // entries 0 to 5 are the six lowest rank numbers.
        simulation::HistoricalField best = lineup->field();
        std::sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        // Seats 0 and 1 are the real shooters, so ghost j sits in seat j + 2 on lane 5 + j: the
        // best finalist in seat 2 on lane 5, the sixth in seat 7 on lane 10.
        for (int j = 0; j < 6; ++j) {
            QCOMPARE(seats.at(j + 2).lane, 5 + j);
            QCOMPARE(lanes.getLane(5 + j)->shooter->name, best.at(j).name);
        }
        // Two real lanes and six ghosts end at lane 10; a lane 11 would mean a ghost too many.
        QVERIFY(!lanes.hasLane(11));
        QVERIFY(engine.clock().isStarted());
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(waitUntil([&] {
            return sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id LIKE 'sim_%'"))
                == QStringLiteral("2");
        }));
        // In SQLite IS NULL gives 0 or 1, so the sum counts the rows without a state. "1/2" means
        // that both rows share one group id and neither holds a saved state.
        QCOMPARE(sqliteRead(database,
                     QStringLiteral("SELECT COUNT(DISTINCT academy_session_group_id) || '/' || "
                                    "SUM(academy_state_json IS NULL) FROM sessions WHERE id LIKE 'sim_%'")),
            QStringLiteral("1/2"));
        // The real targets are linked to their lanes as a decimal final.
        QVERIFY(waitUntil([&] { return lanes.getLane(3)->targetIp.has_value() && lanes.getLane(4)->targetIp.has_value(); }, 15000));
        QVERIFY(log.contains(QStringLiteral("-> lane 3")));

        // Sighting goes to both targets; the timer's relay copy only on cue seconds.
        FakeTarget& lane3 = fakes.lane(1);
        FakeTarget& lane4 = fakes.lane(2);
        QVERIFY(waitUntil([&] { return phaseSent(lane3, QStringLiteral("sighting")) && phaseSent(lane4, QStringLiteral("sighting")); }));
        // The comma in the pattern ends the number, so a search for 29 is not met by a line saying
        // 290.
        const auto timerRelayed = [&](FakeTarget& target, int remaining) {
            for (const QString& line : target.receivedLines()) {
                if (line.contains(QStringLiteral("FINALS_TIMER")) && line.contains(QStringLiteral("\"remaining\":%1,").arg(remaining))) {
                    return true;
                }
            }
            return false;
        };
        // Ten ticks take the countdown through 295 and 293 to 290.
        for (int second = 0; second < 10; ++second) {
            run.ticks->advance(1000);
            QCoreApplication::processEvents();
        }
        QVERIFY(waitUntil([&] { return timerRelayed(lane3, 290); }));
        QVERIFY(waitUntil([&] { return timerRelayed(lane4, 295) && timerRelayed(lane4, 290); }));
        // Asked only after 290 has arrived: a copy for 293 would have been sent earlier, so its
        // absence now is a real absence and not a delay.
        QVERIFY(!timerRelayed(lane3, 293));

        // Skip Sighting, the break and its LOAD: the match phase, then the real shots reach the rows.
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsSkipSighting")));
        // Bounded, so a clock that never opens a window ends in a failed comparison below instead
        // of an endless loop. Stopping at the opening tick leaves the whole window for the shots.
        for (int second = 0; second < 61 && !engine.clock().state().windowOpen; ++second) {
            run.ticks->advance(1000);
            QCoreApplication::processEvents();
        }
        QCOMPARE(engine.clock().state().window, simulation::AcademyFinalsWindow::series1);
        QVERIFY(waitUntil([&] { return phaseSent(lane3, QStringLiteral("match")) && phaseSent(lane4, QStringLiteral("match")); }));
        // Two shots a lane give the four rows awaited below. Lane 4 needs the second so that one
        // is left after its reshoot, lane 3 has its last one corrected.
        for (int shot = 0; shot < 2; ++shot) {
            lane3.sendShot(1.0 + shot, 0.5);
            lane4.sendShot(-1.0, 0.5 + shot);
        }
        QVERIFY(waitUntil([&] { return lanes.getLane(3)->matchShots.size() == 2 && lanes.getLane(4)->matchShots.size() == 2; }, 15000));
        QVERIFY(engine.rules().totalOf(3) > 0.0);
        QVERIFY(waitUntil([&] {
            return sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM shots s JOIN series r ON s.seriesId = r.id "
                                                       "WHERE r.sessionId LIKE 'sim_%'"))
                == QStringLiteral("4");
        }));

        // Lane 3's panel: its target tools reach lane 3's target alone, its hardware dialogs open.
        QWidget* panel = openLanePanel(app, live, 3);
        QVERIFY(panel != nullptr);
        for (const char* entry : { "TestLed", "TestPaper", "Brightness", "Motor", "Reshoot", "Correct" }) {
            QVERIFY(pushButton(panel, QStringLiteral("txFinalsLanePanel") + QLatin1String(entry))->isEnabled());
        }
        // The tool asks before it acts: the message goes out after the question's run button has
        // been pressed, not on the panel click.
        QVERIFY(clickWhenShown(panel, QStringLiteral("txFinalsLanePanelTestLed")));
        QWidget* question = shownOverlayContent(app.window, QStringLiteral("liveSessionDialog"));
        QVERIFY(question != nullptr);
        QVERIFY(clickWhenShown(question, QStringLiteral("liveSessionRun")));
        QVERIFY(waitUntil([&] { return lane3.countReceived(QStringLiteral(R"({"TEST":14})")) == 1; }));
        // The panel is fetched anew before each tool instead of keeping the earlier pointer, which
        // need not outlive the dialog opened from it.
        panel = openLanePanel(app, live, 3);
        QVERIFY(panel != nullptr);
        QVERIFY(clickWhenShown(panel, QStringLiteral("txFinalsLanePanelTestPaper")));
        question = shownOverlayContent(app.window, QStringLiteral("liveSessionDialog"));
        QVERIFY(question != nullptr);
        QVERIFY(clickWhenShown(question, QStringLiteral("liveSessionRun")));
        QVERIFY(waitUntil([&] { return lane3.countReceived(QStringLiteral(R"({"TEST":6})")) == 1; }));
        // Checked after both tools have reached lane 3, so that a message sent to the wrong target
        // has had time to appear. Adding the two counts covers both tests in one comparison.
        QCOMPARE(lane4.countReceived(QStringLiteral(R"({"TEST":14})")) + lane4.countReceived(QStringLiteral(R"({"TEST":6})")), 0);
        for (const auto& [entry, name] : { std::pair { "Brightness", "rangeLedDialog" }, std::pair { "Motor", "motorDialog" } }) {
            const QString dialog = QLatin1String(name);
            panel = openLanePanel(app, live, 3);
            QVERIFY(panel != nullptr);
            QVERIFY(clickWhenShown(panel, QStringLiteral("txFinalsLanePanel") + QLatin1String(entry)));
            QWidget* shown = shownOverlayContent(app.window, dialog);
            QVERIFY2(shown != nullptr, name);
            // The overlay may delete itself once dismissed. The guarded pointer then turns null,
            // which counts as closed just as isFinished() does; waiting for either keeps the next
            // panel from opening over this dialog.
            QPointer<ModalOverlay> opened = overlayHolding(shown);
            opened->dismiss();
            QVERIFY(waitUntil([&] { return !opened || opened->isFinished(); }));
        }

        // A reshoot from lane 4's panel voids its last shot.
        panel = openLanePanel(app, live, 4);
        QVERIFY(panel != nullptr);
        QVERIFY(clickWhenShown(panel, QStringLiteral("txFinalsLanePanelReshoot")));
        QCOMPARE(text(live, QStringLiteral("txFinalsStartError")), QStringLiteral("Lane 4 — last shot voided. Fire one more shot."));
        // Two shots were fired on this lane, so one must be left. The state is read at once
        // because the void takes effect within the click.
        QCOMPARE(lanes.getLane(4)->matchShots.size(), std::size_t(1));

        // A jury correction: out of range refused, 10.4 taken by the lane's shot and its stored row.
        const auto correct = [&](const QString& entry) {
            QWidget* sheet = openLanePanel(app, live, 3);
            if (sheet == nullptr || !clickWhenShown(sheet, QStringLiteral("txFinalsLanePanelCorrect"))) {
                return false;
            }
            QWidget* dialog = shownOverlayContent(app.window, QStringLiteral("txFinalsCorrectionDialog"));
            if (dialog == nullptr) {
                return false;
            }
            dialog->findChild<QLineEdit*>(QStringLiteral("txFinalsCorrectionField"))->setText(entry);
            return clickWhenShown(dialog, QStringLiteral("txFinalsCorrectionApply"));
        };
        // One entry lies above the scale and one below. NaN compares false with both limits, so a
        // check that merely rejects "too low" or "too high" would let it through.
        for (const char* bad : { "11.0", "-0.1", "NaN" }) {
            QVERIFY(correct(QString::fromLatin1(bad)));
            QCOMPARE(text(live, QStringLiteral("txFinalsStartError")),
                QStringLiteral("Correction not applied (invalid score or window closed)."));
        }
        QVERIFY(correct(QStringLiteral("10.4")));
        QCOMPARE(text(live, QStringLiteral("txFinalsStartError")), QStringLiteral("Lane 3 — last shot corrected to 10.4."));
        QCOMPARE(lanes.getLane(3)->matchShots.back().decimalScore, 10.4);
        // The lane shows the new score first and the row follows, so the database is polled.
        // Ordering by shot index and then id picks the last stored shot, the one a correction is
        // meant for.
        QVERIFY(waitUntil([&] {
            return sqliteRead(database,
                       QStringLiteral("SELECT s.decimalScore FROM shots s JOIN series r ON s.seriesId = r.id WHERE "
                                      "r.sessionId = '%1' ORDER BY s.shotIndex DESC, s.id DESC LIMIT 1")
                           .arg(live->persistence()->sessionIdForLane(3)))
                == QStringLiteral("10.4");
        }));

        // End Now asks first; confirmed, the final is decided at once and the summary shows.
        QVERIFY(answerEndNow(app, live, QStringLiteral("txFinalsEndCancel")));
        QVERIFY(!engine.isComplete());
        QVERIFY(answerEndNow(app, live, QStringLiteral("txFinalsEndConfirm")));
        QVERIFY(waitUntil([&] { return engine.isComplete(); }));
        QCOMPARE(text(live, QStringLiteral("txFinalsCompleteSummary")), QStringLiteral("FINAL COMPLETE"));
        QVERIFY(text(live, QStringLiteral("txFinalsMedalChip_1")).startsWith(QStringLiteral("GOLD ")));
        // The final is cut short in its first series, yet each standing must carry a rank,
        // including places no elimination had settled.
        for (const simulation::TxFinalsStanding& standing : engine.standings()) {
            QVERIFY(standing.finalRank.has_value());
        }
        // Each real seat's row: complete, as a qualification's, with the totals of its stored shots,
        // which are the totals the final counted (a voided shot in neither, a corrected one in both).
        for (int lane : { 3, 4 }) {
            const QString id = live->persistence()->sessionIdForLane(lane);
            QVERIFY(waitUntil([&] {
                return sqliteRead(
                           database, QStringLiteral("SELECT status FROM sessions WHERE id = '%1'").arg(id))
                    == QStringLiteral("complete");
            }));
            // Gives the ring total and the decimal total as one text, such as "18 19.7". No undo
            // condition is set, so lane 4's voided shot must not add points through a row of its
            // own.
            const QString stored = sqliteRead(database,
                QStringLiteral("SELECT SUM(s.score) || ' ' || printf('%.1f', SUM(s.decimalScore)) FROM shots "
                               "s JOIN series r "
                               "ON s.seriesId = r.id WHERE r.sessionId = '%1'")
                    .arg(id));
            // The session holds the decimal total in two columns, and both must match. For stored
            // "18 19.7" the expected text is "18 19.7 19.7": section() from field 1 takes what
            // follows the first space.
            QCOMPARE(
                sqliteRead(database,
                    QStringLiteral("SELECT totalScore || ' ' || printf('%.1f', decimalTotalScore) || ' ' || "
                                   "printf('%.1f', totalDecimalScore) FROM sessions WHERE id = '%1'")
                        .arg(id)),
                stored + QLatin1Char(' ') + stored.section(QLatin1Char(' '), 1));
            QCOMPARE(
                stored.section(QLatin1Char(' '), 1), QString::number(engine.rules().totalOf(lane), 'f', 1));
            // Totals that were all 0.0 would agree with each other, so a score above zero is
            // required too.
            QVERIFY(stored.section(QLatin1Char(' '), 1).toDouble() > 0.0);
        }

        // Leaving a finished final: the ghost lanes go, the real lanes stay idle on their targets.
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsLiveBack")));
        // Back must uncover the very lineup screen the final was started from, not a new one.
        QVERIFY(waitUntil([&] { return nav->top() == lineup; }));
        // Lanes 5 and 10 are the first and last of the ghost lanes.
        QVERIFY(!lanes.hasLane(5));
        QVERIFY(!lanes.hasLane(10));
    }

};

TARVEX_TEST_MAIN(TstTxFinalsFromStart)
} // namespace tst_tx_finals_from_start
#include "tst_tx_finals_from_start.moc"
