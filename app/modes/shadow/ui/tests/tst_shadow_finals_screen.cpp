/*
 * Runs whole shadow finals on the solo screen, from the opening out of a lobby to the result page,
 * with the clock moved by hand. RaceHome installs the screens in the test registry, stacks a page
 * and a lobby on the navigator and opens the race over them. The tests then fire shots and advance
 * the timers in the rhythm of the final, reading the engine for the medalist's reveals, the
 * database for the filed race and the navigator for the page on top. The waits are part of the
 * script: the reveals and the end of a series depend on them.
 */
#include "lane_display/ui/lane_mode_views.h"
#include "modes/shadow/shadow_desktop_presenters.h"
#include "modes/shadow/shadow_finals_desktop.h"
#include "modes/shadow/shadow_finals_options.h"
#include "modes/shadow/tests/medalist_fixture.h"
#include "modes/shadow/ui/shadow_finals_history_screen.h"
#include "modes/shadow/ui/shadow_finals_result_screen.h"
#include "modes/shadow/ui/shadow_screens.h"
#include "modes/solo_finals_screen_controller.h"
#include "modes/tests/solo_screen_home.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "modes/ui/historical/lobbies/opponent_lobby_inputs.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/match_completion.h"
#include "tests/support/log_capture.h"
#include "training/session_timing_preset.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shadow;
using modes::test::SoloScreenHome;

namespace
{

// The solo screen of the fixture's player with the race, opened as a lobby's START opens it: in
// place of the lobby, over the page beneath.
struct RaceHome : SoloScreenHome {
    // The kinds of shot sound asked for, in order, written by the hook that the constructor sets.
    QStringList sounds;
    // What the install puts in for the lane; the desktop race shows none of it.
    lane_display::LaneModeViews views;
    ShadowDesktopPresenters presenters;
    historical::LaneHistoricalStarts laneStarts;
    historical::ModeHistoryHooks history;

    RaceHome()
    {
        // The registry takes a shared_ptr, but the helper belongs to this home. The empty deleter
        // keeps the registry from deleting an object it doesn't own.
        tarvex::test::registry().registerInstance<storage::DatabaseHelper>(
            std::shared_ptr<storage::DatabaseHelper>(&helper, [](storage::DatabaseHelper*) {}));
        installShadowFinalsScreens(tarvex::test::registry(), views, engines, presenters, laneStarts, history, timers);
        // Set after the install call, so nothing that call may put there can replace the recorder.
        // The lambda writes into this object and is valid only as long as it lives.
        presenters.finals.playShotSound = [this](const QString& kind) { sounds << kind; };
    }
    ~RaceHome()
    {
        // The screens have to close here and not in the base: the members of this struct are
        // destroyed before the base destructor runs, and open screens may still use the presenters
        // and hooks.
        closeScreens();
    }

    // Returns null when the route refuses to open. Without a player the preset carries none, which
    // is what the guest race relies on.
    solo::HomeScreen* openRace(bool withPlayer = true)
    {
        // The lowest page is the one left at the end: the race takes the lobby's place and the
        // result takes the race's, so leaving the result brings the depth back to 1.
        nav->push(new QWidget);
        auto* lobby = new QWidget;
        lobby->setObjectName(QStringLiteral("lobbyStandIn"));
        nav->push(lobby);
        const training::EventType event = training::EventType::airRifle10m;
        training::SessionTimingPreset preset
            = training::timingPresetFor(training::MatchMode::shadowFinals, event);
        if (withPlayer) {
            // The preset gets a const copy of the player, so later changes to the fixture's own
            // player don't reach the race.
            preset.player = std::make_shared<const players::Player>(player);
        }
        // The medalist goes through the same two map conversions as a lobby's choice. The event
        // group comes out again at the end as the event code of the filed race.
        const QVariantMap options { { QStringLiteral("shadowFinalsOpponent"),
                                        historical::lobbyOptionMap(
                                            historical::historicalFinalistToMap(fixtures::goldFinalist())) },
            { QStringLiteral("shadowFinalsTier"), QStringLiteral("international") },
            { QStringLiteral("eventGroup"), QStringLiteral("ARW") } };
        if (!shell::openSoloScreen(*nav, preset.resolved(event, std::nullopt, options))) {
            return nullptr;
        }
        // The outcome of the wait isn't looked at here; if the screen didn't come up in time, the
        // cast in the next line gives null.
        tarvex::test::waitUntil([&] { return qobject_cast<solo::HomeScreen*>(nav->top()) != nullptr; }, 5000);
        return linked(qobject_cast<solo::HomeScreen*>(nav->top()));
    }

