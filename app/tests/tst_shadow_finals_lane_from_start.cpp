/*
 * Drives a shadow finals race on the standalone lane display from opening the lane to the result
 * page, with a fake target and a clock the test moves by hand. LaneRace opens the lane, goes
 * through the chooser and presses START; a test then alternates fire, which waits until the lane
 * has counted the shot, with wait, which carries the race through its series and reveals. Outcomes
 * are read from the race object, the page on top of the navigator and the database. Pages and rows
 * arrive through the event loop, so most checks poll with a deadline before they compare.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/mode_registration.h"
#include "modes/shadow/solo_shadow_finals.h"
#include "modes/shadow/ui/shadow_finals_result_screen.h"
#include "modes/shadow/ui/shadow_finals_track_record_screen.h"
#include "modes/shadow/ui/shadow_screens.h"
#include "modes/shadow/ui/shadow_target_view.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lane/shadow_finals_chooser.h"
#include "players/player_repository.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_screens.h"
#include "standalone_lane_app.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "training/solo_session_recorder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_shadow_finals_lane_from_start
{

using namespace tarvex;
using tarvex::academy::SoloAcademyScreen;
using tarvex::lane_display::DisplayMain;
using tarvex::lane_display::ProfilePickerScreen;
using tarvex::shell::Navigator;

namespace
{

// Lane display → Direct Mode → TX ACADEMY → the shooter → the Rizuro Vorize chooser's START: the
// race on the lane against the fake target, its clock in the test's hand.
struct LaneRace : tarvex::test::StandaloneLaneRun {
    // Counts the shots sent, whether or not the lane took them, and serves to shift the next shot
    // sideways: shot 1 goes to x 0.6, shot 6 to 1.1 and shot 7 back to 0.5, so neighbouring shots
    // differ in place.
    int fired = 0;

    // The shooter stops the session: the race's result screen, or null when none comes.
    shadow::ShadowFinalsResultScreen* stopForTheResult()
    {
        // The page follows the stop through the event loop. The lambda stores the cast at each
        // poll, so if five seconds pass without the page the last value is null, and that is what
        // the caller gets.
        lane_display::stopStandaloneSession(service());
        shadow::ShadowFinalsResultScreen* page = nullptr;
        tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<shadow::ShadowFinalsResultScreen*>(nav->top())) != nullptr; },
            5000);
        return page;
    }

    // Returns a bool because QVERIFY can only leave a void function; the warnings tell how far the
    // opening came. On true the race has started but is still in its sighting, so a test calls
    // skipPhaseManually before it fires match shots.
    bool open(bool guest)
    {
        // The short circuit fixes the order: the academy card is opened once the lane is up with
        // the shadow finals screens installed by the callback. The installed parts refer to this
        // object's own members, such as its manual timers.
        if (!openLane([this] { shadow::installShadowFinalsScreens(tarvex::test::registry(), views, engines, shadowPresenters, laneStarts, history, timers); })
            || !openAcademyCard(
                tarvex::test::laneShooterRecord(QStringLiteral("Asha Rao"), false, training::EventType::airRifle10m),
                QStringLiteral("shadowFinals"), guest)) {
            return false;
        }
        historical::ShadowFinalsChooser* chooser = nullptr;
        // Being on top is not enough: START is clicked below without another look at the page, so
        // the wait also asks for a finished load and a selected medalist.
        if (!tarvex::test::waitUntil([&] {
                chooser = qobject_cast<historical::ShadowFinalsChooser*>(nav->top());
                return chooser != nullptr && !chooser->isLoading() && chooser->selectedMedalist().has_value();
            })) {
            qWarning("top %s chooser %p", qPrintable(nav->top()->metaObject()->className()),
                static_cast<void*>(chooser));
            qWarning("lane open failed at step 8");
            return false;
        }
        // This detour is for saved shooters. It runs before START because it needs the chooser on
        // top, and it must hand back the same chooser instance for the click that follows.
        if (!guest && !trackRecordFromChooser(*chooser)) {
            qWarning("lane open failed at the chooser's track record");
            return false;
        }
        chooser->startButton()->click();
        // The condition asks for the adapter and for its start, looking the race up anew at each
        // poll because it need not be there right after the click.
        const bool ok = tarvex::test::waitUntil([&] { return race() != nullptr && race()->started(); }, 5000);
        if (!ok) {
            qWarning("lane open failed: race %p", static_cast<void*>(race()));
        }
        return ok;
    }

    // A saved player's chooser opens the lane's own track record, still empty, and comes back.
    bool trackRecordFromChooser(QWidget& chooser)
    {
        QPushButton* action = tarvex::test::shownWindowChild<QPushButton>(
            chooser, QStringLiteral("solo_shadow_finals_history"));
        if (action == nullptr) {
            return false;
        }
        action->click();
        shadow::ShadowFinalsTrackRecordScreen* record = nullptr;
        if (!tarvex::test::waitUntil([&] {
                record = qobject_cast<shadow::ShadowFinalsTrackRecordScreen*>(nav->top());
                return record != nullptr && !record->isLoading();
            })) {
            return false;
        }
        QLabel* heading = record->findChild<QLabel*>(QStringLiteral("solo_shadow_finals_history_heading"));
        // The heading ties the page to the shooter just chosen. The empty list means that each
        // opening with a saved shooter needs one without filed races, even when an earlier test
        // has filed a race.
        if (heading == nullptr || heading->text() != shooter->name + QStringLiteral(" · track record")
            || !record->races().isEmpty()) {
            qWarning("track record heading %s", heading ? qPrintable(heading->text()) : "none");
            return false;
        }
        nav->pop();
        return tarvex::test::waitUntil([&] { return nav->top() == &chooser; });
    }

    lane_display::DisplayStateService& service() { return main->service(); }
    shadow::SoloShadowFinals* race()
    {
        // The service may hold another mode's adapter or none, and the cast gives null for both.
        // Callers use that null as the sign that no race has begun or that it has left the lane.
        return dynamic_cast<shadow::SoloShadowFinals*>(service().modeAdapter());
    }
    int matchShots() { return static_cast<int>(service().state().matchShots.size()); }
    bool fire(int shots)
    {
        // One shot is in flight at a time: the next is sent after the lane's count has risen, so a
        // test knows exactly how many were taken. The race clock stands still meanwhile. A call
        // with 0 sends nothing and returns true, which the data rows without a second burst rely
        // on.
        for (int i = 0; i < shots; ++i) {
            const int before = matchShots();
            ++fired;
            target.sendShot(0.5 + 0.1 * (fired % 7), -0.3);
            if (!tarvex::test::waitUntil([&] { return matchShots() > before; }, 3000)) {
                return false;
            }
        }
        return true;
    }
    // Moves the manual clock, not real time, so a minute of the race passes at once, and whatever
    // hangs on these timers stands still between two calls.
    void wait(int seconds) { timers.advanceSeconds(seconds); }
    QString sql(const QString& query)
    {
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        // A text value comes back without quotes; others come back as their JSON text, so a count
        // of one is compared with the string 1 and an SQL NULL would read null.
        const Json value = db->queryValue(query);
        return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                 : QString::fromStdString(value.dump());
    }

    ~LaneRace()
    {
        // Runs before the base class is torn down, and also when a failed QVERIFY returns early,
        // so the settings changed by one run do not reach the next.
        QCoro::waitFor(shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
    }
};

} // namespace

// Each test builds its own LaneRace on the stack and opens the whole path again. The helpers wait
// for what they start, but the order of fire and wait calls is the race's timetable: moving one
// puts a shot into another phase or changes how many medalist shots are revealed.
class TstShadowFinalsLaneFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Qt Test calls this after each test function and each data row, when the local LaneRace
        // is already destroyed, so its destructor still finds the registry as the run left it.
        tarvex::test::resetStandaloneLane();
    }

    // The whole final: a series that runs out counts its zeros once, the result page shows the
    // race over all 24 medalist shots, and the saved shooter's race is filed.
    void aLaneRaceRunsToItsResultAndIsFiled()
    {
        LaneRace lane;
        QVERIFY(lane.open(false));
        shadow::SoloShadowFinals* race = lane.race();
        modes::SoloFinals* final = race->engine();
        QVERIFY(final);
        // Ends the sighting. The ten seconds after it bring the race to the point where the first
        // match shot is accepted.
        final->skipPhaseManually();
        lane.wait(10);
        QVERIFY(lane.fire(5));
        lane.wait(60 + 10);
        QVERIFY(lane.fire(5));
        lane.wait(60);
        // Six series of two single shots add 12 to the 5 + 5 fired above, which gives the 22
        // checked after the loop. Each pass moves the clock 10 + 40 + 30 = 80 seconds.
        for (int series = 3; series <= 8; ++series) {
            lane.wait(10);
            QVERIFY(lane.fire(1));
            lane.wait(40);
            QVERIFY(lane.fire(1));
            lane.wait(30);
        }
        QCOMPARE(race->race().userShotCount(), 22);
        // The gold series runs out: its two unfired shots count once each.
        lane.wait(10);
        // No shot is sent in these 90 seconds. The user count must go from 22 to 24: a zero
        // counted twice would overshoot, a missing one would leave the race without its full
        // length.
        lane.wait(50 + 40);
        QVERIFY(tarvex::test::waitUntil([&] { return race->result().has_value(); }, 5000));
        QCOMPARE(race->race().userShotCount(), 24);
        QCOMPARE(race->result()->opponentStageShots[8].size(), 2);
        // Index 8 is the ninth and last stage. QCOMPARE's tolerance for doubles is relative, so
        // against 0.0 it accepts nothing but an exact zero.
        QCOMPARE(race->result()->stageResults[8].userScore, 0.0);
        QCOMPARE(race->result()->userName, lane.shooter->name);
        shadow::ShadowFinalsResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (page = qobject_cast<shadow::ShadowFinalsResultScreen*>(lane.nav->top())) != nullptr;
            },
            5000));
        QVERIFY(page->findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_result_history")));
        QCOMPARE(page->result().userName, lane.shooter->name);
        // Filing may finish after the page shows, hence the polling. The count covers the whole
        // table, so 1 holds as long as no earlier race is stored; the guest test below narrows its
        // count by createdAt instead.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return lane.sql(QStringLiteral("SELECT count(*) FROM shadow_finals_sessions"))
                    == QStringLiteral("1");
            },
            5000));
        // One query joins three facts into a string: the owner, the nine stages (indexes 0 to 8)
        // and the tier, so a mismatch prints them together.
        QCOMPARE(
            lane.sql(QStringLiteral("SELECT playerId || ' ' || json_array_length(stageResultsJson) || ' ' || "
                                    "competitionTier FROM shadow_finals_sessions")),
            lane.shooter->id + QStringLiteral(" 9 international"));
        // The track record lists it.
        page->findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_result_history"))->click();
        shadow::ShadowFinalsTrackRecordScreen* history = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            history = qobject_cast<shadow::ShadowFinalsTrackRecordScreen*>(lane.nav->top());
            return history != nullptr && !history->isLoading();
        }));
        QCOMPARE(history->races().size(), 1);
        // The row's button carries the database id in its object name, which proves that the
        // listed race is the stored one.
        QVERIFY(history->findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_row_")
            + lane.sql(QStringLiteral("SELECT id FROM shadow_finals_sessions"))));
    }

    // A guest's session stopped after seven shots shows a result over those seven and files nothing.
    // A saved shooter's lane race is recorded as a simulation, naming the finals it races, as the
    // lane's other historical modes mark theirs.
    void theRecordedRaceIsMarkedAsASimulationOfItsFinals()
    {
        LaneRace lane;
        QVERIFY(lane.open(false));
        training::SoloSessionRecorder* recorder = lane.service().recorder();
        // The recording's session id goes into the query, so the recording has to exist before the
        // text is built; a started race alone does not promise that.
        QVERIFY(tarvex::test::waitUntil([&] { return recorder != nullptr && recorder->recording(); }, 5000));
        // In SQLite, joining NULL with || makes the whole result NULL. The ifnull turns a missing
        // source into a dash, so the simulation flag stays readable when the comparison fails.
        const QString query
            = QStringLiteral("SELECT isSimulation || ' ' || ifnull(simSourceRef, '-') FROM sessions "
                             "WHERE id = '%1'")
                  .arg(recorder->recording()->sessionId);
        const QString marked = QStringLiteral("1 10m_finals_ARW");
        // The outcome of this wait is dropped on purpose: the QCOMPARE after it reads the value
        // once more and, on failure, prints what was really stored.
        tarvex::test::waitUntil([&] { return lane.sql(query) == marked; }, 5000);
        QCOMPARE(lane.sql(query), marked);
    }

    void aStoppedGuestRaceShowsItsResultAndFilesNothing()
    {
        LaneRace lane;
        // Taken before the lane opens, so that rows filed by earlier tests fall outside the count
        // at the end.
        const qint64 since = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(lane.open(true));
        shadow::SoloShadowFinals* race = lane.race();
        QVERIFY(!race->playerId());
        race->engine()->skipPhaseManually();
        lane.wait(10);
        QVERIFY(lane.fire(5));
        lane.wait(60 + 10);
        QVERIFY(lane.fire(2));
        lane.timers.advance(std::chrono::milliseconds(1000));
        shadow::ShadowFinalsResultScreen* page = lane.stopForTheResult();
        QVERIFY(page != nullptr);
        QVERIFY(page->result().userTotal > 0);
        // Five shots in the first series and two in the second make seven. Summing over the stages
        // also shows that the unfired rest was not filled up with zeros, unlike in a series that
        // runs out.
        int counted = 0;
        for (const QList<training::Shot>& stage : page->result().userStageShots) {
            counted += static_cast<int>(stage.size());
        }
        QCOMPARE(counted, 7);
        // The medalist's unrevealed shots stay out of a stopped race.
        int revealed = 0;
        for (const QList<training::Shot>& stage : page->result().opponentStageShots) {
            revealed += static_cast<int>(stage.size());
        }
        QVERIFY(revealed >= 1 && revealed <= 7);
        QVERIFY(!page->findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_result_history")));
        // A count of zero is true at once, so polling would prove nothing. The event loop runs for
        // 200 ms first, to let a row that was filed by mistake arrive.
        tarvex::test::spinFor(200);
        QCOMPARE(lane.sql(QStringLiteral("SELECT count(*) FROM shadow_finals_sessions WHERE createdAt >= %1")
                              .arg(since)),
            QStringLiteral("0"));
    }

    // A stopped race is judged over as many of the medalist's shots as the shooter fired, however
    // far the reveals had come: quick shots leave the reveal timers behind, and a series' last shot
    // waits for the next LOAD.
    void aStoppedRaceComparesShotForShot_data()
    {
        // The second row reads: fire 5, move the clock 70 seconds, fire 2, move it 1000 ms, stop.
        // It expects 5 + 2 = 7 medalist shots; the other rows expect 5 and 3.
        QTest::addColumn<int>("firstShots");
        QTest::addColumn<int>("loadWait");
        QTest::addColumn<int>("lastShots");
        QTest::addColumn<int>("afterMs");
        QTest::newRow("five quick shots, stopped before any reveal") << 5 << 0 << 0 << 0;
        QTest::newRow("series 2 begun with a quick pair") << 5 << 70 << 2 << 1000;
        QTest::newRow("three quick shots, one reveal a second later") << 3 << 0 << 0 << 1000;
    }
    void aStoppedRaceComparesShotForShot()
    {
        QFETCH(int, firstShots);
        QFETCH(int, loadWait);
        QFETCH(int, lastShots);
        QFETCH(int, afterMs);
        LaneRace lane;
        QVERIFY(lane.open(true));
        shadow::SoloShadowFinals* race = lane.race();
        race->engine()->skipPhaseManually();
        lane.wait(10);
        QVERIFY(lane.fire(firstShots));
        if (loadWait > 0) {
            lane.wait(loadWait);
        }
        QVERIFY(lane.fire(lastShots));
        lane.timers.advance(std::chrono::milliseconds(afterMs));
        shadow::ShadowFinalsResultScreen* page = lane.stopForTheResult();
        QVERIFY(page != nullptr);
        const mode_records::ShadowFinalsResult& result = page->result();
        const int fired = firstShots + lastShots;
        int revealed = 0;
        for (const QList<training::Shot>& stage : result.opponentStageShots) {
            revealed += static_cast<int>(stage.size());
        }
        QCOMPARE(revealed, fired);
        double medalist = 0.0;
        // The expected total is built from the medalist's full record, taking the first shots in
        // order, and not from the stage lists checked above, so both views of the result must
        // agree. Sums of doubles can differ in the last digits, hence the 1e-9.
        for (int i = 0; i < fired; ++i) {
            medalist += result.opponent.shots.at(i).score;
        }
        QVERIFY2(std::abs(result.opponentTotal - medalist) < 1e-9,
            qPrintable(QStringLiteral("%1 vs %2").arg(result.opponentTotal).arg(medalist)));
        // The margin is seen from the shooter: 30.2 against 31.0 gives -0.8 and no win. Equal
        // totals are no win either.
        QVERIFY(std::abs(result.margin - (result.userTotal - medalist)) < 1e-9);
        QCOMPARE(result.isWin, !result.isTied && result.userTotal - medalist > 0);
    }

    // The lane's target panel during the race is the shadow target view: the medalist's revealed
    // shots of the current stage over the shooter's, the last two drawn, and its zoom handed on.
    void theRaceShowsTheShadowTargetView()
    {
        LaneRace lane;
        QVERIFY(lane.open(false));
        shadow::SoloShadowFinals* race = lane.race();
        // Looks the view up again at each call and returns null while none is shown, so a check
        // made through it sees the view on the screen at that moment.
        auto shownView = [&] {
            return tarvex::test::shownWindowChild<shadow::ShadowTargetView>(
                lane.app.window, QStringLiteral("solo_shadow_target"));
        };
        QVERIFY(tarvex::test::waitUntil([&] { return shownView() != nullptr; }));
        // Sighting: no medalist shots yet.
        QCOMPARE(lane.service().state().phase, training::MatchPhase::sighting);
        QVERIFY(shownView()->inputs().opponentShots.isEmpty());
        QVERIFY(shownView()->inputs().showSightingBadge);
        race->engine()->skipPhaseManually();
        lane.wait(10);
        // The second after each shot gives the reveal timers time to keep pace, so three shots
        // leave three medalist shots in the first stage.
        for (int shot = 1; shot <= 3; ++shot) {
            QVERIFY(lane.fire(1));
            lane.wait(1);
        }
        shadow::ShadowTargetView* view = shownView();
        QVERIFY(view);
        QVERIFY(tarvex::test::waitUntil([&] { return view->inputs().opponentShots.size() == 3; }));
        QCOMPARE(view->inputs().opponentShots, race->race().opponentStageShots()[0]);
        QCOMPARE(view->inputs().shots.size(), 3);
        // A pinch to 4x stays in the view and reaches the lane as 3.0.
        view->pinchStart(QPointF());
        view->pinchUpdate(4.0, QPointF());
        view->pinchEnd();
        QCOMPARE(view->scale(), 4.0);
        QCOMPARE(lane.service().state().options.zoom, 3.0);
        QVERIFY(!lane.service().state().options.autoZoom);
        // The lane now holds 3.0 while the view holds 4.0. This checks that the lane's state
        // neither replaces the view nor pushes its own zoom back into it.
        QVERIFY(tarvex::test::waitUntil([&] { return shownView() == view; }));
        QCOMPARE(view->scale(), 4.0);
        // At 2x the pan stops at a quarter of the side.
        view->doubleTap();
        QCOMPARE(lane.service().state().options.zoom, 1.0);
        view->pinchStart(QPointF());
        view->pinchUpdate(2.0, QPointF());
        view->pinchEnd();
        // The second pinch keeps the scale, as its factor of 1.0 applies to the 2x already
        // reached, and moves far beyond the limit. With a side of 400 the offset stops at 100 to
        // the right and 100 up.
        view->pinchStart(QPointF());
        view->pinchUpdate(1.0, QPointF(4000, -4000));
        view->pinchEnd();
        const double side = view->zoomState().side();
        QCOMPARE(view->offset(), QPointF(side / 4.0, -side / 4.0));
        QCOMPARE(lane.service().state().options.zoom, 2.0);
        // Once the race leaves the lane its view goes with it.
        QPointer<shadow::ShadowTargetView> held(view);
        lane_display::stopStandaloneSession(lane.service());
        QVERIFY(tarvex::test::waitUntil([&] { return lane.race() == nullptr; }));
        QVERIFY(tarvex::test::waitUntil([&] { return held.isNull(); }));
    }
};

// The test class is declared in a .cpp file, so the moc output is included below, after the class
// and outside the namespace.
TARVEX_TEST_MAIN(TstShadowFinalsLaneFromStart)
} // namespace tst_shadow_finals_lane_from_start
#include "tst_shadow_finals_lane_from_start.moc"
