#include "lane_display/display_state_service.h"
#include "lane_display/lane_display_prefs.h"
#include "lane_display/tests/display_link_fixture.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/lane_shooting_screen.h"
#include "lane_display/ui/networked_mode_screen.h"
#include "lane_display/ui/session_results_screen.h"
#include "platform/preference_store.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "target/connection/display_target.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/ui/connection/resume_connection_screen.h"
#include "target/ui/connection/target_connection_screen.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_secret_store.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using tarvex::PreferenceStore;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// A lane tablet's role screens in a navigator, over a loopback scan and its own preferences.
struct TabletRig {
    // The dial waits autoConnectDelayMs; a short wait lets a test end with it done.
    explicit TabletRig(int autoConnectDelayMs = 0)
        : preferences(net.home.filePath(QStringLiteral("prefs.ini")))
        , manualEntry(secrets)
    {
        net.make();
        auto env = std::make_shared<LaneDisplayEnvironment>();
        // The environment holds bare pointers to members of this rig, so no screen or service made
        // from it may outlive the rig.
        env->preferences = &preferences;
        env->scan = net.scan.get();
        env->savedDevices = &net.repo;
        env->database = &net.helper;
        env->manualEntry = &manualEntry;
        // The splash gives way after 100 ms to keep the tests short, while the reconnect times of
        // an hour lie far beyond any test, so a retry does not interfere with the steps a test
        // makes itself.
        env->resumeDelayMs = 100;
        env->autoConnectDelayMs = autoConnectDelayMs;
        env->reconnect.waitMs = 3600000;
        env->reconnect.pollMs = 3600000;
        environment = env;
        window.resize(1280, 800);
        navigator = new tarvex::shell::Navigator(&window);
        navigator->setGeometry(window.rect());
        window.show();
        // This switch lies outside the rig and is not reset with the preferences. A test that
        // turned it off would otherwise stop the dialling in the next one.
        tarvex::target::setAutoReconnectEnabled(true);
    }

    // Deleting the navigator takes it out of the window's children, so it is not deleted twice,
    // and its pages go while the preferences, the scan and the environment still exist.
    ~TabletRig() { delete navigator; }

    // The target must be listening before this call: the tests let it listen on port 0, and the
    // port it then has is stored here for the dial.
    void saveTarget(tarvex::test::FakeTarget& target, const QString& mode = QStringLiteral("lan"))
    {
        preferences.setString(QStringLiteral("connection_mode"), mode);
        tarvex::target::saveDisplayTarget(
            preferences, target.host(), QStringLiteral("LANE05"), 5, target.port());
    }

    LaneDisplayEntry* openEntry()
    {
        auto* entry = new LaneDisplayEntry(environment);
        navigator->push(entry);
        return entry;
    }

    // Null when the top page is of another type, which makes it usable as a wait condition for a
    // page change.
    template <typename T> T* top() const { return qobject_cast<T*>(navigator->top()); }

    DisplayMain* openDirect()
    {
        auto* main = new DisplayMain(environment);
        navigator->push(main);
        return main;
    }

    // Pages lower in the navigator may hold a button of the same name, so hidden ones are passed
    // over. The result is false when none is visible, and the caller has to check it.
    bool clickButton(const QString& name)
    {
        for (auto* button : window.findChildren<QPushButton*>(name)) {
            if (button->isVisible()) {
                button->click();
                return true;
            }
        }
        return false;
    }

    // The order matters: the preferences file lies in net's home folder and manualEntry is built
    // on secrets, so both follow what they need and are destroyed before it.
    tarvex::target::test::LoopbackScan net;
    PreferenceStore preferences;
    tarvex::test::MemorySecretStore secrets;
    tarvex::target::ManualEntryPassword manualEntry;
    LaneDisplayEnvironmentPtr environment;
    QWidget window;
    tarvex::shell::Navigator* navigator;
};

// Sends a real mouse press and release to the middle of the card, so the card's own event handling
// is part of the test.
void clickCard(QWidget* card)
{
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
}

} // namespace

