/*
 * Overfills the first window of a two-lane final and follows the surplus shots through the lane
 * state, the final's own total, the database, the message line and the log. The lane's counted
 * shots are summed once into a table, which then serves as the expected value for the other
 * places. A jury correction adjusts that table, and the closed sessions are compared with it
 * again. Shots are fired only after the session rows exist, the window is open and both targets
 * have been told of the match phase.
 */
#include "tx_finals_app.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_tx_finals_extra_shots_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstTxFinalsExtraShotsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // Series 1 takes five shots a lane. Lane 3's target fires ten into the open window, lane 4's the
    // five it takes: each lane's first five count, lane 3's last five are stored marked as not
    // counted and said so, and the final, the lane and the closed rows agree on every total.
    void shotsBeyondTheWindowAreKeptButNotCounted()
    {
        LogCapture log;
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes(QList<int> { 3, 4 });
        const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
        simulation::TxFinalsLiveScreen* live = startTwoLaneFinal(app, nav, ids);
        QVERIFY(live != nullptr);
        simulation::AcademyFinalsSessionService& engine = live->engine();
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        const QString database
            = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        // Both session rows must exist before a shot is fired, since the later queries reach the
        // shots through their session ids.
        QVERIFY(waitUntil([&] {
            return sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id LIKE 'sim_%'"))
                == QStringLiteral("2");
        }));
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsSkipSighting")));
        // The loop stops at the tick that opens the window, so no firing time is used up; 61 ticks
        // are the limit. Events are processed after each tick so that work it queued runs before
        // the next look at the clock.
        for (int second = 0; second < 61 && !engine.clock().state().windowOpen; ++second) {
            run.ticks->advance(1000);
            QCoreApplication::processEvents();
        }
        QCOMPARE(engine.clock().state().window, simulation::AcademyFinalsWindow::series1);
        // The fakes are numbered from one in list order: lane(1) is lane 3's target and lane(2)
        // lane 4's.
        QVERIFY(waitUntil([&] {
            return phaseSent(fakes.lane(1), QStringLiteral("match"))
                && phaseSent(fakes.lane(2), QStringLiteral("match"));
        }));

        // One burst each, inside the open window: the ghosts fire nothing, so it stays open.
        const QHash<int, int> fired { { 3, 10 }, { 4, 5 } };
        // Shots 0 to 4 go to both targets in turn and shots 5 to 9 to lane 3's alone, fifteen in
        // all.
        for (int shot = 0; shot < 10; ++shot) {
            fakes.lane(1).sendShot(0.4 * shot, 1.5 - 0.3 * shot);
            if (shot < fired.value(4)) {
                fakes.lane(2).sendShot(-0.3 * shot, 0.8);
            }
        }
        // The fragment ends inside its WHERE clause, so a caller can append further AND
        // conditions. It is also used as a subquery below, where the inner s and r hide the outer
        // ones.
        const auto shotsOfRow = [&](int lane) {
            return QStringLiteral("FROM shots s JOIN series r ON s.seriesId = r.id WHERE r.sessionId = '%1'")
                .arg(live->persistence()->sessionIdForLane(lane));
        };
        for (int lane : { 3, 4 }) {
            // Waits for the rows fired, 10 and 5, not the rows counted. Once they are stored, the
            // surplus has been handled and the lane can be read.
            QVERIFY(waitUntil(
                [&] {
                    return sqliteRead(database, QStringLiteral("SELECT COUNT(*) ") + shotsOfRow(lane))
                        == QString::number(fired.value(lane));
                },
                15000));
        }
        QVERIFY(engine.clock().state().windowOpen);
        QHash<int, double> counted;
        for (int lane : { 3, 4 }) {
            // Held here: a range-for over a member of the returned temporary would walk freed shots.
            const std::optional<range::LaneState> state = lanes.getLane(lane);
            QVERIFY(state.has_value());
            QCOMPARE(state->matchShots.size(), std::size_t(5));
            for (const training::Shot& shot : state->matchShots) {
                counted[lane] += shot.decimalScore;
            }
            // Totals are compared as text with one decimal, so that tiny binary differences
            // between two sums do not matter.
            QCOMPARE(QString::number(engine.rules().totalOf(lane), 'f', 1),
                QString::number(counted[lane], 'f', 1));
            // A null was_undone is taken as counted here. Five shots adding up to 50.3 would read
            // "5 50.3".
            QCOMPARE(sqliteRead(database,
                         QStringLiteral("SELECT COUNT(*) || ' ' || printf('%.1f', SUM(s.decimalScore)) ")
                             + shotsOfRow(lane) + QStringLiteral(" AND COALESCE(s.was_undone, 0) = 0")),
                QStringLiteral("5 ") + QString::number(counted[lane], 'f', 1));
            // The kept ones are the last fired, each marked with why it does not count.
            QCOMPARE(sqliteRead(database,
                         QStringLiteral("SELECT COUNT(*) ") + shotsOfRow(lane)
                             + QStringLiteral(
                                 " AND s.was_undone = 1 AND s.undo_reason = 'beyond the window''s shots' "
                                 "AND s.undo_timestamp IS NOT NULL AND s.id > (SELECT MAX(s.id) ")
                             + shotsOfRow(lane) + QStringLiteral(" AND s.was_undone = 0)")),
                QString::number(fired.value(lane) - 5));
        }
        QCOMPARE(text(live, QStringLiteral("txFinalsStartError")),
            QStringLiteral("Lane 3 — shot kept but not counted: beyond the window's shots."));
        QCOMPARE(log.count(QStringLiteral("stored, not counted (beyond the window's shots)")), 5);

        // A jury correction takes lane 3's last counted shot, not a kept one.
        QWidget* panel = openLanePanel(app, live, 3);
        QVERIFY(panel != nullptr);
        QVERIFY(clickWhenShown(panel, QStringLiteral("txFinalsLanePanelCorrect")));
        QWidget* dialog = shownOverlayContent(app.window, QStringLiteral("txFinalsCorrectionDialog"));
        QVERIFY(dialog != nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("txFinalsCorrectionField"))
            ->setText(QStringLiteral("10.9"));
        QVERIFY(clickWhenShown(dialog, QStringLiteral("txFinalsCorrectionApply")));
        // Keeps the expected total in step by adding the difference: a 9.8 corrected to 10.9
        // raises it by 1.1. The old value comes from originalScore, because decimalScore may
        // already hold the correction.
        counted[3] += 10.9 - lanes.getLane(3)->matchShots.back().originalScore.value_or(0.0);
        QVERIFY(waitUntil([&] {
            return sqliteRead(database,
                       QStringLiteral("SELECT COUNT(*) ") + shotsOfRow(3)
                           + QStringLiteral(" AND s.decimalScore = 10.9 AND s.was_undone = 0"))
                == QStringLiteral("1");
        }));

        // Closed, each row totals what the final counted and keeps every shot fired.
        QVERIFY(answerEndNow(app, live, QStringLiteral("txFinalsEndConfirm")));
        QVERIFY(waitUntil([&] { return engine.isComplete(); }));
        for (int lane : { 3, 4 }) {
            const QString id = live->persistence()->sessionIdForLane(lane);
            QVERIFY(waitUntil([&] {
                return sqliteRead(
                           database, QStringLiteral("SELECT status FROM sessions WHERE id = '%1'").arg(id))
                    == QStringLiteral("complete");
            }));
            QCOMPARE(QString::number(engine.rules().totalOf(lane), 'f', 1),
                QString::number(counted[lane], 'f', 1));
            QCOMPARE(
                sqliteRead(database,
                    QStringLiteral("SELECT printf('%.1f', decimalTotalScore) FROM sessions WHERE id = '%1'")
                        .arg(id)),
                QString::number(counted[lane], 'f', 1));
            QCOMPARE(sqliteRead(database, QStringLiteral("SELECT COUNT(*) ") + shotsOfRow(lane)),
                QString::number(fired.value(lane)));
        }
    }
};

TARVEX_TEST_MAIN(TstTxFinalsExtraShotsFromStart)
} // namespace tst_tx_finals_extra_shots_from_start
#include "tst_tx_finals_extra_shots_from_start.moc"
