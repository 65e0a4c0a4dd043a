#include "academy/ui/academy_screen_registration.h"
#include "academy/ui/solo_academy_screen.h"
#include "app_main.h"
#include "lane_display/display_state_service.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_academy_slots.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/catch_me_lane_outcome_dialog.h"
#include "modes/ui/catch_me_lane_page.h"
#include "modes/ui/catch_me_overlay_host.h"
#include "modes/ui/catch_me_level_chooser.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "shell/app_settings_repository.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "target/connection/display_target.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "tests/support/test_runner.h"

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

template <typename T> T* laneCatchMeChild(QWidget& root, const QString& name)
{
    for (T* child : root.findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

void laneCatchMeTap(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() - 6, widget->height() / 2));
}

} // namespace

class TstCatchMeLaneFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        modes::setCatchMeLaneTimers(nullptr);
        modes::uninstallAcademyModeLauncher();
        modes::uninstallCatchMeLaneOutcomePresenter();
        modes::uninstallCatchMeLaneOverlay();
        shell::roleScreens().laneDisplaySetup = {};
        lane_display::setSoloAcademyBuilder({});
        shell::ServiceLocator::instance().reset();
        shell::CloudBackend::resetForTests();
    }

    // A saved player's Beginner run on a stand-alone lane: the ghost's shots arrive on the held
    // clock while the target's shots are dropped, then the shooter fires the rest and the run
    // ends in one published win that the ladder keeps.
    void aBeginnerRunFromTheStartScreenPlaysTheGhostAndIsWon()
    {
        tarvex::test::TestHome appHome;
        tarvex::test::AppWindow app(QSize(1280, 800));
        const auto forgetRole
            = qScopeGuard([] { QCoro::waitFor(shell::appSettingsRepository()->clearAppSettings()); });
        tarvex::test::FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.1")));
        {
            PreferenceStore preferences;
            preferences.setString(QStringLiteral("connection_mode"), QStringLiteral("lan"));
            target::saveDisplayTarget(preferences, target.host(), QStringLiteral("LANE05"), 5, target.port());
            preferences.sync();
        }
        modes::test::ManualModeTimers clock;
        modes::setCatchMeLaneTimers(&clock);
        lane_display::registerLaneDisplayScreens();
        academy::registerAcademyScreens();
        modes::installAcademyModeLauncher();
        modes::installCatchMeLaneOutcomePresenter();
        modes::installCatchMeLaneOverlay();
        shell::AppRoot* root = QCoro::waitFor(runApplication(app.host));
        QVERIFY(root);
        Navigator* nav = root->navigator();
        players::Player saved;
        saved.id = QStringLiteral("local-7");
        saved.name = QStringLiteral("Asha");
        saved.eventType = training::EventType::airPistol10m;
        saved.pin = QStringLiteral("2468");
        QVERIFY(QCoro::waitFor(shell::ServiceLocator::instance().lookup<players::PlayerRepository>()->createPlayer(saved))
                    .has_value());

        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<shell::ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        static_cast<shell::ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        shell::RoleChooserScreen* roles = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (roles = qobject_cast<shell::RoleChooserScreen*>(nav->top())) != nullptr; }, 10000));
        QTest::mouseClick(roles->cardViews().at(1), Qt::LeftButton);
        lane_display::ConnectionModeCard* direct = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (direct = laneCatchMeChild<lane_display::ConnectionModeCard>(
                            app.window, QStringLiteral("directModeCard")))
                    != nullptr;
            },
            10000));
        QTest::mouseClick(direct, Qt::LeftButton, {}, direct->rect().center());
        DisplayMain* main = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (main = qobject_cast<DisplayMain*>(nav->top())) != nullptr; }, 10000));
        QVERIFY(tarvex::test::waitUntil([&] { return target.hasClient(); }, 10000));
        target.sendRaw("{\"NAME\":\"LANE05\",\"VERSION\":\"2.5.1\"}\n");
        QPushButton* open = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return (open = laneCatchMeChild<QPushButton>(app.window, QStringLiteral("standalone_open_academy")))
                    != nullptr;
            },
            15000));
        lane_display::DisplayStateService& service = main->service();
        open->click();
        ProfilePickerScreen* picker = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (picker = qobject_cast<ProfilePickerScreen*>(nav->top())) != nullptr; }, 10000));
        picker->finish(lane_display::PracticeShooter(saved));
        SoloAcademyScreen* hub = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (hub = qobject_cast<SoloAcademyScreen*>(nav->top())) != nullptr && hub->athlete(); }));
        hub->setEvent(training::EventType::airPistol10m);
        laneCatchMeTap(laneCatchMeChild<QWidget>(*hub, QStringLiteral("solo_academy_card_catchMe")));

        // The chooser: a new ladder has Beginner alone unlocked, and a locked card ignores a tap.
        CatchMeLevelChooser* chooser = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (chooser = qobject_cast<CatchMeLevelChooser*>(nav->top())) != nullptr; }));
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->loading(); }));
        QVERIFY(!chooser->failed());
        for (const char* stage : { "beginner", "amateur", "pro", "champion" }) {
            QWidget* card = laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_") + stage);
            QVERIFY2(card, stage);
            QCOMPARE(card->property("unlocked").toBool(), QByteArray(stage) == "beginner");
        }
        laneCatchMeTap(laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_pro")));
        tarvex::test::spinFor(50);
        QCOMPARE(nav->top(), chooser);
        QVERIFY(!service.modeAdapter());
        laneCatchMeTap(laneCatchMeChild<QWidget>(*chooser, QStringLiteral("solo_catch_me_stage_beginner")));

        auto* adapter = static_cast<SoloCatchMe*>(nullptr);
        QVERIFY(tarvex::test::waitUntil([&] {
            lane_display::LaneModeAdapter* attached = service.modeAdapter();
            adapter = attached && attached->soloModeKey() == QStringLiteral("catchMe")
                ? static_cast<SoloCatchMe*>(attached)
                : nullptr;
            return adapter != nullptr;
        }));
        QCOMPARE(service.state().phase, training::MatchPhase::sighting);
        QVERIFY(tarvex::test::waitUntil([&] { return adapter->ready(); }, 10000));
        QCOMPARE(adapter->stage(), std::optional(modes::CatchMeStage::beginner));
        const int ghosts = static_cast<int>(adapter->ghostShots().size());
        QVERIFY2(ghosts >= 7 && ghosts <= 12, qPrintable(QString::number(ghosts)));

        // Skipping to the match starts the ghost's shots under a held clock.
        QPushButton* skip = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (skip = laneCatchMeChild<QPushButton>(app.window, QStringLiteral("standalone_skip"))) != nullptr; }));
        skip->click();
        QVERIFY(tarvex::test::waitUntil([&] { return service.state().phase == training::MatchPhase::match; }));
        clock.advanceSeconds(1);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return adapter->playback().state == SoloCatchMePlaybackState::playing; }));
        QVERIFY(service.state().isPaused);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return laneCatchMeChild<QWidget>(app.window, QStringLiteral("solo_catch_me_overlay")) != nullptr; }));
        QVERIFY(!laneCatchMeChild<QPushButton>(app.window, QStringLiteral("solo_catch_me_start")));
        tarvex::test::LogCapture log;
        target.sendShot(0.0, 0.0);
        QVERIFY(tarvex::test::waitUntil([&] {
            return log.contains(QStringLiteral("[DisplayStateService] shot dropped — catchMe is driving the target"));
        }));
        QVERIFY(service.state().matchShots.isEmpty());
        for (int i = 1; i <= ghosts; ++i) {
            clock.advanceSeconds(5);
            QVERIFY(tarvex::test::waitUntil([&] { return service.state().matchShots.size() == i; }));
            QCOMPARE(service.state().matchShots.last().score, adapter->ghostShots().at(i - 1).score);
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return adapter->playback().state == SoloCatchMePlaybackState::challengeSet; }));
        QVERIFY(service.state().isPaused);
        // Each ghost shot used up lane time, but five minutes always remain.
        QVERIFY(service.state().elapsedTime(QDateTime::currentMSecsSinceEpoch()) >= qint64(ghosts) * 50'000);

        // START on the Challenge Set card hands the lane to the shooter; a second press does nothing.
        QPushButton* startButton = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (startButton = laneCatchMeChild<QPushButton>(app.window, QStringLiteral("solo_catch_me_start")))
                != nullptr;
        }));
        QTest::mouseClick(startButton, Qt::LeftButton);
        QCOMPARE(adapter->playback().state, SoloCatchMePlaybackState::shooting);
        adapter->beginShooting();
        QCOMPARE(adapter->playback().state, SoloCatchMePlaybackState::shooting);
        QVERIFY(tarvex::test::waitUntil([&] {
            return !laneCatchMeChild<QWidget>(app.window, QStringLiteral("solo_catch_me_overlay"));
        }));
        QVERIFY(!service.state().isPaused);
        for (int i = ghosts; i < 60; ++i) {
            target.sendShot(0.0, 0.0);
            QVERIFY2(tarvex::test::waitUntil([&] { return service.state().matchShots.size() == i + 1; }),
                qPrintable(QString::number(i)));
        }
        QVERIFY(tarvex::test::waitUntil([&] { return adapter->outcome().value().has_value(); }, 10000));
        const modes::SoloCatchMeOutcome outcome = modes::SoloCatchMeOutcome::fromJson(*adapter->outcome().value());
        QCOMPARE(outcome.kind, modes::SoloCatchMeOutcomeKind::caught);
        QCOMPARE(outcome.totalShots, 60);
        QCOMPARE(outcome.virtualShotCount, ghosts);
        QVERIFY(outcome.stageCleared);
        QVERIFY(outcome.progress);
        QCOMPARE(outcome.progress->totalWins, 1);
        QCOMPARE(outcome.progress->currentStage, modes::CatchMeStage::amateur);
        QVERIFY(outcome.certificate.has_value());
        QVERIFY(adapter->finished());

        // One win dialog, not closed by Escape; CLOSE clears the published outcome.
        modes::CatchMeLaneOutcomeDialog* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (dialog = laneCatchMeChild<modes::CatchMeLaneOutcomeDialog>(
                        app.window, QStringLiteral("solo_catch_me_win_dialog")))
                != nullptr;
        }));
        QCOMPARE(app.window.findChildren<modes::CatchMeLaneOutcomeDialog*>().size(), 1);
        QCOMPARE(dialog->content().title, QStringLiteral("LEVEL COMPLETE!"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        tarvex::test::spinFor(50);
        QVERIFY(dialog->isVisible());
        QVERIFY(adapter->outcome().value().has_value());
        QTest::mouseClick(laneCatchMeChild<QPushButton>(*dialog, QStringLiteral("solo_catch_me_dialog_close")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !adapter->outcome().value().has_value(); }));
        tarvex::test::spinFor(50);
        QVERIFY(app.window.findChildren<modes::CatchMeLaneOutcomeDialog*>().isEmpty());
    }
};

TARVEX_TEST_MAIN(TstCatchMeLaneFromStart)
#include "tst_catch_me_lane_from_start.moc"