    // The race hangs under the controller as a named child object, so it is found without an
    // accessor and is gone when the controller is.
    static ShadowFinalsDesktop* raceOf(solo::HomeScreen* screen)
    {
        return screen->controller().findChild<ShadowFinalsDesktop*>(QStringLiteral("shadowFinalsSteps"));
    }
    // Only for a screen whose finals controller is a SoloFinalsScreenController, as the cast is
    // used at once. The reference is good only while that screen exists.
    static modes::SoloFinals& finalOf(solo::HomeScreen* screen)
    {
        return dynamic_cast<modes::SoloFinalsScreenController*>(screen->controller().finalsController())
            ->engine();
    }

    // Both elimination shots of the series, then the break to the next LOAD.
    void shootPair(solo::HomeScreen* screen, bool last)
    {
        // From a LOAD it takes 10 until the shot can be fired; after a shot, 30 runs to the next
        // LOAD. The wait between the two shots is therefore 30 + 10.
        wait(10);
        // A failing QVERIFY returns from this helper only. The test that called it is marked as
        // failed but runs on to its own next check.
        QVERIFY(fire(screen));
        wait(30 + 10);
        QVERIFY(fire(screen));
        // After the very last pair the final ends by itself, and no further LOAD is to come.
        if (!last) {
            wait(30);
        }
    }
};

QString labelText(QWidget* page, const QString& name)
{
    auto* label = page->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Each test makes its own RaceHome, so the clock, the database and the page stack start fresh.
class tst_ShadowFinalsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The medalist's shots 1-4 a second after the user's, shot 5 at the LOAD of Series 2, one reveal
    // for two quick shots; a gold series that runs out scores two zeros; the result covers all 24
    // medalist shots, is filed with nine stages and replaces the shooting screen.
    void aRaceOnTheSoloScreenRevealsFilesAndShowsItsResult()
    {
        RaceHome h;
        solo::HomeScreen* screen = h.openRace();
        QVERIFY(screen);
        ShadowFinalsDesktop* race = RaceHome::raceOf(screen);
        QVERIFY(race);
        ShadowFinals& engine = race->engine();
        QVERIFY(engine.isActive());
        modes::SoloFinals& final = RaceHome::finalOf(screen);
        // Leaves the phase before the first series at once instead of waiting it out.
        final.skipPhaseManually();
        h.wait(10);
        // Right after the user's shot n the medalist still has n - 1 shots showing; 1000 ms later
        // it is n. For the first shot that is 0, then 1.
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(h.fire(screen));
            QCOMPARE(engine.opponentShotsRevealed(), n - 1);
            h.timers.advance(std::chrono::milliseconds(1000));
            QCOMPARE(engine.opponentShotsRevealed(), n);
        }
        QCOMPARE(h.sounds, QStringList(4, QStringLiteral("AR")));
        // The fifth shot breaks the pattern: a second later the count is still 4, and it becomes 5
        // only with the LOAD that follows the break of 60.
        QVERIFY(h.fire(screen));
        h.timers.advance(std::chrono::milliseconds(1000));
        QCOMPARE(engine.opponentShotsRevealed(), 4);
        h.wait(60);
        QVERIFY(final.loadShown());
        QCOMPARE(engine.opponentShotsRevealed(), 5);
        // The revealed shots are grouped by stage, and the first stage now holds its full five.
        QCOMPARE(race->revealedShots()[0].size(), 5);
        h.wait(10);
        QVERIFY(h.fire(screen));
        // The second shot falls 500 ms before the first one's reveal would be due. A second after
        // it the count has gone from 5 to 6, not to 7.
        h.timers.advance(std::chrono::milliseconds(500));
        QVERIFY(h.fire(screen));
        h.timers.advance(std::chrono::milliseconds(1000));
        QCOMPARE(engine.opponentShotsRevealed(), 6);
        // Three more make the five shots of the second series.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(h.fire(screen));
        }
        h.wait(60);
        for (int series = 3; series <= 8; ++series) {
            h.shootPair(screen, false);
        }
        // Two series of five and six pairs, for series 3 to 8: 10 + 12 = 22. The gold pair is
        // still open.
        QCOMPARE(engine.userShotCount(), 22);
        // The gold series runs out (its time, then the break that ends the final): two zeros.
        h.wait(10);
        h.wait(50 + 40);
        QVERIFY(tarvex::test::waitUntil([&] { return final.isCompleted(); }, 3000));
        // The controller's phase is awaited separately from the final's own completion, because
        // the completion countdown below belongs to the controller.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return screen->controller().state.phase == training::MatchPhase::complete; }, 3000));
        // The 22 fired shots and the two zeros for the gold series.
        QCOMPARE(engine.userShotCount(), 24);
        // Read before the countdown is finished, since the result page then takes the place of the
        // shooting screen and that screen may no longer be used.
        const QString sessionId = screen->controller().state.sessionId;
        screen->controller().matchCompletion().finishCompletionCountdown();
        ShadowFinalsResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<ShadowFinalsResultScreen*>(h.nav->top())) != nullptr; }, 5000));
        QCOMPARE(page->result().stageResults[8].userScore, 0.0);
        // The medalist's two gold shots are in the result even though the user fired none in that
        // series.
        QCOMPARE(page->result().opponentStageShots[8].size(), 2);
        // One string checks the whole row: one race, nine stages, two shots in the gold stage
        // (index 8), then the session id and the event code.
        QCOMPARE(h.sql(QStringLiteral(
                     "SELECT count(*) || ' ' || json_array_length(stageResultsJson) || ' ' || "
                     "json_extract(stageResultsJson, '$[8].shotCount') || ' ' || sessionId || ' ' || "
                     "eventCode FROM shadow_finals_sessions")),
            QStringLiteral("1 9 2 ") + sessionId + QStringLiteral(" ARW"));

        // History opens the player's track record with this race.
        QVERIFY(page->button(QStringLiteral("History"))->isEnabled());
        page->button(QStringLiteral("History"))->click();
        ShadowFinalsHistoryScreen* history = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            history = qobject_cast<ShadowFinalsHistoryScreen*>(h.nav->top());
            // The history page reads in the background, so its list counts only once loading has
            // ended.
            return history != nullptr && !history->isLoading();
        }));
        QCOMPARE(history->visibleRaces().size(), 1);
        h.nav->pop();
        // The result page has to be on top again before its next button is pressed.
        QVERIFY(tarvex::test::waitUntil([&] { return h.nav->top() == page; }));
        // "Academy" leaves for the page the lobby was opened from.
        page->button(QStringLiteral("Academy"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return h.nav->depth() == 1; }));
    }

    void aRaceWithoutAPlayerEndsOnItsPageAndFilesNothing()
    {
        RaceHome h;
        solo::HomeScreen* screen = h.openRace(false);
        QVERIFY(screen);
        ShadowFinalsDesktop* race = RaceHome::raceOf(screen);
        QVERIFY(race && race->engine().isActive());
        QCOMPARE(race->engine().config()->userName, QStringLiteral("YOU"));
        modes::SoloFinals& final = RaceHome::finalOf(screen);
        final.skipPhaseManually();
        h.wait(10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        // The break of 60 up to the LOAD of the second series and the 10 until it can be fired.
        h.wait(60 + 10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        h.wait(60);
        // This time series 9 is shot as well: 5 + 5 + 7 x 2 = 24 shots, so no zeros are filled in.
        for (int series = 3; series <= 9; ++series) {
            h.shootPair(screen, series == 9);
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return screen->controller().state.phase == training::MatchPhase::complete; }, 3000));
        screen->controller().matchCompletion().finishCompletionCountdown();
        ShadowFinalsResultScreen* page = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (page = qobject_cast<ShadowFinalsResultScreen*>(h.nav->top())) != nullptr; }, 5000));
        QCOMPARE(page->result().opponentStageShots[8].size(), 2);
        QVERIFY(!page->button(QStringLiteral("History"))->isEnabled());
        // The race is complete with all 24 shots, so the empty table comes from the missing player
        // and not from a race cut short.
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM shadow_finals_sessions")), QStringLiteral("0"));
    }

    void aMedalistWithoutTwentyFourShotsLeavesTheRaceInert()
    {
        RaceHome h;
        // Has to listen before the screen opens, because the refusal is logged while the race is
        // being set up.
        tarvex::test::LogCapture capture;
        h.nav->push(new QWidget);
        training::SessionTimingPreset preset
            = training::timingPresetFor(training::MatchMode::shadowFinals, training::EventType::airRifle10m);
        preset.player = std::make_shared<const players::Player>(h.player);
        // One shot short of a full final: 23 instead of 24. The solo screen still opens; only the
        // race on it stays inactive.
        const QVariantMap options {
            { QStringLiteral("shadowFinalsOpponent"),
                historical::lobbyOptionMap(historical::historicalFinalistToMap(fixtures::goldFinalist(23))) },
            { QStringLiteral("shadowFinalsTier"), QStringLiteral("international") }
        };
        QVERIFY(shell::openSoloScreen(
            *h.nav, preset.resolved(training::EventType::airRifle10m, std::nullopt, options)));
        solo::HomeScreen* screen = h.linked(qobject_cast<solo::HomeScreen*>(h.nav->top()));
        QVERIFY(screen);
        QVERIFY(!RaceHome::raceOf(screen)->engine().isActive());
        QVERIFY(capture.contains(
            QStringLiteral("Cannot start Rizuro Vorize: opponent has 23 shots, expected 24")));
    }
};

TARVEX_TEST_MAIN(tst_ShadowFinalsScreen)
#include "tst_shadow_finals_screen.moc"
