/*
 * Runs a complete stand-alone lane inside one test process: real screens and database, with a fake
 * target and a hand-moved clock in place of the outside world. A fixture builds the application
 * and offers the steps of a run, which the cases take in a fixed order: open, choose a level, wait
 * for the run to attach, skip the sighting, let the ghost shoot, press START, fire the rest. Each
 * case then compares what the lane service holds, what the window shows and what the SQLite tables
 * contain. Because work finishes on the event loop, results are polled for, and checks that
 * something did not happen first let the loop spin.
 */
#include "app_services_reset.h"
#include "composition/composition_root.h"
#include "lane_display/display_state_service.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "lane_speech.h"
#include "modes/academy/solo_academy_audio.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/catch_me_challenge_set_overlay.h"
#include "modes/ui/catch_me_lane_outcome_dialog.h"
#include "modes/ui/catch_me_lane_page.h"
#include "modes/ui/catch_me_level_chooser.h"
#include "modes/ui/catch_me_overlay_host.h"
#include "modes/ui/catch_me_playback_overlay.h"
#include "modes/ui/catch_me_readout.h"
#include "modes/ui/catch_me_status_panel.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "players/ui/player_pages.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "standalone_lane_app.h"
#include "storage/database_helper.h"
#include "target/connection/display_target.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/window_contrast.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_catch_me_lane_from_start
{

using namespace tarvex;
using tarvex::academy::SoloAcademyScreen;
using tarvex::lane_display::DisplayMain;
using tarvex::lane_display::ProfilePickerScreen;
using tarvex::modes::CatchMeLevelChooser;
using tarvex::modes::SoloCatchMe;
using tarvex::modes::SoloCatchMePlaybackState;
using tarvex::shell::Navigator;

namespace
{

// Returns null while no such widget is shown. Callers use that both ways: they poll until the
// result is set, or they assert that it is null to prove that an overlay or a card is not there.
template <typename T> T* laneCatchMeChild(QWidget& root, const QString& name)
{
    return tarvex::test::shownWindowChild<T>(root, name);
}

void laneCatchMeTap(QWidget* widget)
{
    // QVERIFY returns from this helper alone. A null widget marks the case as failed and skips the
    // click, but the calling case goes on to its next line.
    QVERIFY(widget);
    // The point comes from the widget's present size, so a card of 300 by 80 is pressed at (294,
    // 40). The card therefore has to be laid out before it is tapped.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() - 6, widget->height() / 2));
}

// The application on a stand-alone lane with a saved air pistol player; the Zirav Ov clock in the
// test's hand.
struct CatchMeLaneApp {
    // 1280 by 800 serves all cases but the one whose clock runs out, which passes a taller size.
    explicit CatchMeLaneApp(QSize size = QSize(1280, 800))
        : app(size)
    {
        // The screens, launcher and overlays are installed here because open() hands the filled
        // views to the application as it starts. The launcher receives the clock member, which is
        // why advancing that clock later moves the run.
        academy::registerAcademyScreens(tarvex::test::registry(), views, pages);
        modes::installAcademyModeLauncher(tarvex::test::registry(), views, laneStarts, history, clock);
        modes::installCatchMeLaneOutcomePresenter(tarvex::test::registry(), views);
        modes::installCatchMeLaneOverlay(views);
        modes::installCatchMeLaneStatusPanel(views);
    }
    // A destructor's body runs before its members go, so the settings are cleared while the home,
    // the window and the target still exist. The lane is a local of its case, so this also comes
    // before cleanup() unregisters the repository.
    ~CatchMeLaneApp() { QCoro::waitFor(shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings()); }

    // Start screen → Range operations → LANE DISPLAY → Direct Mode; the player is saved once the
    // application runs.
    bool open()
    {
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The target
        // listens before the application is started with it.
        if (!target.listen(0, QStringLiteral("127.0.0.1"))) {
            return false;
        }
        // This call sets root as well as main. Until it has succeeded both are null, and nav(),
        // service() and the helpers built on them must not be used.
        main = tarvex::test::startStandaloneLane(app, target, views, root);
        if (main == nullptr) {
            return false;
        }
        // The id is fixed because the SQL checks below look the player's rows up by 'local-7'.
        saved.id = QStringLiteral("local-7");
        saved.name = QStringLiteral("Asha");
        saved.eventType = training::EventType::airPistol10m;
        saved.pin = QStringLiteral("2468");
        // waitFor spins the event loop until the coroutine is done, so the player is stored before
        // the Academy is opened. An empty result makes open() return false, like the earlier
        // steps.
        return QCoro::waitFor(
            tarvex::test::registry().lookup<players::PlayerRepository>()->createPlayer(saved))
            .has_value();
    }
    Navigator* nav() const { return root->navigator(); }
    lane_display::DisplayStateService& service() const { return main->service(); }
    storage::DatabaseHelper& database() const
    {
        return *tarvex::test::registry().lookup<storage::DatabaseHelper>();
    }
    // The application's own database handle, for cases that bend the stored ladder under a running
    // lane. It is dereferenced at once, so the database must already be open, that is, after
    // open().
    storage::Database& db() const { return *QCoro::waitFor(database().database()); }
    QString sql(const QString& query) const
    {
        // Reads by file path instead of through db(), so an expected value has to have reached the
        // stored database. Columns come back joined by a bar, as in "amateur|1|1".
        return tarvex::test::sqliteRead(database().databasePath(), query);
    }

    // Needs the service, so it follows open(). Cases call it before the run starts, so that the
    // counts they check later cover every line of the run.
    bool listen() { return speech.listen(service()); }
    qsizetype spokenCount(const QString& line) const { return speech.spokenCount(line); }

    // TX ACADEMY → the saved player → the Zirav Ov card.
    CatchMeLevelChooser* openChooser(std::optional<lane_display::PracticeShooter> shooter = std::nullopt)
    {
        // Without an argument the player saved by open() shoots; the guest case passes a
        // GuestShooter. The hub is kept as a member because the first case listens to its shot
        // sounds.
        hub = tarvex::test::openLaneAcademy(app, *nav(), shooter.value_or(lane_display::PracticeShooter(saved)));
        if (hub == nullptr) {
            return nullptr;
        }
        // The event is set before the card is tapped and matches the saved player's own event, air
        // pistol.
        hub->setEvent(training::EventType::airPistol10m);
        if (!tarvex::test::tapAcademyCard(*hub, QStringLiteral("catchMe"))) {
            return nullptr;
        }
        CatchMeLevelChooser* chooser = nullptr;
        // The tap opens the chooser through the event loop, so the top page is polled until it is
        // one. On a timeout the pointer is still null, which callers check.
        tarvex::test::waitUntil(
            [&] { return (chooser = qobject_cast<CatchMeLevelChooser*>(nav()->top())) != nullptr; });
        // The chooser may still be reading the ladder at this point. Callers wait until loading()
        // is false before they look at its cards or tap one.
        return chooser;
    }

    // The run the lane attached, once its ghost's shots are drawn.
    SoloCatchMe* readyRun()
    {
        SoloCatchMe* adapter = attachedRun();
        // Two waits in a row: first for the right adapter to be attached, then for its ghost. A
        // guest's run has no ghost and never becomes ready, so that case calls attachedRun()
        // instead.
        if (adapter == nullptr || !tarvex::test::waitUntil([&] { return adapter->ready(); }, 10000)) {
            return nullptr;
        }
        return adapter;
    }

    SoloCatchMe* attachedRun()
    {
        SoloCatchMe* adapter = nullptr;
        tarvex::test::waitUntil([&] {
            lane_display::LaneModeAdapter* attached = service().modeAdapter();
            // The static_cast checks nothing itself; the comparison of the mode key is what makes
            // it valid. Each poll assigns the pointer anew, so an adapter of another mode leaves
            // null and the wait goes on.
            adapter = attached && attached->soloModeKey() == QStringLiteral("catchMe")
                ? static_cast<SoloCatchMe*>(attached)
                : nullptr;
            return adapter != nullptr;
        });
        return adapter;
    }

    // Does not wait: null means that the panel is not shown at this moment. A caller that asks
    // right after the run attached has to poll.
    modes::CatchMeStatusPanel* statusPanel()
    {
        return laneCatchMeChild<modes::CatchMeStatusPanel>(
            app.window, QStringLiteral("solo_catch_me_status"));
    }

    // Skip the sighting: the match begins, and a second of the run's clock later the ghost's run is in
    // the state expected.
    bool skipToMatch(SoloCatchMe& adapter, SoloCatchMePlaybackState expected)
    {
        // Expected is "playing" for a saved player, whose ghost shoots first, and "shooting" for a
        // guest, who has no ghost and gets the lane at once.
        QPushButton* skip = nullptr;
        if (!tarvex::test::waitUntil([&] {
                return (skip = laneCatchMeChild<QPushButton>(app.window, QStringLiteral("standalone_skip")))
                    != nullptr;
            })) {
            return false;
        }
        skip->click();
        // The phase has to be match before the clock is moved. A second spent during the sighting
        // would not be the one that starts the ghost.
        if (!tarvex::test::waitUntil(
                [&] { return service().state().phase == training::MatchPhase::match; })) {
            return false;
        }
        // The run's clock stands still by itself, so waiting alone would not bring the expected
        // state.
        clock.advanceSeconds(1);
        return tarvex::test::waitUntil([&] { return adapter.playback().state == expected; });
    }

    // Skip to the match; the ghost's shots come one every 5 s of the run's clock, never sooner.
    void playGhosts(SoloCatchMe& adapter)
    {
        const int ghosts = static_cast<int>(adapter.ghostShots().size());
        // As in the tap helper, a failed check leaves this method but not the case that called it.
        QVERIFY(skipToMatch(adapter, SoloCatchMePlaybackState::playing));
        for (int i = 1; i <= ghosts; ++i) {
            // Five seconds are split into four and one to pin the moment down. Before the third
            // shot, for example, the list must still hold 2 after four seconds and reach 3 after
            // the fifth.
            clock.advanceSeconds(4);
            // A shot that came too early would arrive through the event loop. Without this short
            // spin the next check could pass merely because nothing had been delivered yet.
            tarvex::test::spinFor(30);
            QCOMPARE(service().state().matchShots.size(), i - 1);
            clock.advanceSeconds(1);
            QVERIFY(tarvex::test::waitUntil([&] { return service().state().matchShots.size() == i; }));
        }
        // No further second is added here: the last ghost shot itself leads to the Challenge Set
        // state.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return adapter.playback().state == SoloCatchMePlaybackState::challengeSet; }));
    }

    // The START button belongs to the Challenge Set card, so finding it also shows that the card
    // is up. Null after a timeout, which callers verify.
    QPushButton* startButton()
    {
        QPushButton* start = nullptr;
        tarvex::test::waitUntil([&] {
            return (start = laneCatchMeChild<QPushButton>(
                        app.window, QStringLiteral("solo_catch_me_challenge_start")))
                != nullptr;
        });
        return start;
    }

    // The target fires the shooter's part of the 60.
    void fireRest(int from)
    {
        // The argument is the number of shots already in the match, the ghost's included. After 9
        // ghost shots, fireRest(9) sends 51 and the list grows from 10 to 60.
        for (int i = from; i < 60; ++i) {
            target.sendShot(0.0, 0.0);
            // The next shot is not sent until this one is in the list, so the count tells which
            // shot was lost. The failure message gives its index, starting from 0.
            QVERIFY2(tarvex::test::waitUntil([&] { return service().state().matchShots.size() == i + 1; }),
                qPrintable(QString::number(i)));
        }
    }

    // The run's own mode views; first, so that it outlives the window.
    lane_display::LaneModeViews views;
    // The Academy's desktop pages, with the Academy's sounds they hold: they go with the run.
    players::PlayerPages pages;
    // What the lane's historical choosers start and open: none here.
    historical::LaneHistoricalStarts laneStarts;
    historical::ModeHistoryHooks history;
    // Declared before the window, so it is set up first and torn down after it. Whatever the
    // window still does while closing finds the test's home in place.
    tarvex::test::TestHome appHome;
    tarvex::test::AppWindow app;
    tarvex::test::FakeTarget target;
    // Moves when a case calls advanceSeconds(). Real time spent in waitUntil or spinFor does not
    // bring a ghost shot nearer, which is what the early checks rely on.
    modes::test::ManualModeTimers clock;
    // The three pointers below are null until open() or openChooser() fills them. The fixture
    // never deletes what they point to.
    shell::AppRoot* root = nullptr;
    DisplayMain* main = nullptr;
    SoloAcademyScreen* hub = nullptr;
    // Filled in by open(). It is also the default shooter of openChooser(), so opening the chooser
    // first would pass an empty player.
    players::Player saved;
    tarvex::test::LaneSpeech speech;
};

} // namespace

// Every case builds its own fixture and shares nothing with the others but the process-wide
// registry, which cleanup() resets. Q_OBJECT in a source file is why the moc output is included at
// the end; without it the class would not link.
class TstCatchMeLaneFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot by its name after each test function, also after one that failed.
    // The case's window and home are already destroyed by then.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        shell::CloudBackend::resetForTests();
        // Each case opens its own home's database.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
        // The settings repository is dropped for the same reason as the database: a leftover one
        // would still belong to the previous case's home.
        tarvex::test::registry().unregister<tarvex::shell::AppSettingsRepository>();
    }

    // A saved player's Beginner run on a stand-alone lane: the ghost's shots arrive on the held
    // clock while the target's shots are dropped, then the shooter fires the rest and the run
    // ends in one published win that the ladder keeps.
    void aBeginnerRunFromTheStartScreenPlaysTheGhostAndIsWon()
    {
        CatchMeLaneApp lane;
        QVERIFY(lane.open());
        // Listening begins before the level is chosen, so the later checks for exactly one
        // utterance also catch a line spoken too early or twice.
        QVERIFY(lane.listen());
        Navigator* nav = lane.nav();
        lane_display::DisplayStateService& service = lane.service();
        CatchMeLevelChooser* chooser = lane.openChooser();
        QVERIFY(chooser);

        // The chooser: a new ladder has Beginner alone unlocked, and a locked card ignores a tap.
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->loading(); }));
        // loading() turns false after a failed read too, so this check is needed to know that the
        // cards show a real ladder.
        QVERIFY(!chooser->failed());
        for (const char* stage : { "beginner", "amateur", "pro", "champion" }) {
            QWidget* card
                = laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_") + stage);
            QVERIFY2(card, stage);
            QCOMPARE(card->property("unlocked").toBool(), QByteArray(stage) == "beginner");
        }
        laneCatchMeTap(laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_pro")));
        // A wrongly accepted tap would open the run through the event loop, so it gets a moment to
        // do so before the page and the adapter are checked.
        tarvex::test::spinFor(50);
        QCOMPARE(nav->top(), chooser);
        QVERIFY(!service.modeAdapter());
        // The same kind of tap, now on the unlocked card, starts a run. That shows the tap before
        // it was refused because of the lock and did not simply miss.
        laneCatchMeTap(laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_beginner")));

        SoloCatchMe* adapter = lane.readyRun();
        QVERIFY(adapter);
        QCOMPARE(service.state().phase, training::MatchPhase::sighting);
        QCOMPARE(adapter->stage(), std::optional(modes::CatchMeStage::beginner));
        // The launcher starts a Zirav Ov session whose metadata holds the stage alone.
        QCOMPARE(adapter->startContext().mode, training::MatchMode::catchMe);
        // The whole object is compared, so an additional key fails the check as much as a wrong
        // stage does.
        QVERIFY2(adapter->startContext().metadata == Json({ { "catchMeStage", "beginner" } }),
            adapter->startContext().metadata.dump().c_str());
        QVERIFY(adapter->startContext().startsInSighting);
        const int ghosts = static_cast<int>(adapter->ghostShots().size());
        // The number of ghost shots differs between runs, so the expectations below are worked out
        // from it. With 9 ghosts the shooter has 51 to fire.
        QVERIFY2(ghosts >= 7 && ghosts <= 12, qPrintable(QString::number(ghosts)));

        // The control bar carries the ladder: Beginner, a streak of 0 of 1, and the fresh run.
        modes::CatchMeStatusPanel* panel = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (panel = lane.statusPanel()) != nullptr; }));
        QCOMPARE(panel->parentWidget()->objectName(), QStringLiteral("sessionControlsBar"));
        QCOMPARE(panel->stageText(), QStringLiteral("Beginner"));
        QCOMPARE(panel->streakText(), QStringLiteral("0/1"));
        // The streak's flame is the kit's painted sign; the bar's panel holds no picture character.
        auto* flame = panel->findChild<QLabel*>(QStringLiteral("solo_catch_me_streak_flame"));
        QVERIFY(flame != nullptr && flame->isVisible() && !flame->pixmap().isNull());
        QCOMPARE(flame->property("kitSign").toInt(), int(shell::KitIcon::flame));
        QVERIFY2(tarvex::test::shownPictureCharacters(*panel).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*panel).join(QLatin1Char('|'))));
        QVERIFY(panel->readout());
        const double target = adapter->service().activeSession()->targetScore;
        // The total must read without decimals while it is zero: a target of 540.0 is expected as
        // "Total: 0 / 540".
        QCOMPARE(panel->readout()->statusText(),
            QStringLiteral("Total: 0 / ") + QString::number(static_cast<qint64>(target)));
        QCOMPARE(panel->readout()->leftText(), QStringLiteral("60 left"));
        // The average covers the shooter's own shots, so it stays empty until the first of them,
        // however many the ghost has fired.
        QVERIFY(panel->readout()->averageText().isEmpty());

        // Skipping to the match starts the ghost's shots under a held clock, each with its shot
        // sound, and the target's own shots are dropped meanwhile.
        QSignalSpy sounds(&lane.hub->audio()->shotFx(), &audio::ShotFx::shotSoundScheduled);
        // The sound spy above is connected before this call, so the first ghost shot's sound is
        // counted as well.
        QVERIFY(lane.skipToMatch(*adapter, SoloCatchMePlaybackState::playing));
        // The match phase has begun, yet the lane stays paused for as long as the ghost is at
        // work.
        QVERIFY(service.state().isPaused);
        QVERIFY(tarvex::test::waitUntil([&] {
            return lane.spokenCount(QStringLiteral("Setting up your challenge. Do not fire.")) == 1;
        }));
        modes::CatchMePlaybackOverlay* playback = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (playback = laneCatchMeChild<modes::CatchMePlaybackOverlay>(
                        lane.app.window, QStringLiteral("solo_catch_me_playback_overlay")))
                != nullptr;
        }));
        QCOMPARE(playback->shotText(), QStringLiteral("Shot 0 of %1").arg(ghosts));
        QVERIFY(
            !laneCatchMeChild<QPushButton>(lane.app.window, QStringLiteral("solo_catch_me_challenge_start")));
        // A dropped shot changes nothing in the state. The log line is the proof that the shot
        // reached the service; without it, an empty list could also mean that it never arrived.
        // The capture therefore starts before the shot is sent.
        tarvex::test::LogCapture log;
        lane.target.sendShot(0.0, 0.0);
        QVERIFY(tarvex::test::waitUntil([&] {
            return log.contains(
                QStringLiteral("[DisplayStateService] shot dropped — catchMe is driving the target"));
        }));
        QVERIFY(service.state().matchShots.isEmpty());
        for (int i = 1; i <= ghosts; ++i) {
            // Nothing before the 5 s of the ghost's clock are up.
            lane.clock.advanceSeconds(4);
            tarvex::test::spinFor(30);
            QCOMPARE(service.state().matchShots.size(), i - 1);
            lane.clock.advanceSeconds(1);
            QVERIFY(tarvex::test::waitUntil([&] { return service.state().matchShots.size() == i; }));
            // The ghost's shots must appear in the order they were drawn: match shot i carries the
            // score at index i - 1 of ghostShots().
            QCOMPARE(service.state().matchShots.last().score, adapter->ghostShots().at(i - 1).score);
            // One sound for each ghost shot. The count would be one too high if the target's
            // dropped shot had made a sound too.
            QCOMPARE(sounds.size(), i);
            QVERIFY(sounds.last().at(0).toString().startsWith(QStringLiteral("ap_shot")));
            // The text is not read after the last shot, because the playback overlay then gives
            // way to the Challenge Set card and the pointer may no longer be good.
            if (i < ghosts) {
                QCOMPARE(playback->shotText(), QStringLiteral("Shot %1 of %2").arg(i).arg(ghosts));
            }
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return adapter->playback().state == SoloCatchMePlaybackState::challengeSet; }));
        // The pause lasts until START is pressed, but the ghost's shots are still charged to the
        // lane's time. The next check asks for at least 50,000 ms each, so 9 shots must have used
        // 450,000 ms.
        QVERIFY(service.state().isPaused);
        // Each ghost shot used up lane time, but five minutes always remain.
        QVERIFY(service.state().elapsedTime(QDateTime::currentMSecsSinceEpoch()) >= qint64(ghosts) * 50'000);
        // A copy of the session as it stands after the ghost's last shot. The texts expected below
        // come from it and do not shift when the shooter adds shots.
        const modes::CatchMeSession run = *adapter->service().activeSession();
        QVERIFY(tarvex::test::waitUntil([&] {
            return panel->readout()->statusText()
                == QStringLiteral("Total: ") + run.formatScore(run.currentTotal()) + QStringLiteral(" / ")
                + run.formatScore(run.targetScore);
        }));
        QCOMPARE(panel->readout()->leftText(), QStringLiteral("%1 left").arg(60 - ghosts));

        // The Challenge Set card: the ghost's total against the target and the shots to catch up.
        QPushButton* startButton = lane.startButton();
        QVERIFY(startButton);
        auto* set = laneCatchMeChild<modes::CatchMeChallengeSetOverlay>(
            lane.app.window, QStringLiteral("solo_catch_me_challenge_set_overlay"));
        QVERIFY(set);
        QCOMPARE(set->scoreText(),
            run.formatScore(run.allVirtualTotal()) + QStringLiteral(" / ") + run.formatScore(target));
        QCOMPARE(set->catchUpText(), QStringLiteral("%1 shots to catch up").arg(60 - ghosts));
        // Its flag is the kit's painted sign on the orange disc, no picture character left.
        auto* flag = set->findChild<QLabel*>(QStringLiteral("solo_catch_me_challenge_flag_sign"));
        QVERIFY(flag != nullptr && flag->isVisible() && !flag->pixmap().isNull());
        QCOMPARE(flag->property("kitSign").toInt(), int(shell::KitIcon::flag));
        QVERIFY2(tarvex::test::shownPictureCharacters(*set).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*set).join(QLatin1Char('|'))));
        QVERIFY(
            !laneCatchMeChild<QWidget>(lane.app.window, QStringLiteral("solo_catch_me_playback_overlay")));

        // START on the Challenge Set card hands the lane to the shooter; a second press does nothing.
        QTest::mouseClick(startButton, Qt::LeftButton);
        // Compared without waiting: the simulated click is delivered at once, and the state must
        // have changed by the time it returns.
        QCOMPARE(adapter->playback().state, SoloCatchMePlaybackState::shooting);
        // The second press is made by calling the adapter directly, since the card may already be
        // closing. The later count of the "Your turn" line shows that it set nothing off again.
        adapter->beginShooting();
        QCOMPARE(adapter->playback().state, SoloCatchMePlaybackState::shooting);
        QVERIFY(tarvex::test::waitUntil([&] {
            return !laneCatchMeChild<QWidget>(lane.app.window, QStringLiteral("solo_catch_me_overlay"));
        }));
        // Lifting the pause goes together with accepting the target again; the shot sent below
        // must reach the list.
        QVERIFY(!service.state().isPaused);
        const QString yourTurn = QStringLiteral("Your turn. Fire %1 shots to catch up.").arg(60 - ghosts);
        QVERIFY(tarvex::test::waitUntil([&] { return lane.spokenCount(yourTurn) == 1; }));
        lane.target.sendShot(0.0, 0.0);
        // The ghost's shots stay in the match and the shooter's are appended, so the first own
        // shot is number ghosts + 1.
        QVERIFY(tarvex::test::waitUntil([&] { return service.state().matchShots.size() == ghosts + 1; }));
        // The shooter's first shot brings the own mean beside the one still needed.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return panel->readout() && !panel->readout()->averageText().isEmpty(); }));
        QVERIFY2(panel->readout()->needText().startsWith(QStringLiteral("Need: ")),
            qPrintable(panel->readout()->needText()));
        QVERIFY(panel->readout()->needText().endsWith(QStringLiteral(" avg")));
        // One centre hit gives a mean of 10.0 whatever the ghost scored, which shows that the
        // ghost's shots are left out of it.
        QCOMPARE(panel->readout()->averageText(), QStringLiteral("Your avg: 10.0"));
        // One shot beyond the ghost's has been fired: with 9 ghosts, 60 - 9 - 1 leaves 50.
        QCOMPARE(panel->readout()->leftText(), QStringLiteral("%1 left").arg(59 - ghosts));
        // One of the shooter's shots is already in, hence the + 1. With 9 ghosts this sends the
        // last 50.
        lane.fireRest(ghosts + 1);
        QVERIFY(tarvex::test::waitUntil([&] { return adapter->outcome().value().has_value(); }, 10000));
        const modes::SoloCatchMeOutcome outcome
            = modes::SoloCatchMeOutcome::fromJson(*adapter->outcome().value());
        QCOMPARE(outcome.kind, modes::SoloCatchMeOutcomeKind::caught);
        QCOMPARE(outcome.totalShots, 60);
        QCOMPARE(outcome.virtualShotCount, ghosts);
        // The streak stood at 0 of 1, so this one win clears Beginner and moves the ladder on to
        // Amateur.
        QVERIFY(outcome.stageCleared);
        QVERIFY(outcome.progress);
        QCOMPARE(outcome.progress->totalWins, 1);
        QCOMPARE(outcome.progress->currentStage, modes::CatchMeStage::amateur);
        QVERIFY(outcome.certificate.has_value());
        QVERIFY(adapter->finished());
        // Counted again after the whole run, so that a line repeated later on would show.
        QCOMPARE(lane.spokenCount(yourTurn), 1);
        QCOMPARE(lane.spokenCount(QStringLiteral("Setting up your challenge. Do not fire.")), 1);
        // The panel follows the ladder's new place.
        QVERIFY(tarvex::test::waitUntil([&] { return panel->stageText() == QStringLiteral("Amateur"); }));

        // The stored run: the lane session, one 60-shot run won, the ladder advanced.
        QCOMPARE(lane.sql(QStringLiteral("SELECT count(*) FROM sessions WHERE playerId = 'local-7'")),
            QStringLiteral("1"));
        // The last column is 1 when the run points to the one stored lane session. With 9 ghosts
        // the row reads "1|60|9|1|1".
        QCOMPARE(lane.sql(QStringLiteral("SELECT count(*), totalShots, virtualShotCount, isSuccess, "
                                         "sessionId = (SELECT id FROM sessions) FROM catch_me_sessions")),
            QStringLiteral("1|60|%1|1|1").arg(ghosts));
        QCOMPARE(
            lane.sql(QStringLiteral("SELECT currentStage, totalWins, totalSessions FROM catch_me_progress "
                                    "WHERE playerId = 'local-7'")),
            QStringLiteral("amateur|1|1"));

        // One win dialog, not closed by Escape; CLOSE clears the published outcome.
        modes::CatchMeLaneOutcomeDialog* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (dialog = laneCatchMeChild<modes::CatchMeLaneOutcomeDialog>(
                        lane.app.window, QStringLiteral("solo_catch_me_win_dialog")))
                != nullptr;
        }));
        // findChildren searches the whole window and also returns hidden widgets, so a second
        // dialog behind the first would be found.
        QCOMPARE(lane.app.window.findChildren<modes::CatchMeLaneOutcomeDialog*>().size(), 1);
        QCOMPARE(dialog->content().title, QStringLiteral("LEVEL COMPLETE!"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Gives a dialog that did react to Escape the time to close before it is checked.
        tarvex::test::spinFor(50);
        QVERIFY(dialog->isVisible());
        QVERIFY(adapter->outcome().value().has_value());
        QTest::mouseClick(
            laneCatchMeChild<QPushButton>(*dialog, QStringLiteral("solo_catch_me_dialog_close")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !adapter->outcome().value().has_value(); }));
        // After the outcome is cleared the dialog is removed through the event loop. The spin also
        // leaves room for one that wrongly came back.
        tarvex::test::spinFor(50);
        QVERIFY(lane.app.window.findChildren<modes::CatchMeLaneOutcomeDialog*>().isEmpty());
    }

    // The ghost's playback and the Challenge Set card over the lane's paper target, the new player's
    // tour skipped first: the words of each read where they are drawn.
    void theGhostsOverlaysReadOverThePaperTarget()
    {
        CatchMeLaneApp lane;
        QVERIFY(lane.open());
        CatchMeLevelChooser* chooser = lane.openChooser();
        QVERIFY(chooser);
        QPushButton* skipTour = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (skipTour = laneCatchMeChild<QPushButton>(
                        lane.app.window, QStringLiteral("academyTourSkipTour")))
                != nullptr;
        }));
        QTest::mouseClick(skipTour, Qt::LeftButton);
        // The tour must have left the window before the run goes on, since the contrast below is
        // measured on a picture of the whole window.
        QVERIFY(tarvex::test::waitUntil([&] {
            return !laneCatchMeChild<QWidget>(lane.app.window, QStringLiteral("academyTourOverlay"));
        }));
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->loading(); }));
        laneCatchMeTap(laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_beginner")));
        SoloCatchMe* adapter = lane.readyRun();
        QVERIFY(adapter);
        // Lists the hard-to-read texts of one overlay; an empty list is a pass. A text with a
        // ratio of 2.5 is reported as its words followed by "2.50:1".
        const auto lowIn = [&](const QString& overlayName) {
            QStringList low;
            QWidget* overlay = laneCatchMeChild<QWidget>(lane.app.window, overlayName);
            if (overlay == nullptr) {
                // An overlay that is not shown gives an entry instead of an empty list; otherwise
                // its absence would count as good contrast.
                return QStringList { QStringLiteral("no ") + overlayName };
            }
            tarvex::test::spinFor(200);
            // The whole window is grabbed, so each text is judged against what really lies behind
            // it, the paper target included.
            for (const tarvex::test::LowContrastText& text :
                tarvex::test::lowContrastWidgets(lane.app.window, lane.app.window.grab().toImage())) {
                // Texts elsewhere in the window are not this case's concern. isAncestorOf keeps
                // those that sit inside the overlay.
                if (overlay->isAncestorOf(text.widget)) {
                    low << QStringLiteral("%1 %2:1").arg(text.text).arg(text.ratio, 0, 'f', 2);
                }
            }
            return low;
        };
        QVERIFY(lane.skipToMatch(*adapter, SoloCatchMePlaybackState::playing));
        QVERIFY(tarvex::test::waitUntil([&] {
            return laneCatchMeChild<QWidget>(
                       lane.app.window, QStringLiteral("solo_catch_me_playback_overlay"))
                != nullptr;
        }));
        const QStringList playing = lowIn(QStringLiteral("solo_catch_me_playback_overlay"));
        QVERIFY2(playing.isEmpty(), qPrintable(playing.join(QLatin1Char('\n'))));
        const int ghosts = static_cast<int>(adapter->ghostShots().size());
        for (int i = 1; i <= ghosts; ++i) {
            // The full five seconds at once: the exact moment of each shot is checked in other
            // cases.
            lane.clock.advanceSeconds(5);
            QVERIFY(tarvex::test::waitUntil([&] { return lane.service().state().matchShots.size() == i; }));
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return adapter->playback().state == SoloCatchMePlaybackState::challengeSet; }));
        // Waits for the card to be up; lowIn() looks for its overlay just once.
        QVERIFY(lane.startButton());
        const QStringList set = lowIn(QStringLiteral("solo_catch_me_challenge_set_overlay"));
        QVERIFY2(set.isEmpty(), qPrintable(set.join(QLatin1Char('\n'))));
    }

    // A ladder that cannot be read is not taken for a new one: the chooser says so, offers no
    // stage, and the stored ladder stays as it was.
    void aLadderThatCannotBeReadOffersNoStageAndKeepsTheRow()
    {
        CatchMeLaneApp lane;
        QVERIFY(lane.open());
        {
            // A ladder row must exist before the chooser reads it. The seeding service lives in
            // its own block, so it is gone before the table is renamed.
            modes::CatchMeService seed(lane.database(), modes::CatchMeServiceKind::lane);
            QVERIFY(
                QCoro::waitFor(seed.initializeForPlayer(lane.saved.id, training::EventType::airPistol10m)));
        }
        // 3 and 4 differ from a new ladder's zeros, so a chooser that started the ladder afresh
        // would change the row visibly.
        lane.db().execute(QStringLiteral("UPDATE catch_me_progress SET currentStreak = 3, totalWins = 4"));
        // Reads of the ladder now fail inside SQLite (abs of the smallest integer overflows).
        lane.db().execute(QStringLiteral("ALTER TABLE catch_me_progress RENAME TO catch_me_progress_kept"));
        // The view takes over the table's old name, so the application's queries still find
        // something to read, while the rows stay readable under the new name. SQLite also refuses
        // to write to a plain view.
        lane.db().execute(
            QStringLiteral("CREATE VIEW catch_me_progress AS SELECT * FROM catch_me_progress_kept "
                           "WHERE abs(-9223372036854775808) > 0"));
        const QString before = lane.sql(QStringLiteral("SELECT * FROM catch_me_progress_kept"));
        // Makes sure that the row is really there. Two empty results would be equal as well, and
        // the comparison at the end would prove nothing.
        QVERIFY2(before.contains(QStringLiteral("local-7")), qPrintable(before));

        CatchMeLevelChooser* chooser = lane.openChooser();
        QVERIFY(chooser);
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->loading(); }));
        QVERIFY(chooser->failed());
        QLabel* failure = nullptr;
        // The label is found by its words, and it must be visible: a hidden label with the same
        // text does not tell the shooter anything.
        for (QLabel* label : chooser->findChildren<QLabel*>()) {
            if (label->isVisible()
                && label->text() == QStringLiteral("Could not load your Zirav Ov progress.")) {
                failure = label;
            }
        }
        QVERIFY(failure);
        for (const char* stage : { "beginner", "amateur", "pro", "champion" }) {
            // No card at all may be shown, not even a locked one, because the lock states would
            // have to come from the ladder that could not be read.
            QVERIFY2(
                !laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_") + stage), stage);
        }
        tarvex::test::spinFor(50);
        QCOMPARE(lane.nav()->top(), chooser);
        QVERIFY(!lane.service().modeAdapter());
        QCOMPARE(lane.sql(QStringLiteral("SELECT * FROM catch_me_progress_kept")), before);
    }

    // An end whose stored ladder does not read back as written is neither a win nor a loss: the
    // not-recorded dialog, and the panel keeps the ladder as it was.
    void anEndThatDoesNotReadBackIsNotRecordedOnTheLane()
    {
        CatchMeLaneApp lane;
        QVERIFY(lane.open());
        QVERIFY(lane.listen());
        CatchMeLevelChooser* chooser = lane.openChooser();
        QVERIFY(chooser);
        // Both conditions are in one wait, so a ladder that failed to load ends in a timeout here
        // and not in a puzzling tap later.
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->loading() && !chooser->failed(); }));
        laneCatchMeTap(laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_beginner")));
        SoloCatchMe* adapter = lane.readyRun();
        QVERIFY(adapter);
        // The trigger adds 7 after each update of the ladder. The end of the run writes a streak
        // of 0, which then reads back as 7. It is created once the run is ready, so that the start
        // is left alone. SQLite does not fire a trigger recursively by default, so 7 is added just
        // once.
        lane.db().execute(QStringLiteral(
            "CREATE TRIGGER bend_streak AFTER UPDATE ON catch_me_progress BEGIN "
            "UPDATE catch_me_progress SET currentStreak = currentStreak + 7 WHERE id = NEW.id; END"));
        const int ghosts = static_cast<int>(adapter->ghostShots().size());
        lane.playGhosts(*adapter);
        QPushButton* start = lane.startButton();
        QVERIFY(start);
        QTest::mouseClick(start, Qt::LeftButton);
        // Capturing starts before the shots, because the last one ends the run and the failed
        // read-back is logged on the way to the outcome.
        tarvex::test::LogCapture log;
        lane.fireRest(ghosts);
        QVERIFY(tarvex::test::waitUntil([&] { return adapter->outcome().value().has_value(); }, 10000));
        QVERIFY(log.contains(QStringLiteral("DB verification failed: streak: saved=7, expected=0")));
        const modes::SoloCatchMeOutcome outcome
            = modes::SoloCatchMeOutcome::fromJson(*adapter->outcome().value());
        QCOMPARE(outcome.kind, modes::SoloCatchMeOutcomeKind::notRecorded);
        modes::CatchMeLaneOutcomeDialog* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (dialog = laneCatchMeChild<modes::CatchMeLaneOutcomeDialog>(
                        lane.app.window, QStringLiteral("solo_catch_me_not_recorded_dialog")))
                != nullptr;
        }));
        QCOMPARE(dialog->content().title, QStringLiteral("NOT RECORDED"));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return lane.spokenCount(QStringLiteral("Session could not be recorded.")) == 1; }));
        modes::CatchMeStatusPanel* panel = lane.statusPanel();
        QVERIFY(panel);
        // The same centre hits win the level in the first case. Here the panel must stay on
        // Beginner, as the end was not recorded.
        QCOMPARE(panel->stageText(), QStringLiteral("Beginner"));
        QVERIFY2(panel->streakText().endsWith(QStringLiteral("0/1")), qPrintable(panel->streakText()));
        QCOMPARE(lane.app.window.findChildren<modes::CatchMeLaneOutcomeDialog*>().size(), 1);
    }

    // The lane's clock runs out at 41 of 60: one time-expired dialog, a loss on the ladder with
    // the day it was last played kept, and the run row left unfinished.
    void aClockThatRunsOutOnTheLaneShowsTimeExpiredOnce()
    {
        // Taller than the others: at 800 the lane's frozen screen of an unfinished match squeezes
        // its header bar to nothing, with or without a mode.
        CatchMeLaneApp lane(QSize(1280, 1000));
        QVERIFY(lane.open());
        CatchMeLevelChooser* chooser = lane.openChooser();
        QVERIFY(chooser);
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->loading() && !chooser->failed(); }));
        laneCatchMeTap(laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_beginner")));
        SoloCatchMe* adapter = lane.readyRun();
        QVERIFY(adapter);
        // Remembered before the loss, so that the row can be compared with it afterwards.
        const QString playedBefore
            = lane.sql(QStringLiteral("SELECT lastPlayed FROM catch_me_progress WHERE playerId = 'local-7'"));
        const int ghosts = static_cast<int>(adapter->ghostShots().size());
        lane.playGhosts(*adapter);
        QPushButton* start = lane.startButton();
        QVERIFY(start);
        QTest::mouseClick(start, Qt::LeftButton);
        // Stops at 41 in the match, the ghost's shots included, so the run is still open when time
        // is up. With 9 ghosts the shooter fires 32.
        for (int i = ghosts; i < 41; ++i) {
            lane.target.sendShot(0.0, 0.0);
            QVERIFY(
                tarvex::test::waitUntil([&] { return lane.service().state().matchShots.size() == i + 1; }));
        }
        // Sets the elapsed time to the full length of the phase, so that no real waiting is
        // needed. The second of the run's clock that follows lets the run notice it.
        lane.service().setElapsed(lane.service().state().phaseDuration, false);
        lane.clock.advanceSeconds(1);
        modes::CatchMeLaneOutcomeDialog* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (dialog = laneCatchMeChild<modes::CatchMeLaneOutcomeDialog>(
                        lane.app.window, QStringLiteral("solo_catch_me_timer_expired_dialog")))
                != nullptr;
        }));
        const modes::SoloCatchMeOutcome outcome
            = modes::SoloCatchMeOutcome::fromJson(*adapter->outcome().value());
        QCOMPARE(outcome.kind, modes::SoloCatchMeOutcomeKind::timerExpired);
        // The count includes the ghost's shots: it is the length of the match, not the number the
        // shooter fired.
        QCOMPARE(outcome.shotsFired, 41);
        QCOMPARE(outcome.shotLimit, 60);
        QCOMPARE(
            lane.sql(QStringLiteral("SELECT currentStreak, totalLosses, lastPlayed FROM catch_me_progress "
                                    "WHERE playerId = 'local-7'")),
            QStringLiteral("0|1|") + playedBefore);
        QCOMPARE(lane.sql(QStringLiteral("SELECT count(*), endTime IS NULL FROM catch_me_sessions")),
            QStringLiteral("1|1"));
        // The lane is still out of time on these later seconds, and they must not bring up a
        // second dialog.
        lane.clock.advanceSeconds(5);
        tarvex::test::spinFor(50);
        QCOMPARE(lane.app.window.findChildren<modes::CatchMeLaneOutcomeDialog*>().size(), 1);
        QTest::mouseClick(
            laneCatchMeChild<QPushButton>(*dialog, QStringLiteral("solo_catch_me_dialog_close")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !adapter->outcome().value().has_value(); }));
        // Closing the dialog cleared the outcome while the time is still expired. More seconds
        // must not publish the same end again.
        lane.clock.advanceSeconds(5);
        tarvex::test::spinFor(50);
        QVERIFY(!adapter->outcome().value().has_value());
        QVERIFY(lane.app.window.findChildren<modes::CatchMeLaneOutcomeDialog*>().isEmpty());
    }

    // A guest's run is a plain match on the lane: no ghost, no ladder, no rows, no dialog.
    void aGuestRunOnTheLaneWritesNothingAndShowsNothing()
    {
        CatchMeLaneApp lane;
        QVERIFY(lane.open());
        CatchMeLevelChooser* chooser
            = lane.openChooser(lane_display::PracticeShooter(lane_display::GuestShooter {}));
        QVERIFY(chooser);
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->loading() && !chooser->failed(); }));
        laneCatchMeTap(laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_beginner")));
        // readyRun() would time out here, since a guest's adapter attaches but never becomes
        // ready.
        SoloCatchMe* adapter = lane.attachedRun();
        QVERIFY(adapter);
        QVERIFY(lane.skipToMatch(*adapter, SoloCatchMePlaybackState::shooting));
        QVERIFY(!adapter->ready());
        QVERIFY(adapter->ghostShots().isEmpty());
        QVERIFY(!lane.service().state().isPaused);
        QVERIFY(!laneCatchMeChild<QWidget>(lane.app.window, QStringLiteral("solo_catch_me_overlay")));
        modes::CatchMeStatusPanel* panel = lane.statusPanel();
        QVERIFY(panel);
        QVERIFY(panel->stageText().isEmpty());
        // The panel itself is shown for a guest too, but it has no readout, so code that asks for
        // one has to expect null.
        QVERIFY(!panel->readout());
        // With no ghost the shooter fires all 60 shots.
        lane.fireRest(0);
        // Time for a late write or dialog to turn up. Checked straight after the last shot, the
        // absences below would prove little.
        tarvex::test::spinFor(300);
        QVERIFY(!adapter->outcome().value().has_value());
        QVERIFY(lane.app.window.findChildren<modes::CatchMeLaneOutcomeDialog*>().isEmpty());
        // Four counts joined by slashes in one query. The last one shows that even the lane
        // session itself is not stored for a guest.
        QCOMPARE(lane.sql(QStringLiteral("SELECT (SELECT count(*) FROM catch_me_sessions) || '/' || "
                                         "(SELECT count(*) FROM catch_me_progress) || '/' || "
                                         "(SELECT count(*) FROM tx_trainer_certificates) || '/' || "
                                         "(SELECT count(*) FROM sessions)")),
            QStringLiteral("0/0/0/0"));
    }
};

TARVEX_TEST_MAIN(TstCatchMeLaneFromStart)
} // namespace tst_catch_me_lane_from_start
#include "tst_catch_me_lane_from_start.moc"
