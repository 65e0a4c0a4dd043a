/*
 * Drives the solo home screen's target connection from the user's side, against a fake target on
 * loopback addresses. Tests that need the screen build a LinkScreen, which wires preferences,
 * speech doubles, a loopback scan and a controller into a HomeScreen on a Navigator. They act
 * through clicks, keys and lines sent by the fake target, then read the result from the widgets,
 * the controller's state, the target log and what the fake target received. Connecting, opening
 * popups and rebuilding panels finish on later turns of the event loop, so tests wait for a
 * condition before they compare.
 */
#include "audio/announcement_service.h"
#include "audio/remote_switch_controller.h"
#include "platform/preference_store.h"
#include "players/player.h"
#include "recording_speech_engine.h"
#include "recording_speech_recognizer.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/navigator.h"
#include "solo/screen/competition_mirror.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_connection_menu.h"
#include "solo/views/solo_view_hooks.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/ui/connection/connection_panel.h"
#include "target/ui/connection/connection_settings_popover.h"
#include "target/ui/connection/connection_status_bar.h"
#include "target/ui/connection/device_manager_panel.h"
#include "target/ui/connection/network_scan_dialog.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/test_runner.h"
#include <memory>

using namespace tarvex;
using namespace tarvex::solo;
using training::EventType;
using training::MatchMode;
using training::MatchPhase;

namespace
{

// A solo screen on a fresh machine: nothing stored about the target, so it
// starts on the default direct address, which loopback-only refuses. A fake
// target listens on 127.0.0.2 and a scan of loopback addresses is at hand.
struct LinkScreen {
    // The order of the steps matters: the services are complete before the controller is built
    // from them, the controller is initialised before the screen is built on it, and the hooks get
    // the screen only once it exists. `resume` starts the controller on a stored session; `tune`
    // lets a test change the services first.
    explicit LinkScreen(std::optional<training::Session> resume = std::nullopt,
        const std::function<void(HomeScreenServices&)>& tune = {})
        : preferences(net.home.filePath(QStringLiteral("prefs.ini")))
    {
        // Only the name differs from the default reply. It is the label the status bar must show
        // once the target has answered.
        Json echo = test::FakeTarget::defaultEchoReply();
        echo["NAME"] = "Lane 2";
        target.setEchoReply(echo);
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. Tests
        // read the chosen number from `target.port()`.
        if (!target.listen(0, QStringLiteral("127.0.0.2"))) {
            // Throwing leaves no LinkScreen behind, so no test goes on with a screen that has no
            // target to reach.
            throw std::runtime_error("the fake target could not listen");
        }
        announcer = std::make_unique<audio::AnnouncementService>(
            std::make_unique<audio::test::RecordingSpeechEngine>());
        // No microphone here: the voice switch cannot listen, the keys must still work.
        recogniser.available = false;

        auto player = std::make_shared<players::Player>();
        player->name = QStringLiteral("Ada Marsh");
        player->eventType = EventType::airRifle10m;
        // The preset is a 40-shot match in 10 m air rifle. The tests for compatible and
        // incompatible targets depend on this event.
        training::SessionTimingPreset preset
            = training::timingPresetFor(MatchMode::match40, EventType::airRifle10m);
        preset.player = player;
        preset.eventType = EventType::airRifle10m;

        // The services hold plain pointers to members of this struct, so those members must
        // outlive the controller.
        HomeScreenServices services;
        services.preferences = &preferences;
        services.announcer = announcer.get();
        services.recogniser = &recogniser;
        services.modeHooks = &hooks;
        services.networkScan = &net.make();
        services.savedDevices = &net.repo;
        // Far longer than the longest single wait in these tests (5 s), so an auto-save interval
        // does not run out in the middle of a check.
        services.timings.autoSave = std::chrono::minutes(10);
        // These delays are in milliseconds and stay well below the 5000 ms the tests allow for a
        // connection and its name to appear.
        services.connectionTiming.statusDelayMs = 10;
        services.connectionTiming.echoFollowUpMs = 100;
        services.connectionTiming.nameFallbackMs = 200;
        // The test made its session before this player existed. Taking over the id here makes the
        // session and the preset agree on the player.
        if (resume) {
            resume->playerId = player->id;
        }
        // Runs after the defaults above, so a test's values win, and before the controller
        // receives the services.
        if (tune) {
            tune(services);
        }
        controller = std::make_unique<HomeScreenController>(preset, resume, services);
        controller->initHomeScreen();

        HomeScreen::Options options;
        options.ticker = &ticker;
        navigator = std::make_unique<shell::Navigator>();
        navigator->resize(1280, 800);
        // The navigator takes the screen over with the push below. `screen` is a QPointer, so it
        // turns null when the navigator lets the screen be deleted.
        screen = new HomeScreen(*controller, options);
        // The controller was given `hooks` before there was a screen; from here on they lead to
        // this one.
        hooks.setScreen(screen);
        navigator->push(screen);
        navigator->show();
        // One turn of the event loop, so that work posted while the window was being shown is done
        // before a test looks at it.
        QTest::qWait(0);
    }

    // The screen holds a reference to the controller, so the navigator goes first and takes the
    // screen with it. The controller follows while the target, the scan and the announcer its
    // services point to are still alive.
    ~LinkScreen()
    {
        navigator.reset();
        controller.reset();
    }