class tst_DisplayMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartAsksForTheModeAndDirectDialsTheSavedTarget()
    {
        // A delay of one second is long enough to be told apart from an immediate dial at the end
        // of the test.
        TabletRig rig(1000);
        tarvex::test::FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.1")));
        rig.saveTarget(target);
        LaneDisplayEntry* entry = rig.openEntry();
        QCOMPARE(entry->shownKind(), QStringLiteral("choice"));
        auto* direct = entry->findChild<ConnectionModeCard*>(QStringLiteral("directModeCard"));
        QVERIFY(direct);
        QElapsedTimer clock;
        clock.start();
        clickCard(direct);
        // A second tap before the screen is replaced chooses nothing more.
        clickCard(direct);
        QCOMPARE(rig.preferences.getString(QString::fromLatin1(lane_display_keys::mode)),
            QStringLiteral("direct"));
        QVERIFY(waitUntil([&] { return rig.top<DisplayMain>() != nullptr; }));
        // A count of 1 shows that the entry was replaced and not covered, and that the second tap
        // did not add another page.
        QCOMPARE(rig.navigator->count(), 1);
        QVERIFY(
            waitUntil([&] { return target.receivedLines().contains(QStringLiteral("{\"ECHO\":1}")); }, 5000));
        // The clock started before the tap, so the dial delay of 1000 ms lies within the measured
        // time; 900 leaves 100 ms for timer tolerance. A dial without the delay would arrive well
        // before that.
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
    }

    void aStoredModeResumesAfterTheSplash_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("lane");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("networked");
        QTest::newRow("direct") << "direct"
                                << ""
                                << "Resuming Direct / Target connection" << false;
        QTest::newRow("networked lane 7") << "networked"
                                          << "7"
                                          << "Resuming Networked / Lane 7" << true;
        // Without a stored lane the tablet still resumes, and the line shows a question mark in
        // place of the number.
        QTest::newRow("networked without a lane") << "networked"
                                                  << ""
                                                  << "Resuming Networked / Lane ?" << true;
    }
    void aStoredModeResumesAfterTheSplash()
    {
        QFETCH(QString, mode);
        QFETCH(QString, lane);
        QFETCH(QString, line);
        QFETCH(bool, networked);
        TabletRig rig;
        rig.preferences.setString(QString::fromLatin1(lane_display_keys::mode), mode);
        // An empty lane leaves the key out altogether, so the third row tests a missing value and
        // not a stored empty one.
        if (!lane.isEmpty()) {
            rig.preferences.setString(QString::fromLatin1(lane_display_keys::lane), lane);
        }
        LaneDisplayEntry* entry = rig.openEntry();
        QCOMPARE(entry->shownKind(), QStringLiteral("resume"));
        auto* splash = entry->findChild<tarvex::target::ResumeConnectionScreen*>();
        QVERIFY(splash);
        // Only the beginning is compared, so the splash may add to its line without breaking the
        // test.
        QVERIFY2(splash->lineText().startsWith(line), qPrintable(splash->lineText()));
        if (networked) {
            QVERIFY(waitUntil([&] { return rig.top<NetworkedModeScreen>() != nullptr; }));
        } else {
            QVERIFY(waitUntil([&] { return rig.top<DisplayMain>() != nullptr; }));
        }
    }

    void tappingTheSplashAsksForTheModeWithoutReadingItAgain()
    {
        TabletRig rig;
        rig.preferences.setString(QString::fromLatin1(lane_display_keys::mode), QStringLiteral("direct"));
        LaneDisplayEntry* entry = rig.openEntry();
        auto* splash = entry->findChild<tarvex::target::ResumeConnectionScreen*>();
        QVERIFY(splash);
        QTest::mouseClick(splash, Qt::LeftButton, {}, splash->rect().center());
        // The tap leads to a new entry and not to a change of the old one, so the wait is for a
        // top page that is an entry with another address.
        QVERIFY(waitUntil([&] {
            auto* fresh = rig.top<LaneDisplayEntry>();
            return fresh != nullptr && fresh != entry;
        }));
        auto* choice = rig.top<LaneDisplayEntry>();
        // The stored mode is still "direct" here, so an entry that read it again would show the
        // splash and resume once more.
        QCOMPARE(choice->shownKind(), QStringLiteral("choice"));
        // A stored change after the entry was made does not reach its rebuilds.
        rig.preferences.remove(QString::fromLatin1(lane_display_keys::mode));
        LaneDisplayEntry* plain = rig.openEntry();
        QCOMPARE(plain->shownKind(), QStringLiteral("choice"));
        // The mode is stored after this entry was made, and hiding and showing it gives it a
        // chance to look again. It must keep the choice and the empty saved mode it started with.
        rig.preferences.setString(QString::fromLatin1(lane_display_keys::mode), QStringLiteral("direct"));
        plain->hide();
        plain->show();
        QCOMPARE(plain->shownKind(), QStringLiteral("choice"));
        QVERIFY(!plain->savedChoice().mode);
    }

    void backFromTheLostConnectionSwitchesAutoReconnectOff()
    {
        {
            TabletRig rig;
            // The tablet's link to LANE05 dropped and its reconnection failed: the lost-connection
            // view shows.
            tarvex::test::FakeTarget target;
            QVERIFY(target.listen(0, QStringLiteral("127.0.0.1")));
            rig.saveTarget(target);
            rig.preferences.setString(QString::fromLatin1(lane_display_keys::mode), QStringLiteral("direct"));
            DisplayMain* main = rig.openDirect();
            QVERIFY(waitUntil([&] { return target.hasClient(); }, 8000));
            // The target has to introduce itself before the service records a connection. Without
            // that record a later failure would count as a failed first dial and lead to the
            // target screen instead.
            target.sendRaw("{\"NAME\":\"LANE05\",\"VERSION\":\"2.5.1\"}\n");
            QVERIFY(waitUntil([&] { return main->service().state().connection.has_value(); }, 8000));
            // Refusing comes before closing, so that no new connection can slip in between the
            // two.
            target.refuseConnections();
            target.closeClient();
            QVERIFY(waitUntil([&] { return !main->service().connection().isUp(); }, 8000));
            // Dials a port on which nothing listens, which brings the failure about now instead of
            // waiting for the rig's long reconnect times.
            main->service().connectDisplay(
                QStringLiteral("127.0.0.1"), tarvex::target::test::unusedLoopbackPort());
            QVERIFY(waitUntil([&] { return main->shownView() == DisplayMainView::connectionLost; }, 8000));
            QVERIFY(rig.window.findChild<ConnectionLostView*>());
            QVERIFY(rig.clickButton(QStringLiteral("connectionLostBack")));
            QVERIFY(waitUntil([&] { return rig.top<tarvex::shell::ModeSelectionScreen>() != nullptr; }));
            // The default passed is true, so a missing key would fail the comparison; the value
            // must really have been written.
            QCOMPARE(rig.preferences.getBool(QStringLiteral("display_auto_reconnect"), true), false);
            QVERIFY(!tarvex::target::autoReconnectEnabled());
        }
        TabletRig again;
        tarvex::test::FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.1")));
        again.saveTarget(target);
        // The new rig has just turned the switch on again, so what keeps the tablet from dialling
        // here is the stored preference, as after a restart of the application.
        again.preferences.setBool(QStringLiteral("display_auto_reconnect"), false);
        // The capture starts before the screen opens, since the message may be logged while it is
        // being built.
        LogCapture log;
        again.openDirect();
        QVERIFY(waitUntil(
            [&] {
                return log.contains(QStringLiteral("[DisplayMain] Auto-reconnect is off — not dialling"));
            },
            3000));
        // The rig's dial delay is 0, so a dial made in spite of the setting has 200 ms to reach
        // the target before its lines are checked.
        spinFor(200);
        QVERIFY(!target.receivedLines().contains(QStringLiteral("{\"ECHO\":1}")));
    }

    // The lost connection shows the kit's broken link in red and its RECONNECT the kit's refresh,
    // each reading on the dark page: the tablet's fonts drew the chain character in colour or as a box.
    void theLostConnectionDrawsTheKitsSigns()
    {
        // Grabs the part's area from its window and not the part alone, so the contrast is
        // measured against the background that really lies behind it. The part's corner is
        // therefore mapped to window coordinates first.
        const auto readsOn = [](QWidget& part) {
            QWidget* window = part.window();
            const QRect area(part.mapTo(window, QPoint(0, 0)), part.size());
            return tarvex::test::pictureContrastWithin(
                window->grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
        };
        ConnectionLostView view({}, {});
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* icon = view.findChild<QLabel*>(QStringLiteral("connectionLostIcon"));
        // An empty text together with a pixmap shows that the sign is a drawn icon and not a
        // character from a font.
        QVERIFY(icon->text().isEmpty());
        QVERIFY(!icon->pixmap().isNull());
        QVERIFY2(readsOn(*icon) >= 4.5, qPrintable(QString::number(readsOn(*icon))));
        auto* reconnect = view.findChild<QPushButton*>(QStringLiteral("connectionLostReconnect"));
        QCOMPARE(reconnect->text(), QStringLiteral("RECONNECT"));
        QVERIFY(!reconnect->icon().isNull());
        QVERIFY2(readsOn(*reconnect) >= 4.5, qPrintable(QString::number(readsOn(*reconnect))));
        QVERIFY2(tarvex::test::shownPictureCharacters(view).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(view).join(QLatin1Char('|'))));
    }

    void theModeChoosesTheScreen_data()
    {
        QTest::addColumn<DisplayMode>("mode");
        QTest::addColumn<EndStage>("stage");
        QTest::addColumn<DisplayMainView>("view");
        QTest::addColumn<bool>("hadLink");
        QTest::newRow("connecting") << DisplayMode::connecting << EndStage::none
                                    << DisplayMainView::connection << false;
        QTest::newRow("disconnected")
            << DisplayMode::disconnected << EndStage::none << DisplayMainView::connection << false;
        QTest::newRow("waiting") << DisplayMode::waiting << EndStage::none << DisplayMainView::waiting
                                 << false;
        QTest::newRow("configured") << DisplayMode::configured << EndStage::none << DisplayMainView::waiting
                                    << false;
        QTest::newRow("sighting") << DisplayMode::sighting << EndStage::none << DisplayMainView::shooting
                                  << false;
        QTest::newRow("paused") << DisplayMode::paused << EndStage::none << DisplayMainView::shooting
                                << false;
        // The mode alone does not decide here: results stay on the shooting screen while the stage
        // is frozenLive and move to the results screen with review. In the same way the two error
        // rows differ just in whether a connection was recorded.
        QTest::newRow("results frozen live")
            << DisplayMode::results << EndStage::frozenLive << DisplayMainView::shooting << false;
        QTest::newRow("results in review")
            << DisplayMode::results << EndStage::review << DisplayMainView::results << false;
        QTest::newRow("a first connection failed")
            << DisplayMode::error << EndStage::none << DisplayMainView::connection << false;
        QTest::newRow("a link was lost")
            << DisplayMode::error << EndStage::none << DisplayMainView::connectionLost << true;
    }
    void theModeChoosesTheScreen()
    {
        QFETCH(DisplayMode, mode);
        QFETCH(EndStage, stage);
        QFETCH(DisplayMainView, view);
        QFETCH(bool, hadLink);
        TabletRig rig;
        // With auto-reconnect off no dial of the screen's own can change the mode that the test
        // sets below.
        rig.preferences.setBool(QStringLiteral("display_auto_reconnect"), false);
        DisplayMain* main = rig.openDirect();
        main->service().updateDisplayState([&](DisplayState& s) {
            s.mode = mode;
            s.endStage = stage;
            if (hadLink) {
                s.connection = DisplayConnectionInfo { QStringLiteral("127.0.0.1"), 10901,
                    QStringLiteral("LANE05"), 5, {} };
            }
        });
        // Checked without a wait, so the screen has to follow the state change within the call to
        // updateDisplayState.
        QCOMPARE(main->shownView(), view);
        QWidget* shown = main->shownScreen();
        QVERIFY(shown);
        switch (view) {
        case DisplayMainView::shooting:
            QVERIFY(qobject_cast<LaneShootingScreen*>(shown));
            break;
        case DisplayMainView::results:
            QVERIFY(qobject_cast<SessionResultsScreen*>(shown));
            break;
        case DisplayMainView::connection:
            QVERIFY(qobject_cast<tarvex::target::TargetConnectionScreen*>(shown));
            break;
        // The waiting and lost-connection views have no type check of their own; for them the view
        // value and a non-null screen are the test.
        default:
            break;
        }
    }

    // A first dial that failed is no lost link: the target screen stays, its error card telling
    // why, and no reconnect screen offers a RECONNECT that would have nothing to dial.
    void aFailedFirstDialStaysOnTheTargetScreen()
    {
        TabletRig rig;
        // On the range network with nothing saved, nothing else dials.
        rig.preferences.setString(QStringLiteral("connection_mode"), QStringLiteral("lan"));
        DisplayMain* main = rig.openDirect();
        // No recorded connection is the precondition that tells this case from a lost link.
        QVERIFY(!main->service().state().connection);
        main->service().connectDisplay(
            QStringLiteral("127.0.0.1"), tarvex::target::test::unusedLoopbackPort());
        QVERIFY(waitUntil([&] { return main->service().state().mode == DisplayMode::error; }, 8000));
        QCOMPARE(main->shownView(), DisplayMainView::connection);
        auto* screen = qobject_cast<tarvex::target::TargetConnectionScreen*>(main->shownScreen());
        QVERIFY(screen);
        QVERIFY(rig.window.findChild<ConnectionLostView*>() == nullptr);
        // The card may be filled a little after the service has entered the error mode, so its
        // text is awaited before it is compared with the service's message.
        QVERIFY(waitUntil([&] { return !screen->errorCardText().isEmpty(); }));
        QCOMPARE(screen->errorCardText(), *main->service().state().errorMessage);
    }

    void aZeroAfterTheScreenHasGoneIsAccepted()
    {
        TabletRig rig;
        rig.preferences.setBool(QStringLiteral("display_auto_reconnect"), false);
        DisplayMain* main = rig.openDirect();
        // The prompt is copied out of the service first, because replacing the page may take the
        // screen and its service away. The copy has to answer without them.
        auto prompt = main->service().zeroDecisionPrompt;
        QVERIFY(prompt);
        rig.navigator->replace(new QWidget);
        const auto asked = tarvex::storage::test::run(prompt(ZeroReviewPrompt {}));
        // The answer must be there at once: with no screen left nobody could give it, and a prompt
        // that kept waiting would hold up the shot.
        QVERIFY(asked->done);
        QCOMPARE(asked->value, std::optional<ZeroShotDecision>(ZeroShotDecision::acceptZero));
    }

    // The mode views the application hands over bring the Academy and the finals mode of a lane
    // whose service brings none; a service with a finals mode of its own keeps it.
    void theModeViewsBringTheAcademyAndTheFinalsMode()
    {
        TabletRig rig;
        LaneModeViews views;
        int viewsFinals = 0;
        // The factory counts its calls and returns an empty adapter, since what matters is which
        // factory is called and not what it makes.
        views.setFinalsMode([&viewsFinals] {
            ++viewsFinals;
            return std::unique_ptr<LaneModeAdapter>();
        });
        // Works on a copy of the rig's environment and puts it in place before any screen opens,
        // so that openDirect below sees the mode views as well.
        auto env = std::make_shared<LaneDisplayEnvironment>(*rig.environment);
        env->modeViews = &views;
        rig.environment = env;

        std::unique_ptr<DisplayStateService> plain = rig.environment->newService();
        QVERIFY(static_cast<bool>(plain->soloFinalsAdapterFactory));
        plain->soloFinalsAdapterFactory();
        QCOMPARE(viewsFinals, 1);
        plain->dispose();

        DisplayMain* main = rig.openDirect();
        main->openAcademy();
        // No Academy has been handed over yet, so opening it leads to the page that says it is not
        // available.
        auto* missing = rig.top<tarvex::shell::NotAvailablePage>();
        QVERIFY(missing);
        rig.navigator->pop();
        QVERIFY(waitUntil([&] { return rig.top<DisplayMain>() == main; }));
        auto* academy = new QWidget;
        DisplayStateService* handed = nullptr;
        // Set after the screen was built: the environment points to the views, so the next
        // openAcademy must find the new factory without a new screen.
        views.setAcademy(
            [academy, &handed](DisplayStateService& service, LaneDisplayEnvironmentPtr) -> QWidget* {
                handed = &service;
                return academy;
            });
        main->openAcademy();
        QCOMPARE(rig.navigator->top(), academy);
        // The Academy has to work on the service of the open screen; one made for it alone would
        // have a state of its own.
        QCOMPARE(handed, &main->service());

        int ownFinals = 0;
        auto own = std::make_shared<LaneDisplayEnvironment>(*env);
        own->makeService = [&ownFinals] {
            auto service = std::make_unique<DisplayStateService>();
            service->soloFinalsAdapterFactory = [&ownFinals] {
                ++ownFinals;
                return std::unique_ptr<LaneModeAdapter>();
            };
            return service;
        };
        std::unique_ptr<DisplayStateService> keeping = own->newService();
        keeping->soloFinalsAdapterFactory();
        // The service's own factory ran once, while viewsFinals still stands at 1 from the call on
        // the plain service, so the views did not replace it.
        QCOMPARE(ownFinals, 1);
        QCOMPARE(viewsFinals, 1);
        keeping->dispose();
    }
};

TARVEX_TEST_MAIN(tst_DisplayMain)
#include "tst_display_main.moc"
