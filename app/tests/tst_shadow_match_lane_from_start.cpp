/*
 * Plays whole shadow-match races on a standalone lane through the real screens, with a fake target
 * sending the shots and hand-driven timers moving the race clock. LaneMatch carries each case:
 * open() reaches an active race, toMatch() brings the lane into match time, and fire() sends shots
 * one at a time, so the calls belong in that order. The cases then compare three places that must
 * agree: the race engine, the widgets on the navigator, and the rows read back by sql(). The
 * database can hold rows from an earlier case, so the row checks work on differences and on the
 * newest row.
 */
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/mode_registration.h"
#include "modes/shadow/race_gap.h"
#include "modes/shadow/solo_shadow_match.h"
#include "modes/shadow/ui/race_gap_bar.h"
#include "modes/shadow/ui/shadow_match_result_screen.h"
#include "modes/shadow/ui/shadow_match_screens.h"
#include "modes/shadow/ui/shadow_target_view.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lane/shadow_match_chooser.h"
#include "players/player_repository.h"
#include "shadow_shot_places.h"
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
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include "modes/records/academy_history_row.h"
#include "training/solo_session_recorder.h"

#include <QPushButton>
#include <QTest>

#include <cmath>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_shadow_match_lane_from_start
{

using namespace tarvex;
using namespace std::chrono_literals;
using tarvex::academy::SoloAcademyScreen;
using tarvex::lane_display::DisplayMain;
using tarvex::lane_display::ProfilePickerScreen;
using tarvex::shell::Navigator;

namespace
{

// Lane display → Direct Mode → TX ACADEMY → a saved air pistol shooter → the Vidovu Rizod chooser's
// START MATCH: the race on the lane against the fake target, its clock in the test's hand.
struct LaneMatch : tarvex::test::StandaloneLaneRun {
    // Counts shots sent over the life of the fixture, not per fire() call, so the places keep
    // varying when a case fires in several batches.
    int fired = 0;

    // guest: the lane's guest races, the saved shooter standing by.
    bool open(bool guest = false)
    {
        // Order matters here: the short-circuit opens the academy card only once the lane is up.
        // The shadow screens are installed with the fixture's own timers, which is why advancing
        // those timers later moves the race.
        if (!openLane([this] { shadow::installShadowMatchScreens(tarvex::test::registry(), views, engines, shadowPresenters, laneStarts, history, timers); })
            || !openAcademyCard(
                tarvex::test::laneShooterRecord(QStringLiteral("Ravi Menon"), true, training::EventType::airPistol10m),
                QStringLiteral("shadowMatch"), guest)) {
            return false;
        }
        // Assigned inside the polled condition and valid only once the wait has succeeded. A top
        // screen of another type casts to null and simply keeps the wait going.
        historical::ShadowMatchChooser* chooser = nullptr;
        if (!tarvex::test::waitUntil(
                [&] {
                    // The top screen is read again on each poll, because navigation may still be
                    // under way. The click below needs a finished load and a chosen opponent, so
                    // both are part of the condition.
                    chooser = qobject_cast<historical::ShadowMatchChooser*>(nav->top());
                    return chooser != nullptr && !chooser->isLoading() && chooser->selectedOpponent().has_value();
                },
                10000)) {
            qWarning("no chooser with an opponent");
            return false;
        }
        chooser->startButton()->click();
        // The click returning does not mean the race runs, so success is reported only when the
        // lane's mode is a shadow match and is active. Callers may therefore use race() without a
        // null check right after open() returns true.
        return tarvex::test::waitUntil([&] { return race() != nullptr && race()->active(); }, 5000);
    }

    lane_display::DisplayStateService& service() { return main->service(); }
    // Gives null when the lane has no mode, or one that is not a shadow match. The pointer is
    // borrowed from the lane, so values needed after a stop are best copied before it.
    shadow::SoloShadowMatch* race() { return dynamic_cast<shadow::SoloShadowMatch*>(service().modeAdapter()); }
    // Returns -1 when there is no race, which can never exceed an earlier count. A race that
    // vanishes while fire() waits thus ends in a timeout and a false return, not a null
    // dereference.
    int counted() { return race() ? race()->engine().userShotCount() : -1; }
    bool fire(int shots, double decimal)
    {
        // Shots go strictly one by one: send, wait until the engine has counted it, then move the
        // clock. It gives up at the first shot not counted within three seconds and leaves the
        // rest unsent.
        for (int i = 0; i < shots; ++i) {
            const int before = counted();
            ++fired;
            // The horizontal place cycles with the shot number, so neighbouring shots never share
            // a spot: the first lands at 0.6, the sixth at 1.1, the seventh at 0.5. The whole
            // score is the decimal one cut off, so 9.8 is sent with score 9.
            target.sendShot(0.5 + 0.1 * (fired % 7), -0.3,
                Json { { "score", static_cast<int>(decimal) }, { "decimalScore", decimal } });
            if (!tarvex::test::waitUntil([&] { return counted() > before; }, 3000)) {
                return false;
            }
            // Advanced only after the shot is counted, so the race handles the passing time with
            // that shot already in its total. The reveals the cases expect, one more than the
            // shots fired, are read after this step.
            timers.advance(2000ms);
        }
        return true;
    }
    bool toMatch()
    {
        // Skips phase by phase, letting the event loop run for 50 ms after each skip. The limit of
        // six keeps a lane that never reaches match time from looping forever.
        for (int step = 0; step < 6 && service().state().phase != training::MatchPhase::match; ++step) {
            lane_display::skipPhase(service());
            tarvex::test::spinFor(50);
        }
        // Gives the race its first second on the manual clock, after which the cases expect the
        // athlete's first shot. The phase is read again for the return value, so running out of
        // skips is reported as false.
        timers.advance(1000ms);
        return service().state().phase == training::MatchPhase::match;
    }
    QString sql(const QString& query)
    {
        // Blocks until the database coroutine has delivered, so the cases can query in plain
        // sequence.
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        const Json value = db->queryValue(query);
        // A text value is taken as it is, since dumping it would wrap it in JSON quotes. Other
        // values are dumped, so a count of 30 becomes "30" and toInt() reads it back.
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
    }

    ~LaneMatch()
    {
        // Waits for the clearing to finish, so no settings of this race reach the next case. The
        // fixture is a local of the test function, so this runs before the cleanup() slot resets
        // the lane.
        QCoro::waitFor(shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
    }
};

} // namespace

// Each case builds its own LaneMatch and goes through the screens from the start, so none relies
// on another having run.
class TstShadowMatchLaneFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // QtTest calls this after every case and every data row, also after a failed check,
        // because a failing QVERIFY or QCOMPARE just returns from the test function.
        tarvex::test::resetStandaloneLane();
    }

    // The first reveal at the start of match time, the compact gap bar over the race in whole
    // numbers, and a stop after thirty shots: a result of thirty published, no spoken line, no row.
    void aLaneRaceStoppedAfterThirtyShotsShowsItsResult()
    {
        LaneMatch lane;
        QVERIFY(lane.open());
        shadow::SoloShadowMatch* race = lane.race();
        QCOMPARE(race->shotLimit(), 60);
        // The home's database may outlive a case: what this race adds is counted.
        const int rowsBefore = lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt();
        QVERIFY(lane.toMatch());
        // No shot has been fired yet, so this one reveal comes from match time alone. It is the
        // reason the athlete stays one ahead in the counts below: ten shots fired, eleven
        // revealed.
        QVERIFY(tarvex::test::waitUntil([&] { return race->engine().opponentShotsRevealed() == 1; }));
        QVERIFY(lane.fire(10, 9.8));
        // Whole numbers on both sides for the air pistol.
        QCOMPARE(race->engine().userTotal(), std::round(race->engine().userTotal()));
        QCOMPARE(race->engine().opponentTotal(), std::round(race->engine().opponentTotal()));
        QCOMPARE(race->engine().opponentShotsRevealed(), 11);
        auto* bar = lane.app.window.findChild<shadow::RaceGapBar*>(QStringLiteral("solo_shadow_gap"));
        QVERIFY(bar);
        // Refreshed by hand so that the bar and the gap computed on the next line describe the
        // same engine state, with no wait for the bar's own update.
        bar->refresh();
        const shadow::RaceGap expected = shadow::shadowMatchGap(race->engine());
        QCOMPARE(expected.decimals, 0);
        QCOMPARE(bar->statusText(), expected.statusText());
        QCOMPARE(bar->fillFraction(), expected.fill);
        QVERIFY(lane.fire(20, 10.0));
        QCOMPARE(race->engine().userShotCount(), 30);
        // Copied before the stop, since the lane lets go of the race there; from then on the case
        // reads the result page and the database instead of the race pointer.
        const double userTotal = race->engine().userTotal();
        // Opened just before the stop, so the log line looked for below has to come from the stop
        // and not from earlier play.
        tarvex::test::LogCapture capture;
        lane_display::stopStandaloneSession(lane.service());
        shadow::ShadowMatchResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<shadow::ShadowMatchResultScreen*>(lane.nav->top())) != nullptr; }, 5000));
        QCOMPARE(page->result().totalShots, 30);
        // The stopped lane has let go of the mode: the spoken verdict is dropped by its host.
        QVERIFY(capture.contains(QStringLiteral("shadowMatch: announce ignored")));
        QCOMPARE(page->result().userTotal, userTotal);
        // Although reveals run ahead of the shooter during the race, the result pairs thirty shots
        // with thirty: the first three series together hold exactly that many athlete's shots.
        QCOMPARE(page->result().opponentShotsBySeries->at(0).size() + page->result().opponentShotsBySeries->at(1).size()
                + page->result().opponentShotsBySeries->at(2).size(),
            qsizetype(30));
        QCOMPARE(page->result().userName, lane.shooter->name);
        QVERIFY(page->result().isIntegerScoring);
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("shadowMatchClosing")));
        QVERIFY(page->findChild<QPushButton*>(QStringLiteral("solo_shadow_result_export")));
        // The saved shooter's race is kept where the shooter's results live, stopped as it was.
        QVERIFY(tarvex::test::waitUntil([&] {
            return lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt() == rowsBefore + 1;
        }));
        // Joining the columns in SQL lets one comparison cover owner, mode and score. The score is
        // stored as a whole number, hence the rounding of the expected total.
        QCOMPARE(lane.sql(QStringLiteral("SELECT playerId || ' ' || modeKey || ' ' || playerScore FROM academy_mode_sessions "
                                         "ORDER BY rowid DESC LIMIT 1")),
            QStringLiteral("%1 shadowMatch %2").arg(lane.shooter->id).arg(std::llround(userTotal)));
        page->findChild<QPushButton*>(QStringLiteral("solo_shadow_result_back"))->click();
        // Only compares addresses, so the check holds even if leaving the page has already
        // destroyed it.
        QVERIFY(tarvex::test::waitUntil([&] { return lane.nav->top() != page; }));
    }

    // The sixtieth shot ends the race at once: the verdict is spoken, the result reaches the lane
    // screen through its result watchers, and a later stop changes nothing.
    void theSixtiethLaneShotPublishesTheResult()
    {
        LaneMatch lane;
        QVERIFY(lane.open());
        shadow::SoloShadowMatch* race = lane.race();
        const int rowsBefore = lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt();
        QVERIFY(lane.toMatch());
        // Opened before the first match shot, so the check for a missing "announce ignored" line
        // covers the whole race up to the result page.
        tarvex::test::LogCapture capture;
        QVERIFY(lane.fire(60, 10.0));
        // Checked with no wait: fire() has returned after the sixtieth shot was counted and the
        // clock moved, and the race must be over by then without any stop from the lane.
        QVERIFY(race->finished());
        shadow::ShadowMatchResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<shadow::ShadowMatchResultScreen*>(lane.nav->top())) != nullptr; }, 5000));
        QCOMPARE(page->result().totalShots, 60);
        QVERIFY(!capture.contains(QStringLiteral("shadowMatch: announce ignored")));
        // Built from the page's own result, so a verdict naming the opponent also shows that the
        // opponent travelled with the result to the screen.
        const QString verdict = shadow::SoloShadowMatch::shadowMatchResultText(page->result());
        QVERIFY2(verdict.contains(page->result().opponent.name), qPrintable(verdict));
        page->findChild<QPushButton*>(QStringLiteral("solo_shadow_result_back"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return lane.nav->top() != page; }));
        QVERIFY(tarvex::test::waitUntil([&] { return !race->result() || race->finished(); }));
        QCOMPARE(lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt(), rowsBefore + 1);
    }

    void aRaceLeavesItsRowWhereItsAthletesResultsLive_data()
    {
        // QtTest pairs this slot with the case of the same name by its _data suffix and runs that
        // case once per row, with cleanup() in between.
        QTest::addColumn<bool>("guest");
        QTest::newRow("saved shooter") << false;
        QTest::newRow("guest") << true;
    }

    // Sixty shots of a saved shooter leave one Vidovu Rizod row under the shooter's id, naming the
    // lane's recorded session, with the race's detail read back whole; the guest's race keeps none.
    void aRaceLeavesItsRowWhereItsAthletesResultsLive()
    {
        QFETCH(bool, guest);
        LaneMatch lane;
        QVERIFY(lane.open(guest));
        shadow::SoloShadowMatch* race = lane.race();
        // Read while the race is still open. Recorder and recording may both be absent, which
        // leaves the id empty; the next check accepts that for a guest only.
        training::SoloSessionRecorder* recorder = lane.service().recorder();
        const QString sessionId = recorder != nullptr && recorder->recording() ? recorder->recording()->sessionId : QString();
        QVERIFY(guest || !sessionId.isEmpty());
        const int rowsBefore = lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt();
        QVERIFY(lane.toMatch());
        QVERIFY(lane.fire(60, 9.6));
        QVERIFY(race->finished() && race->result());
        // Taken as a copy, so the comparisons with the stored row no longer depend on the race
        // object after the event loop has run.
        const mode_records::ShadowMatchResult result = *race->result();
        // A missing row cannot be polled for, so a fixed wait is used: it gives the saved
        // shooter's row time to be written and a wrongly kept guest row time to show up.
        tarvex::test::spinFor(300);
        QCOMPARE(lane.sql(QStringLiteral("SELECT count(*) FROM academy_mode_sessions")).toInt(), rowsBefore + (guest ? 0 : 1));
        if (guest) {
            return;
        }
        // The two-value arg() fills both ids in a single pass, so a percent sign inside one of
        // them could not be taken for a placeholder.
        QCOMPARE(lane.sql(QStringLiteral("SELECT playerId || ' ' || modeKey || ' ' || sessionId || ' ' || playerScore "
                                         "FROM academy_mode_sessions ORDER BY rowid DESC LIMIT 1")),
            QStringLiteral("%1 shadowMatch %2 %3").arg(lane.shooter->id, sessionId).arg(std::llround(result.userTotal)));
        // The session id named by the race's row must lead to a recorded session of the same
        // shooter, which ties the two tables together.
        QCOMPARE(lane.sql(QStringLiteral("SELECT playerId FROM sessions WHERE id = '%1'").arg(sessionId)), lane.shooter->id);
        const std::optional<mode_records::ShadowMatchResult> stored = mode_records::shadowMatchResultFromDetailJson(
            lane.sql(QStringLiteral("SELECT detailJson FROM academy_mode_sessions ORDER BY rowid DESC LIMIT 1")));
        // Must come before the dereferences below: detail text that cannot be read back would
        // leave the optional empty.
        QVERIFY(stored);
        QCOMPARE(stored->userTotal, result.userTotal);
        QCOMPARE(stored->totalShots, 60);
    }

    // The lane's target during the race is the shadow target view: the athlete's revealed shots of
    // the series the lane shows, at their recorded places, over the shooter's.
    void theRaceShowsTheAthletesShotsOnTheShadowTargetView()
    {
        LaneMatch lane;
        QVERIFY(lane.open());
        shadow::SoloShadowMatch* race = lane.race();
        // Looks the view up anew on every call instead of keeping a pointer, so a view that the
        // lane hides or replaces between shots is not read by mistake.
        auto shownView = [&] {
            return tarvex::test::shownWindowChild<shadow::ShadowTargetView>(
                lane.app.window, QStringLiteral("solo_shadow_target"));
        };
        QVERIFY(tarvex::test::waitUntil([&] { return shownView() != nullptr; }));
        QVERIFY(shownView()->inputs().opponentShots.isEmpty());
        // Copied out of the engine, so the expected places come from the athlete's full record and
        // not from what the view has been given.
        const historical::HistoricalAthleteEntry opponent = *race->engine().opponent();
        // The range is half open: recorded(0, 4) stands for the first four shots, recorded(10, 12)
        // for the eleventh and twelfth.
        auto recorded = [&](int from, int to) {
            return tarvex::test::shadowRevealedPlacesOf(opponent.shots, from, to);
        };
        // Waits for an exact number, not a minimum, because the number falls when the series
        // changes: from ten shown shots down to two.
        auto shows = [&](int shots) {
            return tarvex::test::waitUntil([&] {
                shadow::ShadowTargetView* view = shownView();
                return view != nullptr && view->inputs().opponentShots.size() == shots;
            });
        };
        QVERIFY(lane.toMatch());
        QVERIFY(shows(1));
        QCOMPARE(tarvex::test::shadowShotPlacesOf(shownView()->inputs().opponentShots), recorded(0, 1));
        QVERIFY(lane.fire(3, 10.0));
        QVERIFY(shows(4));
        QCOMPARE(tarvex::test::shadowShotPlacesOf(shownView()->inputs().opponentShots), recorded(0, 4));
        QCOMPARE(shownView()->inputs().shots.size(), 3);
        QVERIFY(shownView()->isVisible());
        // The tenth shot still shows the first series, the eleventh the second.
        QVERIFY(lane.fire(7, 10.0));
        // Eleven shots are revealed by now, but the eleventh belongs to the second series, so the
        // view stays at ten while the lane shows the first.
        QVERIFY(shows(10));
        QCOMPARE(tarvex::test::shadowShotPlacesOf(shownView()->inputs().opponentShots), recorded(0, 10));
        QVERIFY(lane.fire(1, 10.0));
        // With the eleventh shot the lane moves to the second series. Twelve are revealed, less
        // the ten of the first series, which leaves two.
        QVERIFY(shows(2));
        QCOMPARE(tarvex::test::shadowShotPlacesOf(shownView()->inputs().opponentShots), recorded(10, 12));
        QCOMPARE(race->engine().opponentShotsRevealed(), 12);
    }
};

TARVEX_TEST_MAIN(TstShadowMatchLaneFromStart)
} // namespace tst_shadow_match_lane_from_start
#include "tst_shadow_match_lane_from_start.moc"