    HomeScreenState& state() { return controller->state; }
    // Searches the whole widget tree by object name and type, hidden widgets included. The result
    // is null when nothing matches.
    template <typename T = QWidget> T* find(const QString& name) { return navigator->findChild<T*>(name); }
    // Several widgets can bear the same name for a moment, as a closed popup or a replaced panel
    // may still await deletion. This returns the first one that is visible, or null, where `find`
    // could return a stale one.
    template <typename T> T* shownChild(const QString& name)
    {
        for (T* widget : navigator->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    target::ConnectionStatusBar* statusBar()
    {
        return find<target::ConnectionStatusBar>(QStringLiteral("connectionStatusBar"));
    }
    // The click goes to the badge inside the bar, which is the part that reacts. The bar must
    // exist, as the result of the search is used unchecked.
    void tapStatusBar() { QTest::mouseClick(statusBar()->badge(), Qt::LeftButton); }
    // Returns null when the panel did not show in time, so callers check the result. The pointer
    // is good only until the panel closes; after an action that closes it, call this again.
    target::ConnectionPanel* openPanel()
    {
        // A panel that just closed finishes on the next turn of the event loop.
        test::waitUntil([&] { return !screen->connectionMenu().popupOpen(); });
        tapStatusBar();
        target::ConnectionPanel* panel = nullptr;
        // The lambda assigns and tests in one go: each poll stores what it found, and a non-null
        // pointer ends the wait.
        test::waitUntil(
            [&] { return (panel = shownChild<target::ConnectionPanel>(QStringLiteral("connectionPanel"))); });
        return panel;
    }
    // `where` is used at once and must not be null. A missing button marks the test as failed, but
    // QVERIFY2 returns only from this helper, so the calling test still runs on.
    void clickIn(QWidget* where, const QString& button)
    {
        auto* found = where->findChild<QPushButton*>(button);
        QVERIFY2(found != nullptr, qPrintable(button));
        QTest::mouseClick(found, Qt::LeftButton);
    }
    QString caption() { return find<QLabel>(QStringLiteral("connectionStatusCaption"))->text(); }
    // The user types the fake target's address in Connection Settings and connects.
    void connectByHand()
    {
        // Returns as soon as the button is clicked, before the link is up. Callers wait for
        // `isConnected`, or for the fake target's connection count, before relying on it.
        target::ConnectionSettingsPopover* popover = openSettingsPopover();
        QVERIFY(popover);
        popover->addressField()->setText(QStringLiteral("127.0.0.2"));
        popover->portField()->setText(QString::number(target.port()));
        clickIn(popover, QStringLiteral("connectionSettingsPopoverConnect"));
    }
    // Counts visible widgets only, so a dialog that is closed but not yet deleted does not add to
    // the number.
    int openDialogs(const QString& name)
    {
        int open = 0;
        for (QWidget* dialog : navigator->findChildren<QWidget*>(name)) {
            open += dialog->isVisible() ? 1 : 0;
        }
        return open;
    }
    // The panel's "Connection Settings", as the user opens it; null when it did not show.
    target::ConnectionSettingsPopover* openSettingsPopover()
    {
        target::ConnectionPanel* panel = openPanel();
        // A panel that did not open and a panel without the button both end in the same null
        // result.
        auto* settings
            = panel ? panel->findChild<QPushButton*>(QStringLiteral("connectionPanelSettings")) : nullptr;
        if (settings == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(settings, Qt::LeftButton);
        target::ConnectionSettingsPopover* popover = nullptr;
        // The popover appears on a later turn of the event loop. If the wait runs out, `popover`
        // is still null and is returned as such.
        test::waitUntil([&] {
            return (popover
                = shownChild<target::ConnectionSettingsPopover>(QStringLiteral("connectionSettingsPopover")));
        });
        return popover;
    }

    // Members are built in this order. `net` comes first because `preferences` takes its file path
    // from `net.home`, and what the controller points to stands above it so that it is destroyed
    // later.
    target::test::LoopbackScan net;
    PreferenceStore preferences;
    test::FakeTarget target;
    std::unique_ptr<audio::AnnouncementService> announcer;
    audio::test::RecordingSpeechRecognizer recogniser;
    shell::ManualTicker ticker { nullptr, 1000 };
    SoloViewHooks hooks;
    std::unique_ptr<HomeScreenController> controller;
    std::unique_ptr<shell::Navigator> navigator;
    // Holds no ownership. The test that replaces the screen watches this pointer turn null to know
    // that the screen is gone.
    QPointer<HomeScreen> screen;
};

// A key press and release at the window, as a keyboard or a remote sends them (QTest has no
// names for the media keys).
void pressKey(LinkScreen& s, int key)
{
    // The events go to the window and not to a widget, so Qt finds the receiver as it does for
    // real input. The handle exists only after the window was shown, which LinkScreen has done.
    // `sendEvent` returns after delivery, so a direct effect of the key can be checked right after
    // the call.
    QWindow* window = s.navigator->windowHandle();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

} // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in `_data` supplies rows for
// the slot of the same name, which then runs once per row with a fresh LinkScreen.
class tst_HomeScreenConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test, so the fonts are there before any screen is
    // laid out.
    void initTestCase() { shell::registerBundledFonts(); }

    // Each row holds the object name of a control, so the same checks run for both ways into the
    // panel.
    void bothLinkControlsOpenTheConnectionPanel_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("title bar status") << QStringLiteral("connectionStatusBar");
        QTest::newRow("control bar block") << QStringLiteral("connectionBlock");
    }

    void bothLinkControlsOpenTheConnectionPanel()
    {
        QFETCH(QString, control);
        LinkScreen s;
        // The spy is set up before the click, as it records only signals sent after that.
        QSignalSpy unavailable(s.screen.data(), &HomeScreen::unavailablePageOpened);
        QWidget* pressed = s.find(control);
        QVERIFY(pressed);
        // The status bar takes its click on the badge inside it, while the control bar block is
        // clicked directly.
        if (auto* bar = qobject_cast<target::ConnectionStatusBar*>(pressed)) {
            pressed = bar->badge();
        }
        QTest::mouseClick(pressed, Qt::LeftButton);
        QVERIFY(test::waitUntil(
            [&] { return s.shownChild<target::ConnectionPanel>(QStringLiteral("connectionPanel")); }));
        auto* panel = s.shownChild<target::ConnectionPanel>(QStringLiteral("connectionPanel"));
        // Not connected in direct mode: the panel offers the access point, and a typed address.
        QCOMPARE(panel->actionTexts(), QStringList { QStringLiteral("Connect") });
        QVERIFY(panel->findChild<QPushButton*>(QStringLiteral("connectionPanelSettings")));
        // The panel opens at the status bar, below it as the bar sits at the top.
        const QPoint bar = s.statusBar()->mapTo(s.navigator.get(), QPoint(0, 0));
        // Both positions are mapped to the navigator, so the two y values share one origin.
        const QPoint at = panel->mapTo(s.navigator.get(), QPoint(0, 0));
        // The panel's top edge must be at or below the bar's bottom edge. With a bar at y 0 and 40
        // high, a panel at y 40 passes (40 > 39) and one at y 39 fails.
        QVERIFY2(at.y() > bar.y() + s.statusBar()->height() - 1,
            qPrintable(QStringLiteral("%1 %2").arg(at.y()).arg(bar.y())));
        QCOMPARE(unavailable.count(), 0);
        QVERIFY(!s.navigator->findChild<QWidget*>(QStringLiteral("notAvailablePage")));
    }

    void loopbackRefusesTheDefaultAddressAndATypedOneConnects()
    {
        LinkScreen s;
        QCOMPARE(s.state().targetHost, QStringLiteral("192.168.109.109"));
        QCOMPARE(s.caption(), QStringLiteral("Not connecting to 192.168.109.109: loopback-only network"));
        QCOMPARE(s.statusBar()->look().state, target::StatusBadgeState::notConnected);
        // The refusal comes before any dial, and the fake target has not been contacted in any
        // other way either.
        QCOMPARE(s.target.connectionCount(), 0);

        target::ConnectionSettingsPopover* popover = s.openSettingsPopover();
        QVERIFY(popover);
        QCOMPARE(popover->addressField()->text(), QStringLiteral("192.168.109.109"));
        // The field starts with the default address, so it is emptied first; otherwise the typed
        // text would be added to it. `keyClicks` sends single key presses, so the text passes
        // through the field's input handling, which `setText` in `connectByHand` bypasses.
        popover->addressField()->clear();
        QTest::keyClicks(popover->addressField(), QStringLiteral("127.0.0.2"));
        popover->portField()->clear();
        QTest::keyClicks(popover->portField(), QString::number(s.target.port()));
        s.clickIn(popover, QStringLiteral("connectionSettingsPopoverConnect"));

        QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));
        QCOMPARE(s.target.connectionCount(), 1);
        // A typed address and port are stored in the preferences under these keys once the user
        // connects with them.
        QCOMPARE(
            s.preferences.getString(QStringLiteral("connection_ip_address")), QStringLiteral("127.0.0.2"));
        QCOMPARE(s.preferences.getInt(QStringLiteral("connection_port")), int(s.target.port()));
        // The link is up before the target has given its name, so the named badge needs a wait of
        // its own.
        QVERIFY(test::waitUntil(
            [&] { return s.statusBar()->look().state == target::StatusBadgeState::named; }, 5000));
        QCOMPARE(s.statusBar()->look().label, QStringLiteral("Lane 2"));
        QCOMPARE(s.caption(), QStringLiteral("Target Status"));

