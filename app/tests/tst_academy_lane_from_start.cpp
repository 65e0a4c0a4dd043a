/*
 * Runs a standalone lane against a fake target and checks the Academy screen from opening to exit.
 * One test walks a single hub through no athlete, a guest, an unsupported event, a missing
 * launcher, a saved player and a lane run by the Range Controller. The other plays a practice from
 * the hub and follows the audio object until the lane waits again. Control passes from the lane's
 * open button through the athlete picker to the hub, whose card taps reach a launcher set on the
 * views. Later steps build on the state left by earlier ones, so their order matters.
 */
#include "composition/composition_root.h"
#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/academy/solo_academy_audio.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "platform/preference_store.h"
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
#include "shell/ui/snack_bar_messenger.h"
#include "standalone_lane_app.h"
#include "target/connection/display_target.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_academy_lane_from_start
{

using namespace tarvex;
using tarvex::academy::SoloAcademyScreen;
using tarvex::lane_display::DisplayMain;
using tarvex::lane_display::ProfilePickerScreen;
using tarvex::shell::Navigator;

namespace
{

template <typename T> T* shownChild(QWidget& root, const QString& name)
{
    return tarvex::test::shownWindowChild<T>(root, name);
}

// Collects the texts in the order the badges are found, and the lists are compared in order too. A
// card that is not shown gives an empty list, which equals none of the expected ones.
QStringList badgesOf(SoloAcademyScreen& hub, const QString& key)
{
    QStringList texts;
    QWidget* card = shownChild<QWidget>(hub, QStringLiteral("solo_academy_card_") + key);
    if (card != nullptr) {
        for (QLabel* badge : card->findChildren<QLabel*>(QStringLiteral("solo_academy_badge"))) {
            texts << badge->text();
        }
    }
    return texts;
}

// The order carries meaning: the first three keys are the training modes, and isTraining() relies
// on their positions.
const QStringList kModes { QStringLiteral("challenger"), QStringLiteral("spread"), QStringLiteral("catchMe"),
    QStringLiteral("shadowMatch"), QStringLiteral("shadowFinals"), QStringLiteral("championshipSim"),
    QStringLiteral("rankMe"), QStringLiteral("txFinals") };

// For catchMe the index is 2, so it counts as training; shadowMatch at 3 does not. Pass only keys
// from kModes, because indexOf() gives -1 for others and that is below 3 as well.
bool isTraining(const QString& key)
{
    return kModes.indexOf(key) < 3;
}

// QVERIFY returns from the function it stands in, so a failed tap marks the test as failed but the
// caller carries on with its next line.
void tapCard(SoloAcademyScreen& hub, const QString& key)
{
    QVERIFY(tarvex::test::tapAcademyCard(hub, key));
}

// The outcome of the wait is not needed: after a timeout the pointer is still null, and callers
// check for that.
ProfilePickerScreen* waitForPicker(Navigator* nav)
{
    ProfilePickerScreen* picker = nullptr;
    tarvex::test::waitUntil(
        [&] { return (picker = qobject_cast<ProfilePickerScreen*>(nav->top())) != nullptr; });
    return picker;
}

} // namespace

class TstAcademyLaneFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::resetStandaloneLane();
    }

    void theStandaloneLaneOpensItsAcademyBehindItsBlockersAndGuard()
    {
        // Locals are destroyed in reverse order, so the views, pages and history declared here
        // outlive the window and the screens registered with them.
        lane_display::LaneModeViews views;
        players::PlayerPages pages;
        historical::ModeHistoryHooks history;
        tarvex::test::TestHome appHome;
        tarvex::test::AppWindow app(QSize(1280, 800));
        // Runs on early returns too, and waits for the clearing to finish. Being declared after
        // the test home and the window, it acts while both still exist.
        const auto forgetRole
            = qScopeGuard([] { QCoro::waitFor(shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings()); });
        tarvex::test::FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.1")));
        academy::registerAcademyScreens(tarvex::test::registry(), views, pages);
        historical::registerHistoricalScreens(tarvex::test::registry(), views, history, pages.home);
        tarvex::test::LogCapture dataLog;
        shell::AppRoot* root = nullptr;
        DisplayMain* main = tarvex::test::startStandaloneLane(app, target, views, root);
        QVERIFY(main);
        Navigator* nav = root->navigator();
        QPushButton* open
            = tarvex::test::shownWindowChild<QPushButton>(app.window, QStringLiteral("standalone_open_academy"));
        QVERIFY(open);
        lane_display::DisplayStateService& service = main->service();
        QVERIFY(service.standaloneMode());
        open->click();
        // Opening the Academy loads the lane display's historical data, every finals pack of it.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return dataLog.contains(QStringLiteral("Competition data loaded successfully")); }, 10000));
        // The capture began before the lane started, so a count of 1 also rules out an extra load
        // during startup.
        for (const char* group : { "APM", "APW", "ARM", "ARW" }) {
            QCOMPARE(dataLog.count(QStringLiteral(" finals entries for ") + QLatin1String(group)), 1);
        }

        // The athlete picker comes first; backing out leaves no athlete, and the tour stays closed.
        ProfilePickerScreen* picker = waitForPicker(nav);
        QVERIFY(picker);
        SoloAcademyScreen* hub = nullptr;
        // The picker is on top at this point, so the hub has to be searched for among the
        // navigator's other screens.
        for (int i = 0; i < nav->count() && !hub; ++i) {
            hub = qobject_cast<SoloAcademyScreen*>(nav->widget(i));
        }
        QVERIFY(hub);
        picker->finish(std::nullopt);
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub; }));
        // The wait comes before the overlay check; otherwise a missing overlay could simply mean
        // that the tour had not had its turn yet.
        QVERIFY(tarvex::test::waitUntil([&] { return hub->tourOffered(); }));
        QVERIFY(!shownChild<QWidget>(app.window, QStringLiteral("academyTourOverlay")));
        QVERIFY(!shownChild<QPushButton>(*hub, QStringLiteral("solo_academy_tour_all"))->isEnabled());
        for (const QString& key : kModes) {
            QCOMPARE(badgesOf(*hub, key), QStringList { QStringLiteral("PICK AN ATHLETE") });
        }
        tapCard(*hub, QStringLiteral("rankMe"));
        // Nothing happening cannot be waited for, so events run for 50 ms to give an unwanted
        // screen the chance to appear.
        tarvex::test::spinFor(50);
        QCOMPARE(nav->top(), hub);

        // The guest makes every card ready; the training cards keep nothing for it.
        QTest::mouseClick(
            shownChild<QPushButton>(*hub, QStringLiteral("solo_academy_change_athlete")), Qt::LeftButton);
        picker = waitForPicker(nav);
        QVERIFY(picker);
        // A guest is a chosen athlete, unlike the std::nullopt passed earlier, so the hub now
        // reports a value.
        picker->finish(lane_display::PracticeShooter(lane_display::GuestShooter {}));
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub && hub->athlete().has_value(); }));
        // The hub's buttons read clearly on their faces.
        {
            QStringList buttons { QStringLiteral("solo_academy_change_athlete"), QStringLiteral("solo_academy_tour_all") };
            for (const QString& key : kModes) {
                buttons << QStringLiteral("solo_academy_help_") + key;
            }
            // Covers the two athlete and tour buttons and one help button per mode, ten in all. On
            // failure the message names the button and gives its measured contrast.
            for (const QString& key : buttons) {
                QPushButton* button = shownChild<QPushButton>(*hub, key);
                QVERIFY2(button, qPrintable(key));
                const double contrast = tarvex::test::drawnContrast(*button);
                QVERIFY2(contrast >= 4.5, qPrintable(key + QStringLiteral(": ") + QString::number(contrast)));
            }
        }
        QLabel* name = shownChild<QLabel>(*hub, QStringLiteral("solo_academy_athlete_name"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Guest"));
        // The guest's figure before the name is the kit's painted sign, not a picture character.
        QLabel* sign = shownChild<QLabel>(*hub, QStringLiteral("solo_academy_athlete_sign"));
        QVERIFY(sign && sign->text().isEmpty());
        QCOMPARE(sign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::person, QColor(0xE5, 0xE7, 0xEB), 20).pixmap(20, 20).toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*hub).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*hub).join(QLatin1Char('|'))));
        for (const QString& key : kModes) {
            // With the guest, spread shows READY and NOT RECORDED, while rankMe shows READY alone.
            const QStringList expected = isTraining(key)
                ? QStringList { QStringLiteral("READY"), QStringLiteral("NOT RECORDED") }
                : QStringList { QStringLiteral("READY") };
            QCOMPARE(badgesOf(*hub, key), expected);
        }

        // A 25 m event turns every card to coming soon.
        hub->setEvent(training::EventType::sportsPistol25m);
        for (const QString& key : kModes) {
            QCOMPARE(badgesOf(*hub, key), QStringList { QStringLiteral("COMING SOON") });
        }
        // The cards must leave the coming-soon state again, since the next step needs a ready one.
        hub->setEvent(training::EventType::airPistol10m);

        // A ready card with no launcher yet: the plain page, and no session starts.
        tapCard(*hub, QStringLiteral("shadowFinals"));
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() != hub; }));
        bool notAvailable = false;
        for (QLabel* label : nav->top()->findChildren<QLabel*>()) {
            notAvailable
                = notAvailable || label->text() == QStringLiteral("Rizuro Vorize is not available yet.");
        }
        QVERIFY(notAvailable);
        // The lane still waiting shows that the tap opened a page without starting a session.
        QCOMPARE(service.state().mode, lane_display::DisplayMode::waiting);
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == hub; }));
        QVERIFY(!hub->modeLaunched());

        // A saved player goes to the launcher with its record in the context.
        QString launchedFor;
        QString launchedKey;
        // Records what the hub hands over and returns false, after which the hub stays on top; the
        // other test returns true and the hub gives way. Both strings are set without a suspension
        // between them, so once the key has arrived the player id is there too.
        views.setAcademyModeLauncher(
            [&](Navigator&, const lane_display::AcademySessionContext& context,
                const QString& key) -> QCoro::Task<bool> {
                launchedFor = context.playerId.value_or(QString());
                launchedKey = key;
                co_return false;
            });
        players::Player saved;
        saved.id = QStringLiteral("local-1");
        saved.name = QStringLiteral("Asha");
        saved.eventType = training::EventType::airRifle10m;
        hub->chooseAthleteValue(academy::academyAthleteOf(saved));
        // For a saved player the training cards show READY alone, without the guest's NOT
        // RECORDED.
        for (const QString& key : kModes) {
            QCOMPARE(badgesOf(*hub, key), QStringList { QStringLiteral("READY") });
        }
        tapCard(*hub, QStringLiteral("txFinals"));
        QVERIFY(tarvex::test::waitUntil([&] { return launchedKey == QStringLiteral("txFinals"); }));
        QCOMPARE(launchedFor, QStringLiteral("local-1"));
        QCOMPARE(nav->top(), hub);

        // Once the Range Controller runs the lane, a ready card only shows why it cannot start.
        target.sendRaw(">{\"type\":\"SESSION_STOP\",\"lane\":5,\"data\":{},\"timestamp\":1765000000000}\n");
        // The raw message from the fake target ends standalone mode. The tap below must wait for
        // that, or it would meet a lane that may still launch modes.
        QVERIFY(tarvex::test::waitUntil([&] { return !service.standaloneMode(); }, 5000));
        // Clears the txFinals left by the previous launch, so that an empty key at the end proves
        // the launcher was not called again.
        launchedKey.clear();
        tapCard(*hub, QStringLiteral("rankMe"));
        shell::SnackBarMessenger* snack = shell::SnackBarMessenger::of(hub);
        QVERIFY(tarvex::test::waitUntil([&] { return snack->isShowing(); }));
        QCOMPARE(snack->currentText(),
            QStringLiteral("This lane is now run by the Range Controller — academy modes are solo only."));
        QCOMPARE(snack->durationMs(), 4000);
        QVERIFY(launchedKey.isEmpty());

        // Leaving without a mode silences the Academy's sounds.
        tarvex::test::LogCapture log;
        // The log capture was opened just before this click, so the release it waits for belongs
        // to leaving the hub.
        QTest::mouseClick(shownChild<QToolButton>(*hub, QStringLiteral("solo_academy_back")), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return log.contains(QStringLiteral("[AcademyAudio] released")); }));
    }

    // Follows who silences the sounds when a mode has been played. The hub goes without releasing
    // them, and the release comes once the lane is back at its waiting screen.
    void aPlayedModeFallsSilentOnceTheLaneWaitsAgain()
    {
        lane_display::LaneModeViews views;
        players::PlayerPages pages;
        tarvex::test::TestHome appHome;
        tarvex::test::AppWindow app(QSize(1280, 800));
        const auto forgetRole = qScopeGuard([] {
            QCoro::waitFor(
                shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
        });
        tarvex::test::FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.1")));
        academy::registerAcademyScreens(tarvex::test::registry(), views, pages);
        tarvex::test::LogCapture log;
        shell::AppRoot* root = nullptr;
        DisplayMain* main = tarvex::test::startStandaloneLane(app, target, views, root);
        QVERIFY(main);
        Navigator* nav = root->navigator();
        lane_display::DisplayStateService& service = main->service();
        // The first wait came before the Academy ever made its sounds: none are made for it.
        QVERIFY(!log.contains(QStringLiteral("[AcademyAudio] released")));

        // The mode plays a practice on the lane and closes with its result.
        views.setAcademyModeLauncher([&service](Navigator&, const lane_display::AcademySessionContext&,
                                         const QString&) -> QCoro::Task<bool> {
            // Starting a real practice on the lane's service is what takes the lane out of
            // waiting; returning true reports that the mode was played.
            lane_display::startPracticeFor(service, lane_display::GuestShooter {});
            co_return true;
        });
        QPushButton* open = tarvex::test::shownWindowChild<QPushButton>(
            app.window, QStringLiteral("standalone_open_academy"));
        QVERIFY(open);
        open->click();
        ProfilePickerScreen* picker = waitForPicker(nav);
        QVERIFY(picker);
        picker->finish(lane_display::PracticeShooter(lane_display::GuestShooter {}));
        SoloAcademyScreen* hub = nullptr;
        // The cast gives null while the picker is still on top, and the null test keeps athlete()
        // from being called then.
        QVERIFY(tarvex::test::waitUntil([&] {
            hub = qobject_cast<SoloAcademyScreen*>(nav->top());
            return hub != nullptr && hub->athlete().has_value();
        }));
        // This shared pointer keeps the audio object alive after the hub is gone, so its counters
        // can still be read at the end.
        const std::shared_ptr<academy::SoloAcademyAudio> sounds = hub->audio();
        QVERIFY(sounds);
        // The launch may delete the hub. QPointer turns null in that case, so the wait below
        // accepts either a deleted hub or another screen on top, and the raw hub pointer is not
        // used after the tap.
        const QPointer<SoloAcademyScreen> academy(hub);
        tapCard(*hub, QStringLiteral("rankMe"));
        QVERIFY(tarvex::test::waitUntil([&] { return !academy || nav->top() != academy; }, 5000));
        QVERIFY(service.localPracticeRunning());
        // The Academy went with a played mode: its sounds are the mode's until the lane waits again.
        QCOMPARE(sounds->releaseCount(), 0);

        // The shooter stops the practice; the lane's wait opens again and the sounds fall silent.
        QPushButton* stop
            = tarvex::test::shownWindowChild<QPushButton>(app.window, QStringLiteral("standalone_stop"));
        QVERIFY(stop);
        stop->click();
        QPushButton* confirm = nullptr;
        // The dialog's button is looked up anew on each poll, because it appears only after the
        // stop click has been handled.
        QVERIFY(tarvex::test::waitUntil([&] {
            confirm = tarvex::test::shownWindowChild<QPushButton>(
                app.window, QStringLiteral("stopDialogConfirm"));
            return confirm != nullptr;
        }));
        confirm->click();
        // Waiting for the screen itself, not just for the practice to end, matters because the
        // release goes with the lane's wait.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return tarvex::test::shownWindowChild<QWidget>(
                    app.window, QStringLiteral("laneWaitingScreen"));
            },
            5000));
        // The count goes from 0 during the practice to exactly 1 here. The log capture has run
        // since before the lane started, so its single line confirms that no other release took
        // place in the whole test.
        QCOMPARE(sounds->releaseCount(), 1);
        QVERIFY(!sounds->playWanted());
        QCOMPARE(log.count(QStringLiteral("[AcademyAudio] released")), 1);
    }
};

TARVEX_TEST_MAIN(TstAcademyLaneFromStart)
} // namespace tst_academy_lane_from_start
#include "tst_academy_lane_from_start.moc"
