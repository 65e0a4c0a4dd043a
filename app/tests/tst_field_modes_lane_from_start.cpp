/*
 * Drives a standalone lane from its first screen into a ranked solo run with shots from a fake
 * target, and checks what the run reports when it completes, when its sighting is skipped and when
 * it is stopped early. The tests share one fixture and call it in a fixed order: open the lane,
 * bring the session to its match, then fire, because shots sent earlier land in a different list.
 * The running mode is reached through the lane's display service. Expected totals are added up
 * from the shots the lane recorded, not from the decimals that were sent.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/field/field_details.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/field_hosts/field_mode_pages.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "modes/field_hosts/solo_rank_me.h"
#include "modes/mode_registration.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lane/rank_me_chooser.h"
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
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_field_modes_lane_from_start
{

using namespace tarvex;
using namespace std::chrono_literals;
using tarvex::academy::SoloAcademyScreen;
using tarvex::lane_display::DisplayMain;
using tarvex::lane_display::ProfilePickerScreen;
using tarvex::shell::Navigator;

namespace
{

// Lane display → Direct Mode → TX ACADEMY → a saved air pistol shooter → the Zive Da chooser's
// START: the lane's 60-shot session ranked inside the chosen tier.
struct LaneRankMe : tarvex::test::StandaloneLaneRun {
    // Counts the shots sent over the fixture's whole life, so positions keep changing from one
    // burst to the next.
    int fired = 0;

    // True only once the mode has started. Each wait has its own deadline, so a step that never
    // comes ends in false and not in a hang.
    bool open()
    {
        // The hosts are installed through the callback with the fixture's own views, engines and
        // presenter, the same members the tests reach later. If the lane does not open, the card
        // is not tried.
        if (!openLane([this] {
                field::installFieldModeHosts(
                    tarvex::test::registry(), views, engines, fieldPresenter, laneStarts, history);
            })
            || !openAcademyCard(tarvex::test::laneShooterRecord(
                                    QStringLiteral("Ravi Menon"), true, training::EventType::airPistol10m),
                QStringLiteral("rankMe"))) {
            return false;
        }
        historical::RankMeChooser* chooser = nullptr;
        // The chooser can be on top while it is still loading. START is clicked only after loading
        // is over and a level is selected, and the pointer is read again at each poll.
        if (!tarvex::test::waitUntil(
                [&] {
                    chooser = qobject_cast<historical::RankMeChooser*>(nav->top());
                    return chooser != nullptr && !chooser->isLoading()
                        && chooser->selectedLevel().has_value();
                },
                10000)) {
            qWarning("no chooser with a tier");
            return false;
        }
        chooser->startButton()->click();
        return tarvex::test::waitUntil([&] { return mode() != nullptr && mode()->started(); }, 5000);
    }

    lane_display::DisplayStateService& service() { return main->service(); }
    // Null when the lane has no mode as well as when its mode is of another type, so waiting for
    // non-null covers both.
    field::SoloRankMe* mode() { return dynamic_cast<field::SoloRankMe*>(service().modeAdapter()); }
    // Counts match shots only. Sighting shots are kept in a separate list and leave this number
    // unchanged.
    int laneShots() { return static_cast<int>(service().state().matchShots.size()); }
    // The shots sent at once, without waiting between them.
    void burst(int shots, double decimal)
    {
        for (int i = 0; i < shots; ++i) {
            ++fired;
            // The x position cycles through seven values: the first shot goes to 0.6, the sixth to
            // 1.1, the seventh back to 0.5. The cast cuts the decimals off the ring score, so 9.7
            // is sent with score 9 and 10.3 with score 10.
            target.sendShot(0.5 + 0.1 * (fired % 7), -0.3,
                Json { { "score", static_cast<int>(decimal) }, { "decimalScore", decimal } });
        }
    }
    // Sends one shot at a time and waits until the lane has recorded it. It watches the match
    // shots, so the session must already be in its match; a shot that is not recorded within three
    // seconds gives false.
    bool fire(int shots, double decimal)
    {
        for (int i = 0; i < shots; ++i) {
            const int before = laneShots();
            burst(1, decimal);
            if (!tarvex::test::waitUntil([&] { return laneShots() > before; }, 3000)) {
                return false;
            }
        }
        return true;
    }
    bool toMatch()
    {
        // Skips phase by phase, at most six times, and stops as soon as the match is reached. The
        // short spin lets the event loop handle one skip before the phase is read again.
        for (int step = 0; step < 6 && service().state().phase != training::MatchPhase::match; ++step) {
            lane_display::skipPhase(service());
            tarvex::test::spinFor(50);
        }
        timers.advance(1000ms);
        return service().state().phase == training::MatchPhase::match;
    }

    // The settings are reached through the shared registry, which outlives the fixture, so they
    // are cleared here for the next run. The wait blocks until the clearing is done, and this body
    // runs before the base class and its members are destroyed.
    ~LaneRankMe()
    {
        QCoro::waitFor(
            shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
    }
};

} // namespace

class TstFieldModesLaneFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, when the fixture local
    // to the test is already gone.
    void cleanup() { tarvex::test::resetStandaloneLane(); }

    // Sixty-one shots arriving together: the mode completes once, at the sixtieth, over sixty
    // shots in six series, publishes its result and finishes the session once.
    void sixtyOneQuickLaneShotsCompleteOnceAtTheSixtieth()
    {
        LaneRankMe lane;
        // Only this test installs the pages. The result page awaited at the end comes from them.
        field::installFieldModePages(tarvex::test::registry(), lane.views, lane.fieldPresenter);
        QVERIFY(lane.open());
        field::SoloRankMe* mode = lane.mode();
        QCOMPARE(mode->shotTarget(), 60);
        QVERIFY(mode->isIntegerScoring());
        QVERIFY(lane.toMatch());
        QVERIFY(lane.fire(59, 9.7));
        QVERIFY(!mode->completed());
        // Shots 60 and 61 leave together, so one more shot is already on its way when the sixtieth
        // completes the run.
        lane.burst(2, 10.3);
        QVERIFY(tarvex::test::waitUntil([&] { return mode->completed(); }, 5000));
        // Leaves time for a second finish set off by the extra shot; it would raise the count
        // checked next.
        tarvex::test::spinFor(500);
        QCOMPARE(mode->finishCount(), 1);
        QVERIFY(mode->result());
        // The lane scores the shots by their place on the card, whole rings for the pistol.
        const QList<training::Shot> shots = lane.service().state().matchShots.mid(0, 60);
        // Six sums for sixty shots: index 59 falls into series 59 / 10 = 5, the last one. Index 60
        // would fall outside the list, which is why the shots were cut to sixty.
        QList<double> expected(6, 0.0);
        int total = 0;
        for (int i = 0; i < shots.size(); ++i) {
            expected[i / 10] += shots[i].score;
            total += shots[i].score;
        }
        QList<double> series;
        // The leaderboard also holds other entries. Without one marked as the user's, the series
        // stays empty and the comparison fails.
        for (const field::RankMeEntry& entry : mode->result()->leaderboard) {
            if (entry.isUser) {
                series = entry.series;
            }
        }
        QCOMPARE(series, expected);
        QCOMPARE(mode->result()->userName, lane.shooter->name);
        QCOMPARE(mode->result()->userTotal, double(total));
        // The lane screen's watcher opens the lane-flow result page.
        field::RankMeResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<field::RankMeResultScreen*>(lane.nav->top())) != nullptr; },
            5000));
        QCOMPARE(page->result().userTotal, double(total));
        lane.views.setPresenter(QStringLiteral("rankMe"), {});
    }

    void skipToMatchOnTheLaneScreenKeepsTheRun_data()
    {
        QTest::addColumn<int>("sightingShots");
        // With no sighting shots the skip is tapped on an empty sighting. With two, the lane
        // already holds shots that must stay out of the match count.
        QTest::newRow("at once") << 0;
        QTest::newRow("after two sighting shots") << 2;
    }

    // The lane screen's own "Skip to Match" in the sighting of a Zive Da run, tapped as a shooter taps
    // it: the run goes on into its match and counts the shots that follow.
    void skipToMatchOnTheLaneScreenKeepsTheRun()
    {
        QFETCH(int, sightingShots);
        LaneRankMe lane;
        QVERIFY(lane.open());
        // Stops as soon as the preparation is over, so the sighting itself is not skipped here.
        for (int step = 0; step < 4 && lane.service().state().phase == training::MatchPhase::preparation;
             ++step) {
            lane_display::skipPhase(lane.service());
            tarvex::test::spinFor(50);
        }
        QCOMPARE(lane.service().state().phase, training::MatchPhase::sighting);
        for (int i = 0; i < sightingShots; ++i) {
            // Each sighting shot must be recorded before the tap, otherwise a late one could
            // arrive after the phase change and count as a match shot.
            const qsizetype before = lane.service().state().sightingShots.size();
            lane.burst(1, 10.1);
            QVERIFY(tarvex::test::waitUntil(
                [&] { return lane.service().state().sightingShots.size() > before; }, 3000));
        }
        auto* skip
            = tarvex::test::shownWindowChild<QPushButton>(lane.app.window, QStringLiteral("standalone_skip"));
        QVERIFY(skip != nullptr);
        QTest::mouseClick(skip, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return lane.service().state().phase == training::MatchPhase::match; }, 3000));
        tarvex::test::spinFor(300);
        lane.timers.advance(1000ms);
        QVERIFY(lane.mode() != nullptr && lane.mode()->started());
        QVERIFY(lane.fire(3, 9.8));
        tarvex::test::spinFor(300);
        // Exactly the three shots fired after the skip, also in the row that sent two sighting
        // shots before it.
        QCOMPARE(lane.laneShots(), 3);
        QVERIFY(!lane.mode()->completed());
    }

    // A stop after thirty-five shots: the result over 10, 10, 10 and 5 shots reaches the lane's
    // presenter although the lane has let go of the mode.
    void aStopAfterThirtyFiveShotsGivesFourSeries()
    {
        // Declared before the lane because the presenter below holds a reference to it: locals are
        // destroyed in reverse order, so this outlives the lane.
        std::optional<Json> shown;
        LaneRankMe lane;
        lane.views.setPresenter(QStringLiteral("rankMe"),
            [&](QWidget*, lane_display::LaneModeAdapter*, int, Json result) -> QCoro::Task<> {
                shown = std::move(result);
                co_return;
            });
        QVERIFY(lane.open());
        QVERIFY(lane.toMatch());
        QVERIFY(lane.fire(35, 10.0));
        const QList<training::Shot> shots = lane.service().state().matchShots;
        // Index 29 falls into series 2, and indexes 30 to 34 into series 3, which therefore sums
        // only five shots.
        QList<double> expected(4, 0.0);
        for (int i = 0; i < shots.size(); ++i) {
            expected[i / 10] += shots[i].score;
        }
        QCOMPARE(shots.size(), qsizetype(35));
        lane_display::stopStandaloneSession(lane.service());
        QVERIFY(tarvex::test::waitUntil([&] { return shown.has_value(); }, 5000));
        lane.views.setPresenter(QStringLiteral("rankMe"), {});
        // The result is rebuilt from the JSON the presenter was given, without asking the mode,
        // which may be gone after the stop.
        const std::optional<field::RankMeResult> result
            = field::rankMeResultFromDetail(shown->value("result", Json()));
        QVERIFY(result);
        QList<double> series;
        for (const field::RankMeEntry& entry : result->leaderboard) {
            if (entry.isUser) {
                series = entry.series;
            }
        }
        QCOMPARE(series, expected);
    }
};

TARVEX_TEST_MAIN(TstFieldModesLaneFromStart)
} // namespace tst_field_modes_lane_from_start
#include "tst_field_modes_lane_from_start.moc"