        // Connected, the panel names the target and offers to drop the link.
        target::ConnectionPanel* panel = s.openPanel();
        QVERIFY(panel);
        QVERIFY(panel->actionTexts().contains(QStringLiteral("Disconnect")));
        s.clickIn(panel, QStringLiteral("connectionPanelDisconnect"));
        // The screen and the fake target notice the end of the link separately, so the wait covers
        // both sides.
        QVERIFY(test::waitUntil([&] { return !s.state().isConnected && !s.target.hasClient(); }, 5000));
    }

    // The status bar shows the target talking: a line from the linked target lights its dot and
    // pulse, which go again once the target is quiet.
    void theStatusBarShowsTheTargetTalking()
    {
        LinkScreen s;
        s.connectByHand();
        QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));
        // The hand-shake's own lines die down first.
        QVERIFY(test::waitUntil([&] { return !s.statusBar()->look().dot; }, 5000));
        // The dot was seen dark just before, so the dot that lights next comes from this line and
        // not from connecting.
        s.target.sendJson(Json { { "STATUS", "READY" } });
        QVERIFY(test::waitUntil([&] { return s.statusBar()->look().dot; }, 5000));
        QVERIFY(s.statusBar()->look().pulseWanted);
        QVERIFY(test::waitUntil([&] { return !s.statusBar()->look().dot; }, 5000));
        QVERIFY(!s.statusBar()->look().pulseWanted);
    }

    void eachScoreSwitchTakesAClickOnTheScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Decimal") << QStringLiteral("decimalSwitch");
        QTest::newRow("Totals") << QStringLiteral("totalsSwitch");
        QTest::newRow("Analysis") << QStringLiteral("analysisSwitch");
    }

    // A switch of the score panel rebuilds the panel that holds it: the click is taken in full
    // before the panel is drawn anew, and a second click finds the new switch.
    void eachScoreSwitchTakesAClickOnTheScreen()
    {
        QFETCH(QString, name);
        LinkScreen s;
        // Both settings are noted before the first click and compared at the end, whichever switch
        // the row names.
        const bool decimal = s.state().decimalScoring;
        const bool analysis = s.state().showAnalysis;
        // The switch is looked up anew in each round, because the first click replaced the panel
        // and a kept pointer would be stale.
        for (int click = 1; click <= 2; ++click) {
            QAbstractButton* toggle = nullptr;
            QVERIFY(test::waitUntil([&] { return (toggle = s.shownChild<QAbstractButton>(name)) != nullptr; }));
            const bool before = toggle->isChecked();
            QTest::mouseClick(toggle, Qt::LeftButton);
            // The new switch may be missing for a moment while the panel is rebuilt. The wait
            // therefore asks for a switch that is there and shows the other state.
            QVERIFY(test::waitUntil([&] {
                QAbstractButton* now = s.shownChild<QAbstractButton>(name);
                return now && now->isChecked() != before;
            }));
        }
        // Two clicks cancel out: a switch that starts off goes on and then off again. For the
        // Totals row the check means that neither of these two settings was touched.
        QCOMPARE(s.state().decimalScoring, decimal);
        QCOMPARE(s.state().showAnalysis, analysis);
    }

    // The score panel's FT switch shows once a target is linked and runs follow-through on it: the
    // target told the seconds (the default 3 s), the log line, the label; off again tells it 0.
    void theFollowThroughSwitchRunsOnTheLinkedTarget()
    {
        LinkScreen s;
        // Searches at each call and keeps no pointer, as the panel with the switch may be rebuilt
        // between steps.
        const auto ftSwitch = [&] { return s.shownChild<QAbstractButton>(QStringLiteral("followThroughSwitch")); };
        // Waiting for the player first makes the missing switch below a matter of the missing link
        // and not of a screen still loading.
        QVERIFY(test::waitUntil([&] { return s.state().selectedPlayer.has_value(); }));
        QVERIFY(ftSwitch() == nullptr);

        s.connectByHand();
        QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));
        QVERIFY(test::waitUntil([&] { return ftSwitch() != nullptr; }));
        QCOMPARE(s.shownChild<QLabel>(QStringLiteral("followThroughSwitchLabel"))->text(), QStringLiteral("FT "));

        QTest::mouseClick(ftSwitch(), Qt::LeftButton);
        // The click only starts the command. The fake target's record shows that it arrived, and a
        // size of exactly 1 also rules out a command sent twice.
        QVERIFY(test::waitUntil([&] { return s.target.receivedCommands(QStringLiteral("FOLLOW_THROUGH")).size() == 1; }, 5000));
        QCOMPARE(s.target.receivedCommands(QStringLiteral("FOLLOW_THROUGH")).first()["FOLLOW_THROUGH"].get<int>(), 3);
        QVERIFY(test::waitUntil([&] { return s.state().trainingAidState.followThrough; }));
        // `filter` matches part of a line, so text before or after the message does not matter.
        QVERIFY(!s.state().targetLog.lines().filter(QStringLiteral(">> Follow Through enabled: 3s")).isEmpty());
        QVERIFY(test::waitUntil([&] {
            QLabel* label = s.shownChild<QLabel>(QStringLiteral("followThroughSwitchLabel"));
            return label && label->text() == QLatin1String("FT 3s");
        }));

        QTest::mouseClick(ftSwitch(), Qt::LeftButton);
        // The record still holds the first command, so switching off makes the count 2, and
        // `last()` is the new one.
        QVERIFY(test::waitUntil([&] { return s.target.receivedCommands(QStringLiteral("FOLLOW_THROUGH")).size() == 2; }, 5000));
        QCOMPARE(s.target.receivedCommands(QStringLiteral("FOLLOW_THROUGH")).last()["FOLLOW_THROUGH"].get<int>(), 0);
        QVERIFY(test::waitUntil([&] { return !s.state().trainingAidState.followThrough; }));
        QVERIFY(!s.state().targetLog.lines().filter(QStringLiteral(">> Follow Through disabled")).isEmpty());
    }

    void theResetToTheDefaultTargetGoesThroughTheDialCheck()
    {
        LinkScreen s;
        target::ConnectionSettingsPopover* popover = s.openSettingsPopover();
        QVERIFY(popover);
        popover->addressField()->setText(QStringLiteral("127.0.0.2"));
        popover->portField()->setText(QString::number(s.target.port()));
        s.clickIn(popover, QStringLiteral("connectionSettingsPopoverConnect"));
        QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));

        // Connected: nothing to reset.
        target::ConnectionPanel* panel = s.openPanel();
        QVERIFY(panel);
        // The button must be absent altogether, not merely hidden, as the search also finds hidden
        // widgets.
        QVERIFY(!panel->findChild<QPushButton*>(QStringLiteral("connectionPanelResetDefault")));
        s.clickIn(panel, QStringLiteral("connectionPanelDisconnect"));
        QVERIFY(test::waitUntil([&] { return !s.state().isConnected && !s.target.hasClient(); }, 5000));
        // Both counts are taken after the link has closed, so whatever is added later belongs to
        // the reset.
        const qsizetype linesBefore = s.target.receivedLines().size();
        const qsizetype logBefore = s.state().targetLog.size();

        // Off the link, the reset points the screen at the direct target and dials it, which
        // loopback-only refuses before any packet.
        panel = s.openPanel();
        QVERIFY(panel);
        s.clickIn(panel, QStringLiteral("connectionPanelResetDefault"));
        QVERIFY(test::waitUntil([&] { return s.state().targetHost == QLatin1String("192.168.109.109"); }));
        QCOMPARE(s.state().targetPort, quint16(10901));
        const QString refusal = QStringLiteral("Not connecting to 192.168.109.109: loopback-only network");
        QVERIFY(test::waitUntil([&] { return s.caption() == refusal; }));
        // A dial that should not happen needs time to show. These 100 ms come before the checks
        // that nothing was sent.
        test::spinFor(100);
        QVERIFY(!s.state().isConnected);
        // The one connection is the earlier one made by hand; the reset added none.
        QCOMPARE(s.target.connectionCount(), 1);
        QCOMPARE(s.target.receivedLines().size(), linesBefore);
        // Drops the lines written before the reset. Lines from the first connection could
        // otherwise match the search for "Connecting to target" below.
        const QStringList log = s.state().targetLog.lines().mid(logBefore);
        QVERIFY2(!log.filter(QStringLiteral(": loopback-only network")).isEmpty(),
            qPrintable(log.join(QLatin1Char('\n'))));
        QVERIFY2(log.filter(QStringLiteral("Connecting to target")).isEmpty(),
            qPrintable(log.join(QLatin1Char('\n'))));
    }

    void emptyTypedAddressIsRefusedInThePopover()
    {
        LinkScreen s;
        target::ConnectionSettingsPopover* popover = s.openSettingsPopover();
        QVERIFY(popover);
        // An address of spaces alone counts as empty.
        popover->addressField()->setText(QStringLiteral("   "));
        s.clickIn(popover, QStringLiteral("connectionSettingsPopoverConnect"));
        // Read without a wait, so the error must be set by the time the click returns. The popover
        // stays open for another try, and the current host is unchanged.
        QCOMPARE(popover->errorText(), QStringLiteral("Enter an IP address"));
        QVERIFY(popover->isVisible());
        QCOMPARE(s.state().targetHost, QStringLiteral("192.168.109.109"));
    }

    void rangeModeOffersScanAndSavedTargets()
    {
        LinkScreen s;
        // The extra target is added before the scan dialog is opened, so the scan has something to
        // find. It is separate from `s.target`.
        s.net.addTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 3"));
        target::ConnectionPanel* panel = s.openPanel();
        QVERIFY(panel);
        s.clickIn(panel, QStringLiteral("connectionPanelMode_RANGE"));
        QVERIFY(test::waitUntil([&] { return s.state().networkMode == target::NetworkMode::range; }));
        // The mode is stored in lower case, though the button's object name spells it in capitals.
        QCOMPARE(s.preferences.getString(QStringLiteral("connection_mode")), QStringLiteral("range"));

        // The panel is fetched again, since the old pointer may belong to a panel that has already
        // closed.
        panel = s.openPanel();
        QVERIFY(panel);
        QCOMPARE(panel->actionTexts(), (QStringList { QStringLiteral("Scan"), QStringLiteral("Saved") }));
        s.clickIn(panel, QStringLiteral("connectionPanelSaved"));
        QVERIFY(test::waitUntil(
            [&] { return s.shownChild<target::DeviceManagerPanel>(QStringLiteral("deviceManagerPanel")); }));
        // Raises the panel's close request directly instead of clicking a button. The wait after
        // it makes sure the panel is out of the way before the status bar is tapped again.
        s.shownChild<target::DeviceManagerPanel>(QStringLiteral("deviceManagerPanel"))->closeRequested();
        QVERIFY(test::waitUntil(
            [&] { return !s.shownChild<target::DeviceManagerPanel>(QStringLiteral("deviceManagerPanel")); }));

        panel = s.openPanel();
        QVERIFY(panel);
        s.clickIn(panel, QStringLiteral("connectionPanelScan"));
        target::NetworkScanDialog* dialog = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (dialog = s.shownChild<target::NetworkScanDialog>(QStringLiteral("networkScanDialog")));
        }));
        // The dialog can open with no rows and fill as targets answer, so `first()` is used only
        // after a row is there.
        QVERIFY(test::waitUntil([&] { return !dialog->rows().isEmpty(); }, 5000));
        QCOMPARE(dialog->rows().first()->device().ip, QStringLiteral("127.0.0.3"));
        QTest::mouseClick(dialog->rows().first(), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));
        QCOMPARE(s.state().targetHost, QStringLiteral("127.0.0.3"));
        // Checks the far end too: the client is on the target the scan found, not just named in
        // the screen's state.
        QVERIFY(s.net.targets.front().hasClient());
    }

    void aPanelGoesWithTheScreenThatOpenedIt_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("connection panel") << QStringLiteral("connectionPanel");
        QTest::newRow("saved targets") << QStringLiteral("deviceManagerPanel");
    }

    // A page that takes the shooting screen's place on its own (the certificate after a match, a
    // change of mode) takes the screen's open link panel with it: left on the window, its actions
    // ran into the screen that was gone and ended the program.
    void aPanelGoesWithTheScreenThatOpenedIt()
    {
        QFETCH(QString, panel);
        LinkScreen s;
        // The saved targets are offered in range mode, so both rows switch to it first.
        s.clickIn(s.openPanel(), QStringLiteral("connectionPanelMode_RANGE"));
        QVERIFY(test::waitUntil([&] { return s.state().networkMode == target::NetworkMode::range; }));
        target::ConnectionPanel* links = s.openPanel();
        QVERIFY(links);
        // The first row tests the panel that is already open; the second goes on from it to the
        // saved targets.
        if (panel == QLatin1String("deviceManagerPanel")) {
            s.clickIn(links, QStringLiteral("connectionPanelSaved"));
        }
        QVERIFY(test::waitUntil([&] { return s.shownChild<QWidget>(panel) != nullptr; }));
        // A QPointer turns null when its widget is deleted, so the test can watch for the deletion
        // without touching freed memory.
        QPointer<QWidget> open = s.shownChild<QWidget>(panel);

        auto* next = new QWidget;
        next->setObjectName(QStringLiteral("nextPage"));
        s.navigator->replaceAll(next);
        // The replaced screen goes as the event loop deletes it.
        QVERIFY(test::waitUntil([&] {
            // `deleteLater` posts a DeferredDelete event, which can stay pending while a test
            // waits in its own loop. Sending these events by hand lets the deletion happen.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return s.screen.isNull();
        }));
        // The screen's end does not prove the panel's, so the panel gets a wait of its own.
        QVERIFY(test::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return open.isNull();
        }));
        QVERIFY(!s.shownChild<QWidget>(QStringLiteral("anchoredPanel")));
        QCOMPARE(s.navigator->top(), next);
    }

    // The keys are cast to int to match the type of the column, which is also what `pressKey`
    // takes.
    void remoteKeysArmDuringSightingWithTheVoiceSwitchOff_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("numpad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Arrow Up") << int(Qt::Key_Up);
        QTest::newRow("Arrow Down") << int(Qt::Key_Down);
        QTest::newRow("Page Up") << int(Qt::Key_PageUp);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown);
        QTest::newRow("Volume Up") << int(Qt::Key_VolumeUp);
        QTest::newRow("Play/Pause") << int(Qt::Key_MediaTogglePlayPause);
        QTest::newRow("Select") << int(Qt::Key_Select);
    }

    void remoteKeysArmDuringSightingWithTheVoiceSwitchOff()
    {
        QFETCH(int, key);
        LinkScreen s;
        // Nothing is stored on a fresh start, so the setting reads as false. This confirms the
        // condition that the test is named for.
        QVERIFY(!s.preferences.getBool(QStringLiteral("training_voice_switch_enabled")));
        audio::RemoteSwitchController* remote = s.controller->remoteSwitch();
        QVERIFY2(remote, "the key handler exists with the voice switch off");
        // The phase is written straight into the state, so `requestUpdate` is needed to announce
        // the change. The wait gives it one turn of the event loop before the key arrives.
        s.state().phase = MatchPhase::sighting;
        s.controller->requestUpdate();
        QTest::qWait(0);

        pressKey(s, key);
        // No wait is needed: the key was delivered synchronously, so the switch is armed when
        // `pressKey` returns. The banner appears only later.
        QVERIFY(remote->remoteArmed());
        QVERIFY(
            test::waitUntil([&] { return s.shownChild<QWidget>(QStringLiteral("recordCountdownBanner")); }));
        // The banner's stopwatch is the kit's painted sign in orange, no picture character left.
        auto* banner = s.shownChild<QWidget>(QStringLiteral("recordCountdownBanner"));
        auto* sign = banner->findChild<QLabel*>(QStringLiteral("recordCountdownBannerSign"));
        QVERIFY(sign != nullptr && sign->text().isEmpty());
        // Compares the images pixel by pixel with an icon drawn afresh, so another colour, sign or
        // size than 28 by 28 fails.
        QCOMPARE(sign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::timer, QColor(0xFF, 0x98, 0x00), 28).pixmap(28, 28).toImage());
        QVERIFY2(test::shownPictureCharacters(*banner).isEmpty(),
            qPrintable(test::shownPictureCharacters(*banner).join(QLatin1Char('|'))));
        // A second press records at once.
        pressKey(s, key);
        QVERIFY(test::waitUntil([&] { return s.state().phase == MatchPhase::match; }));
        // Recording uses up the armed state, so no countdown is left to fire during the match.
        QVERIFY(!remote->remoteArmed());
    }

    // Builds a half-finished 40-shot match by hand and opens the screen on it, to show that the
    // stored shots are taken over.
    void aResumedSessionOpensWithItsShots()
    {
        training::Session session;
        session.matchType = MatchMode::match40;
        session.targetType = training::TargetType::airRifle;
        session.currentPhase = MatchPhase::match;
        session.startTime = QDateTime::currentDateTime().addSecs(-600);
        session.remainingTime = std::chrono::minutes(40);
        // Four series of ten shots make up the 40 of the match.
        for (int s = 0; s < 4; ++s) {
            training::Series series;
            series.index = s;
            session.series.append(series);
        }
        // Sighting shots go into a list of their own in the first series, so they must not show up
        // in the count of match shots below.
        for (int n = 0; n < 3; ++n) {
            training::Shot shot;
            shot.x = n;
            shot.decimalScore = 10.1;
            shot.score = 10;
            shot.type = training::ShotType::sighting;
            shot.index = n;
            session.series[0].sightingShots.append(shot);
        }
        // `n / 10` picks the series and `n % 10` the place in it. Shots 0 to 9 fill series 0;
        // shots 10 and 11 go to series 1 at places 0 and 1.
        for (int n = 0; n < 12; ++n) {
            training::Shot shot;
            shot.y = n * 0.1;
            shot.decimalScore = 10.2;
            shot.score = 10;
            shot.type = training::ShotType::match;
            shot.index = n % 10;
            session.series[n / 10].shots.append(shot);
        }
        // 40 shots less the 12 already fired leaves 28, so the session agrees with its own shot
        // lists.
        session.shotsRemaining = 28;
        LinkScreen s(session);
        QTest::qWait(200);
        QVERIFY(s.screen->isVisible());
        int shots = 0;
        // Adds up match shots only: 10 + 2 + 0 + 0 = 12. The three sighting shots are left out.
        for (const training::Series& series : s.state().series) {
            shots += static_cast<int>(series.shots.size());
        }
        QCOMPARE(shots, 12);
        // Rendering the window runs the paint code over the restored shots. The picture itself is
        // not used.
        s.navigator->grab();
    }

    // A target that cannot score the event is dropped once and explained once: neither the
    // recovery nor the background scan dials it again until the user chooses it.
    void anIncompatibleTargetIsNotRedialledUntilChosenAgain()
    {
        // The three periods are cut to 50 ms, so that the short waits below span many of them and
        // a wrong redial would have time to show.
        LinkScreen s(std::nullopt, [](HomeScreenServices& services) {
            services.soloConnectionTiming.recoveryRetryMs = 50;
            services.soloConnectionTiming.recoveryCheckMs = 50;
            services.soloConnectionTiming.backgroundScanMs = 50;
        });
        Json echo = test::FakeTarget::defaultEchoReply();
        echo["NAME"] = "Lane 2";
        echo["MODEL"] = 2; // Linden Dual: no 10 m air rifle
        // The reply must be in place before connecting, because the screen judges the target by
        // the answer it gets then.
        s.target.setEchoReply(echo);
        s.connectByHand();
        const QString dialog = QStringLiteral("incompatibleTargetDialog");
        QVERIFY(test::waitUntil([&] { return s.openDialogs(dialog) == 1; }, 5000));
        QCOMPARE(s.target.connectionCount(), 1);
        // Several recovery and scan periods pass with the dialog up.
        QTest::qWait(600);
        QCOMPARE(s.target.connectionCount(), 1);
        QCOMPARE(s.openDialogs(dialog), 1);
        QVERIFY(!s.state().isConnected);

        s.clickIn(s.shownChild<QWidget>(dialog), QStringLiteral("incompatibleDisconnect"));
        QVERIFY(test::waitUntil([&] { return s.openDialogs(dialog) == 0; }));
        // About 6 more periods, now with the dialog closed, show that dismissing it does not bring
        // the automatic dialling back.
        QTest::qWait(300);
        QCOMPARE(s.target.connectionCount(), 1);

        // Chosen again by hand, it is dialled again (and refused again, once).
        s.connectByHand();
        QVERIFY(test::waitUntil([&] { return s.target.connectionCount() == 2; }, 5000));
        // The earlier dialog is closed and not counted, so 1 means that exactly one new dialog is
        // open.
        QVERIFY(test::waitUntil([&] { return s.openDialogs(dialog) == 1; }, 5000));
    }

    // The target drops out while the clock runs: the clock stops with the link, once.
    void aLostLinkPausesTheRunningClock()
    {
        LinkScreen s;
        s.connectByHand();
        QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));
        // The match phase is set directly. With `isPaused` still false, the clock counts as
        // running when the link drops.
        s.state().phase = MatchPhase::match;
        QVERIFY(!s.state().isPaused);
        s.target.closeClient();
        QVERIFY(test::waitUntil([&] { return !s.state().isConnected; }, 5000));
        // Checked without a wait: the pause must already be in place when the state first reads as
        // not connected.
        QVERIFY(s.state().isPaused);
        // Exactly one line is expected, so a loss that is handled twice fails here.
        QCOMPARE(
            s.state().targetLog.lines().filter(QStringLiteral("Timer paused due to connection loss")).size(),
            1);
    }

    // Each device report on a live link is checked against the session's event.
    void aLiveLinksDeviceReportIsCheckedAgainstTheEvent()
    {
        LinkScreen s;
        s.connectByHand();
        QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));
        // The capture starts after the connection is up, so the message looked for below must come
        // from a report on the live link.
        test::LogCapture log;
        Json echo = test::FakeTarget::defaultEchoReply();
        echo["NAME"] = "Lane 2";
        s.target.sendJson(echo);
        QVERIFY(test::waitUntil(
            [&] {
                return log.contains(QStringLiteral(
                    "[HomeScreen] Checking device compatibility: Model=10m Air, Event=airRifle10m"));
            },
            3000));
        // Read only after the check has been logged, so a missing mismatch line does not just mean
        // that the check has not run yet.
        QVERIFY(!log.contains(QStringLiteral("[HomeScreen] Device-event mismatch: ")));
        QCOMPARE(s.openDialogs(QStringLiteral("incompatibleTargetDialog")), 0);
        QVERIFY(s.state().isConnected);
    }

    void remoteKeyDuringTheMatchIsLeftToTheScreen()
    {
        LinkScreen s;
        // The same key arms the switch during sighting; in the match phase it must leave both the
        // switch and the phase alone.
        s.state().phase = MatchPhase::match;
        pressKey(s, Qt::Key_Return);
        QVERIFY(!s.controller->remoteSwitch()->remoteArmed());
        QCOMPARE(s.state().phase, MatchPhase::match);
    }

    // Plays a competition controller through the fake target: a locked target starts the mirror,
    // messages for its lane change it, and unlocking ends it.
    void mirrorsTheCompetitionOfAControllerLockedTarget()
    {
        LinkScreen s;
        Json locked = test::FakeTarget::defaultEchoReply();
        // The lane number comes from the target's name: "LANE05" becomes lane 5, without the
        // leading zero, in the ping and on the banner.
        locked["NAME"] = "LANE05";
        locked["CTRL_LOCKED"] = true;
        s.target.setEchoReply(locked);
        // Counts the received lines that contain all the given parts. The parts are matched as
        // plain text, so quotes and colons must be written as they are sent, with no space after
        // the colon.
        const auto linesWith = [&s](const QStringList& parts) {
            int count = 0;
            for (const QString& line : s.target.receivedLines()) {
                bool all = true;
                for (const QString& part : parts) {
                    all = all && line.contains(part);
                }
                count += all ? 1 : 0;
            }
            return count;
        };
        target::ConnectionSettingsPopover* popover = s.openSettingsPopover();
        QVERIFY(popover);
        popover->addressField()->setText(QStringLiteral("127.0.0.2"));
        popover->portField()->setText(QString::number(s.target.port()));
        s.clickIn(popover, QStringLiteral("connectionSettingsPopoverConnect"));
        QVERIFY(test::waitUntil([&] { return s.state().isConnected; }, 5000));

        QVERIFY(test::waitUntil(
            [&] {
                // Exactly one ping is expected for the lock, so a repeated one would fail the
                // wait.
                return linesWith({ "\"type\":\"DISPLAY_PING\"", "\"lane\":5" }) == 1;
            },
            3000));
        QVERIFY(s.state().competitionLaneState.active);
        QWidget* banner = s.find(QStringLiteral("competitionBanner"));
        QVERIFY(test::waitUntil([&] { return banner->isVisible(); }, 2000));
        QCOMPARE(s.find<QLabel>(QStringLiteral("competitionBannerText"))->text(),
            QStringLiteral("COMPETITION  -  Lane 5"));
        QVERIFY(!s.find<QLabel>(QStringLiteral("competitionBannerPaused"))->isVisible());
        // The banner's shield is the kit's painted sign, no picture character left on it.
        auto* shield = banner->findChild<QLabel*>(QStringLiteral("competitionBannerSign"));
        QVERIFY(shield != nullptr && shield->text().isEmpty());
        QCOMPARE(shield->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::shield, shell::palette::text, 18).pixmap(18, 18).toImage());
        QVERIFY2(test::shownPictureCharacters(*banner).isEmpty(),
            qPrintable(test::shownPictureCharacters(*banner).join(QLatin1Char('|'))));

        // Another lane's start changes nothing here, but is acknowledged for its own lane.
        s.target.sendJson(Json {
            { "type", "SESSION_START" }, { "lane", 3 }, { "msgId", "m-1" }, { "data", Json::object() } });
        QVERIFY(test::waitUntil(
            [&] {
                return linesWith({ "\"type\":\"DISPLAY_ACK\"", "\"lane\":3", "m-1", "SESSION_START" }) == 1;
            },
            3000));
        // The acknowledgement above shows that the message was handled, so the session staying
        // inactive is a decision and not a delay.
        QVERIFY(!s.controller->targetLink().competitionMirror()->state().sessionActive);
        s.target.sendJson(Json { { "type", "SESSION_CONFIG" }, { "lane", 5 }, { "msgId", "m-2" },
            { "data", Json { { "shooter", Json { { "name", "Ada" } } } } } });
        // The configuration gets no acknowledgement to wait for, so the shooter's name appearing
        // in the mirror is the sign that it arrived.
        QVERIFY(test::waitUntil(
            [&] { return s.controller->targetLink().competitionMirror()->state().shooterName.has_value(); },
            3000));
        s.target.sendJson(Json { { "type", "TIMER_PAUSE" }, { "lane", 5 }, { "msgId", "m-3" },
            { "data", Json { { "elapsed", 95 } } } });
        QVERIFY(test::waitUntil([&] { return linesWith({ "\"type\":\"DISPLAY_ACK\"", "m-3" }) == 1; }, 3000));
        // Checked after the later message m-3 was acknowledged, so an acknowledgement for m-2
        // would be expected to have come by now.
        QCOMPARE(linesWith({ "DISPLAY_ACK", "m-2" }), 0);
        QVERIFY(s.state().isPaused);
        // The controller's pause reads on the banner, in red.
        QVERIFY(test::waitUntil(
            [&] { return s.find<QLabel>(QStringLiteral("competitionBannerPaused"))->isVisible(); }, 2000));
        QCOMPARE(s.find<QLabel>(QStringLiteral("competitionBannerPaused"))->text(), QStringLiteral("PAUSED"));
        // The pause must not wipe what the earlier configuration set.
        QCOMPARE(s.controller->targetLink().competitionMirror()->state().shooterName,
            std::optional<QString>(QStringLiteral("Ada")));

        // Unlocked and locked again: the mirror starts over and pings again.
        Json unlocked = locked;
        unlocked["CTRL_LOCKED"] = false;
        s.target.sendJson(unlocked);
        QVERIFY(test::waitUntil([&] { return !s.state().competitionLaneState.active; }, 3000));
        QVERIFY(test::waitUntil([&] { return !banner->isVisible(); }, 2000));
        s.target.sendJson(locked);
        QVERIFY(test::waitUntil(
            [&] {
                // The fake target keeps all the lines it received: the first ping plus one for the
                // new lock makes 2.
                return linesWith({ "\"type\":\"DISPLAY_PING\"", "\"lane\":5" }) == 2;
            },
            3000));
        // Starting over also clears this mark, so messages from before the unlock do not vouch for
        // the controller after it.
        QVERIFY(!s.controller->targetLink().competitionMirror()->state().controllerVerified);
    }
};

TARVEX_TEST_MAIN(tst_HomeScreenConnection)
#include "tst_home_screen_connection.moc"
