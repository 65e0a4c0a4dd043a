/*
 * Drives the tablet's Networked Mode screen in a real window, from finding a controller to a live
 * lane, its overlays and the way back out. Tests that need no controller build a NetworkedTablet;
 * those that need a live lane build a LinkedTablet, which adds a running controller and stores its
 * address and lane before the screen opens. State passes through the stored preferences, the
 * screen's setup() and the display service, and the tests read it back from visible widgets or
 * from the controller's side. Most of it is asynchronous, so a test waits for a condition before
 * it touches the widget or service that the condition brings.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/lane_display_prefs.h"
#include "lane_display/lane_display_ws.h"
#include "lane_display/sync_indicator_model.h"
#include "lane_display/tests/networked_fixture.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/connection_settings_sheet.h"
#include "lane_display/ui/controller_picker.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_picker.h"
#include "lane_display/ui/lane_status_bar.h"
#include "lane_display/ui/networked_mode_screen.h"
#include "lane_display/ui/review_overlays.h"
#include "platform/preference_store.h"
#include "range/dashboard/test_shot_tracker.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_journal.h"
#include "range/display_link/tests/display_link_fixture.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "tests/support/app_window.h"
#include "tests/support/discovery_responder.h"
#include "tests/support/layout_check.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using tarvex::Json;
using tarvex::PreferenceStore;
using tarvex::range::test::DisplayLinkFixture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
namespace keys = tarvex::lane_display::lane_display_keys;

namespace
{

// Has to be one of the lanes that LinkedTablet starts, 1 to 3. Several tests spell the number out
// in expected texts such as "Stay on Lane 3" and in the stored value "3", so a change here has to
// be made there as well.
constexpr int kScreenLane = 3;

// A tablet in Networked Mode: its own database, preferences and clock, in a navigator.
struct NetworkedTablet {
    // The environment holds raw pointers to the preferences and the database helper, and its clock
    // lambda captures this. The object must therefore stay where it was built, and nothing may use
    // the environment after it is gone.
    NetworkedTablet()
        : preferences(db.dir.filePath(QStringLiteral("prefs.ini")))
    {
        auto env = std::make_shared<LaneDisplayEnvironment>();
        env->preferences = &preferences;
        env->database = db.helper.get();
        // The link gets the quick test timings, while the other two are set to 3600000 ms, one
        // hour, so neither runs out within a test and changes the view unasked.
        env->makeService = [] {
            DisplayServiceTiming timing;
            timing.link.networked = test::quickWsTiming();
            timing.stateRequestMs = 3600000;
            timing.controllerWaitMs = 3600000;
            return std::make_unique<DisplayStateService>(nullptr, nullptr, timing);
        };
        // The prune interval runs in real time but ages are measured on clockMs. A listing
        // therefore grows old only when a test moves the clock, and the change shows about 30 ms
        // later.
        env->controllerPruneMs = 30;
        env->nowMs = [this] { return clockMs; };
        // Listening comes first because the port is read from the responder straight afterwards
        // and handed to the discovery settings.
        responder.listen();
        env->discovery.port = responder.port();
        env->discovery.intervalMs = 60;
        environment = env;
        window.resize(1280, 800);
        navigator = new tarvex::shell::Navigator(&window);
        navigator->setGeometry(window.rect());
        window.show();
    }
    // Takes the navigator down while the window and the environment's members still exist.
    // Deleting a child widget also removes it from its parent, so the window does not delete it a
    // second time.
    ~NetworkedTablet() { delete navigator; }

    // Puts a new screen on the navigator and remembers it in a plain pointer. That pointer is not
    // cleared when the screen is destroyed, so a test that removes the screen has to set it to
    // null before live() is called again.
    NetworkedModeScreen* open()
    {
        screen = new NetworkedModeScreen(environment);
        navigator->push(screen);
        return screen;
    }

    // Finds the first T below the window, at any depth, that is really on show; isVisible() is
    // false for a widget whose parent is hidden. Returns null when there is none, which lets the
    // tests use it both to wait for a widget and to check that it has gone.
    template <typename T> T* shown() const
    {
        for (T* widget : window.findChildren<T*>()) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    // Needs both halves: the screen shows its live view and the link's client has reached the live
    // state. Each pointer is tested before it is followed, so this can be polled while the service
    // or its client does not exist yet.
    bool live() const
    {
        DisplayStateService* service = screen ? screen->setup().service() : nullptr;
        return screen && screen->shownView() == NetworkedView::live && service
            && service->connection().client()
            && service->connection().client()->state() == LaneDisplayConnState::live;
    }

    // Members are built in this order and destroyed in reverse. The preferences file lies in the
    // database's directory, so db must stay above preferences, and the window goes before the data
    // its screens use.
    test::TabletDb db;
    PreferenceStore preferences;
    tarvex::test::DiscoveryResponder responder;
    // Stands still unless a test adds to it, which makes age limits exact to the millisecond.
    qint64 clockMs = 1765000000000;
    LaneDisplayEnvironmentPtr environment;
    QWidget window;
    tarvex::shell::Navigator* navigator;
    NetworkedModeScreen* screen = nullptr;
};

// The usual test settings with only the bind address replaced. It is a loopback address, and
// LinkedTablet::url() has to name the same one or the tablet will not reach the controller.
tarvex::range::WsServerSettings linkOn127002()
{
    tarvex::range::WsServerSettings settings = tarvex::range::test::displayLinkSettings();
    settings.bindAddress = QHostAddress(QStringLiteral("127.0.0.2"));
    return settings;
}

// The real controller with lanes 1 to 3 and its display link on 127.0.0.2, and the tablet on lane 3.
struct LinkedTablet {
    // Starts the lanes and stores the address and lane before any screen exists, so that open()
    // finds a complete choice and goes to the lane without the pickers. The result of startLanes()
    // is kept because QVERIFY in here would only leave the constructor; the tests check started
    // themselves.
    LinkedTablet()
        : f(tarvex::range::test::fastControllerTiming(), linkOn127002())
    {
        started = f.startLanes(3);
        tablet.preferences.setString(QString::fromLatin1(keys::controller), url());
        tablet.preferences.setString(QString::fromLatin1(keys::lane), QString::number(kScreenLane));
    }
    // Asks the fixture for the port each time, so it is only meaningful once the controller is
    // listening.
    QString url() { return QStringLiteral("ws://127.0.0.2:%1").arg(f.port()); }
    // The tablet in a window of size, its lane live.
    bool openLiveAt(QSize size)
    {
        // The size is set before the screen opens, so the live view is laid out for it from the
        // start. The navigator is no layout item and has to be given the window's new rectangle by
        // hand.
        tablet.window.resize(size);
        tablet.navigator->setGeometry(tablet.window.rect());
        tablet.open();
        return waitUntil([&] { return tablet.live(); }, 8000);
    }

    // Declared before the tablet, so the tablet is destroyed first, while the controller it is
    // connected to still runs.
    DisplayLinkFixture f;
    bool started = false;
    NetworkedTablet tablet;
};

} // namespace

// Qt Test runs each private slot as a test and calls it once for each row of the slot of the same
// name ending in _data. The tests build their fixture as a local variable, so no state passes from
// one to the next and a failed QVERIFY, which returns at once, still cleans up.
class tst_NetworkedModeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRespondingControllerIsListedAndASilentOneLeaves()
    {
        NetworkedTablet t;
        t.responder.setReply(QByteArray(R"({"TX_LD_WELCOME":true,"wsPort":11090,"sessionId":"S1"})"));
        NetworkedModeScreen* screen = t.open();
        QVERIFY(waitUntil([&] { return screen->shownView() == NetworkedView::findController; }));
        QVERIFY(screen->setup().discovery());
        QVERIFY(waitUntil([&] {
            auto* picker = t.shown<ControllerPicker>();
            return picker && picker->shownListings().size() == 1;
        }));
        QCOMPARE(t.shown<ControllerPicker>()->shownListings().first().host, QStringLiteral("127.0.0.1"));
        // Repeated replies of the same session change nothing visible.
        ControllerPicker* picker = t.shown<ControllerPicker>();
        // Waits for three more requests than were counted here, so replies to further rounds have
        // come in before the picker is compared. The comparison is by address: the same widget
        // must still be there, not a rebuilt one.
        const int replies = static_cast<int>(t.responder.received().size());
        QVERIFY(waitUntil([&] { return t.responder.received().size() >= replies + 3; }));
        QCOMPARE(t.shown<ControllerPicker>(), picker);
        // Silent from now on: kept up to the limit, gone past it.
        t.responder.setReply(std::nullopt);
        // Gives replies already under way time to arrive before the clock moves. One handled after
        // the jump would renew the listing and spoil the count.
        spinFor(150);
        t.clockMs += 8000;
        // Several 30 ms prune rounds pass here. At an age of exactly 8000 ms the listing must
        // survive them; one more millisecond, 8001, and it must go.
        spinFor(100);
        QCOMPARE(t.shown<ControllerPicker>()->shownListings().size(), 1);
        t.clockMs += 1;
        QVERIFY(waitUntil([&] { return t.shown<ControllerPicker>()->shownListings().isEmpty(); }));
    }

    void theGuardTellsWhereTheMatchStands_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("matchShots");
        QTest::addColumn<int>("totalShots");
        QTest::addColumn<QString>("text");
        QTest::newRow("fresh 60-shot match") << "match60"
                                             << "airRifle10m" << 0 << 0 << "Series 1 of 6, Shot 1 of 10";
        // Twelve shots are one full series of ten and two more, so the next one is the third shot
        // of the second series.
        QTest::newRow("into the second series") << "match60"
                                                << "airRifle10m" << 12 << 60 << "Series 2 of 6, Shot 3 of 10";
        // Seven shots are one full series of five and two more, giving series 2, shot 3; 30 shots
        // in fives make the six series.
        QTest::newRow("25 m in series of five")
            << "match60"
            << "sportsPistol25m" << 7 << 30 << "Series 2 of 6, Shot 3 of 5";
        QTest::newRow("finals, first stage") << "finals"
                                             << "airRifle10m" << 4 << 24 << "Series 1 of 2, Shot 5 of 10";
        // The third shot is next, so two of the seven belong to this series and five came before
        // it. Dividing by ten would still give series 1, shot 8.
        QTest::newRow("finals, second stage") << "finals"
                                              << "airRifle10m" << 7 << 24 << "Series 2 of 2, Shot 3 of 10";
        QTest::newRow("finals, single shots") << "finals"
                                              << "airRifle10m" << 13 << 24 << "Series 5 of 2, Shot 2 of 10";
    }
    void theGuardTellsWhereTheMatchStands()
    {
        QFETCH(QString, mode);
        QFETCH(QString, event);
        QFETCH(int, matchShots);
        QFETCH(int, totalShots);
        QFETCH(QString, text);
        DisplayState state;
        state.mode = DisplayMode::match;
        // The third value is 10 in all rows, also in the 25 m row that expects five shots a
        // series, so the length of a series cannot be read from this field alone.
        state.event = EventConfig { event, event, 10, QString() };
        // A row with a total of 0 gets no session at all. The fresh match therefore checks the
        // position without one: its "of 6" and "of 10" are not taken from a session, and its mode
        // column goes unused.
        if (totalShots > 0) {
            SessionTypeConfig session;
            session.type = mode;
            session.totalShots = totalShots;
            state.session = session;
        }
        // Only the number of shots matters for the position, so they are left empty.
        for (int i = 0; i < matchShots; ++i) {
            state.matchShots.append(tarvex::training::Shot {});
        }
        const LiveMatchPosition position = liveMatchPosition(state);
        QVERIFY(position.inMatch);
        // The full stop and blank line are part of the comparison, so a longer number such as
        // "Shot 1 of 100" would not pass for "Shot 1 of 10".
        QVERIFY2(liveMatchGuardText(position).startsWith(text + QStringLiteral(".\n\n")),
            qPrintable(liveMatchGuardText(position)));
        // The shots and the session stay as they were; the mode alone must end the match.
        state.mode = DisplayMode::paused;
        QVERIFY(!liveMatchPosition(state).inMatch);
    }

    void theDiagnosticsReadWholeAtEachSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow window 460x900") << QSize(460, 900);
        QTest::newRow("portrait tablet 600x960") << QSize(600, 960);
        QTest::newRow("desktop 1280x800") << QSize(1280, 800);
    }

    // A long press on the status chip of a live lane opens the diagnostics; its three actions read
    // whole at every tablet size, and Close closes it.
    void theDiagnosticsReadWholeAtEachSize()
    {
        QFETCH(QSize, size);
        LinkedTablet r;
        QVERIFY(r.started);
        QVERIFY(r.openLiveAt(size));
        auto* chip = r.tablet.shown<LaneStatusChip>();
        QVERIFY(chip != nullptr);
        QTest::mousePress(chip, Qt::LeftButton, {}, chip->rect().center());
        // The button stays down while events run, because the long press is recognised only as
        // time passes between press and release.
        tarvex::test::spinFor(600);
        QTest::mouseRelease(chip, Qt::LeftButton, {}, chip->rect().center());
        tarvex::shell::ModalOverlay* dialog = nullptr;
        QVERIFY(waitUntil([&] {
            dialog = r.tablet.window.findChild<tarvex::shell::ModalOverlay*>(
                QStringLiteral("controllerDiagnostics"));
            return dialog != nullptr && dialog->isVisible();
        }));
        // Lets the dialog settle into its final geometry before it is measured.
        tarvex::test::spinFor(50);
        QStringList faults;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(r.tablet.window)) {
            // The whole window is examined, but only what lies inside the dialog counts here; the
            // live view behind it has its own tests.
            if (fault.widget && dialog->isAncestorOf(fault.widget)) {
                faults << fault.kind + QStringLiteral(": ") + fault.detail;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        auto* close = dialog->findChild<QPushButton*>(QStringLiteral("diagnosticsClose"));
        QVERIFY(close != nullptr && close->isVisible());
        close->click();
        // Checked with no wait after the click, so closing has to take effect within click()
        // itself.
        QVERIFY(dialog->isFinished());
        QCOMPARE(r.tablet.screen->shownView(), NetworkedView::live);
    }

    void aTestShotReadsAtEachSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("portrait tablet 600x960") << QSize(600, 960);
        QTest::newRow("desktop 1280x800") << QSize(1280, 800);
    }

    // The controller fires a test shot at the lane: its score and countdown read over the live view.
    void aTestShotReadsAtEachSize()
    {
        QFETCH(QSize, size);
        LinkedTablet r;
        QVERIFY(r.started);
        QVERIFY(r.openLiveAt(size));
        tarvex::range::TestShotTracker tracker;
        // The call returns the lanes it reached. Three lanes run, but a single tablet is
        // connected, so the list holds lane 3 alone.
        QCOMPARE(tracker.sendTestShot(r.f.link->registry()), QList<int>({ kScreenLane }));
        TestShotOverlay* overlay = nullptr;
        QVERIFY(waitUntil([&] { return (overlay = r.tablet.shown<TestShotOverlay>()) != nullptr; }));
        QStringList faults;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::readabilityFaults(r.tablet.window)) {
            if (fault.widget && overlay->isAncestorOf(fault.widget)) {
                faults << fault.kind + QStringLiteral(": ") + fault.detail;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(overlay->scoreText(), QStringLiteral("TEST SHOT \u2014 10.9"));
    }

    void aTestShotIsAcknowledgedWhileItIsShown()
    {
        LinkedTablet r;
        QVERIFY(r.started);
        std::optional<int> remainingAtAck;
        // Set before the tablet connects. The handler notes what is on screen at the moment the
        // acknowledgement arrives: the time left on the overlay, or -1 if there is none, which
        // fails the check below and shows up in its message.
        r.f.link->server().setTestAckHandler([&](qint64) {
            auto* overlay = r.tablet.shown<TestShotOverlay>();
            remainingAtAck = overlay ? overlay->remainingMs() : -1;
        });
        r.tablet.open();
        QVERIFY(waitUntil([&] { return r.tablet.live(); }, 8000));
        tarvex::range::TestShotTracker tracker;
        QCOMPARE(tracker.sendTestShot(r.f.link->registry()), QList<int>({ kScreenLane }));
        QVERIFY(waitUntil([&] { return remainingAtAck.has_value(); }));
        QVERIFY2(*remainingAtAck > 0, qPrintable(QString::number(*remainingAtAck)));
        QCOMPARE(r.tablet.screen->testShotScore(), std::optional<double>(10.9));
    }

    void changingLaneAsksDuringAMatchAndLeavingForgetsTheChoice()
    {
        LinkedTablet r;
        QVERIFY(r.started);
        // Stored so that the end of the test can show it being removed; the fixture itself sets
        // only the controller and the lane.
        r.tablet.preferences.setString(QString::fromLatin1(keys::mode), QStringLiteral("networked"));
        NetworkedModeScreen* screen = r.tablet.open();
        QVERIFY(waitUntil([&] { return r.tablet.live(); }, 8000));
        // Writes a known position into the service: sighting, no match shots, a 60-shot match. The
        // guard must then say series 1 of 6, shot 1 of 10, whatever the controller had sent
        // before.
        auto freshSighting = [&] {
            screen->setup().service()->updateDisplayState([](DisplayState& s) {
                s.mode = DisplayMode::sighting;
                s.matchShots.clear();
                SessionTypeConfig session;
                session.type = QStringLiteral("match60");
                s.session = session;
                s.event = EventConfig { QStringLiteral("airRifle10m"), QStringLiteral("10m Air Rifle"), 10,
                    QString() };
            });
        };
        freshSighting();
        screen->changeLane();
        QVERIFY(waitUntil([&] { return tarvex::test::openOverlay(r.tablet.window) != nullptr; }));
        auto* text = r.tablet.window.findChild<QLabel*>(QStringLiteral("liveMatchGuardText"));
        QVERIFY(text);
        QVERIFY2(text->text().startsWith(QStringLiteral("Series 1 of 6, Shot 1 of 10.")),
            qPrintable(text->text()));
        auto* title = r.tablet.window.findChild<QLabel*>(QStringLiteral("liveMatchGuardTitle"));
        QCOMPARE(title->text(), QStringLiteral("Match in progress on Lane 3"));
        auto* stay = r.tablet.window.findChild<QPushButton*>(QStringLiteral("liveMatchGuardCancel"));
        QCOMPARE(stay->text(), QStringLiteral("Stay on Lane 3"));
        stay->click();
        // Nothing should happen after staying, and that cannot be waited for. The pause gives a
        // mistaken lane change time to show itself.
        spinFor(100);
        QCOMPARE(screen->shownView(), NetworkedView::live);
        QCOMPARE(r.tablet.preferences.getString(QString::fromLatin1(keys::lane)), QStringLiteral("3"));

        // Outside sighting and match it asks nothing.
        screen->setup().service()->updateDisplayState([](DisplayState& s) { s.mode = DisplayMode::paused; });
        screen->changeLane();
        QVERIFY(waitUntil([&] { return screen->shownView() == NetworkedView::lanePicker; }));
        QVERIFY(!tarvex::test::openOverlay(r.tablet.window));
        QVERIFY(!r.tablet.preferences.contains(QString::fromLatin1(keys::lane)));
        // The service goes together with the lane, so a pointer to it taken earlier must not be
        // used from here on.
        QVERIFY(!screen->setup().service());

        // Back from the lane picker, then back out of Networked Mode.
        r.tablet.shown<LanePicker>()->backRequested();
        QVERIFY(waitUntil([&] { return screen->shownView() == NetworkedView::findController; }));
        QVERIFY(screen->setup().discovery());
        screen->leaveNetworkedMode();
        QVERIFY(
            waitUntil([&] { return qobject_cast<LaneDisplayEntry*>(r.tablet.navigator->top()) != nullptr; }));
        // Leaving forgets all three stored choices. Any one left behind could take the next start
        // past the entry screen's choice.
        for (const char* key : { keys::mode, keys::lane, keys::controller }) {
            QVERIFY2(!r.tablet.preferences.contains(QString::fromLatin1(key)), key);
        }
        QCOMPARE(qobject_cast<LaneDisplayEntry*>(r.tablet.navigator->top())->shownKind(),
            QStringLiteral("choice"));
        // The entry has replaced the networked screen and does not lie on top of it; with the old
        // screen still below, the count would be 2.
        QCOMPARE(r.tablet.navigator->count(), 1);
    }

    void aSyncTapAsksTheControllerToCheckTheLane_data()
    {
        QTest::addColumn<bool>("onTheShootingScreen");
        QTest::newRow("the status chip") << false;
        QTest::newRow("the shooting screen's sync chip") << true;
    }

    // Either sync sign of a live lane asks the controller for a check of this lane alone: the
    // controller's check comes back and the tablet answers it with the seq it holds.
    void aSyncTapAsksTheControllerToCheckTheLane()
    {
        QFETCH(bool, onTheShootingScreen);
        LinkedTablet r;
        QVERIFY(r.started);
        QVERIFY(r.openLiveAt(QSize(1280, 800)));
        const std::vector<tarvex::range::LaneDisplayClientPtr> clients
            = r.f.link->registry()->clientsForLane(kScreenLane);
        QCOMPARE(clients.size(), std::size_t(1));
        const tarvex::range::LaneDisplayClientPtr client = clients.front();
        QVERIFY(r.tablet.screen->setup().syncIndicator());
        // Waits until the lane is in sync before the acknowledgement is cleared, so that one still
        // under way from connecting is not taken for the answer to the tap.
        QVERIFY(waitUntil(
            [&] { return r.tablet.screen->setup().syncIndicator()->state() == SyncIndicatorState::synced; }));
        // With the old value gone, any value seen later must come from an acknowledgement received
        // after this point.
        client->lastAckedSeq.reset();
        QWidget* sign = nullptr;
        if (onTheShootingScreen) {
            auto* bar = r.tablet.shown<LaneStatusBar>();
            QVERIFY(bar != nullptr);
            sign = bar->findChild<SyncIndicator*>();
        } else {
            sign = r.tablet.shown<LaneStatusChip>();
        }
        QVERIFY(sign != nullptr && sign->isVisible());
        QTest::mouseClick(sign, Qt::LeftButton, {}, sign->rect().center());
        // Both show the request under way on the shooting screen.
        QVERIFY(r.tablet.screen->setup().service()->state().syncInProgress);
        QVERIFY(waitUntil([&] { return client->lastAckedSeq.has_value(); }));
        // Having a number is not enough: it must equal the last seq the controller's journal has
        // released for this lane.
        QCOMPARE(*client->lastAckedSeq, r.f.link->journal()->releasedSeq(kScreenLane));
    }

    void theHeaderEndsBeforeTheStatusChip_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow window 460x900") << QSize(460, 900);
        QTest::newRow("portrait tablet 600x960") << QSize(600, 960);
        QTest::newRow("desktop 1280x800") << QSize(1280, 800);
    }

    // The networked status chip floats over the shooting screen's top right corner: the header's
    // chips (the session's name, a final's clock) end before it and read whole, none drawn under it.
    void theHeaderEndsBeforeTheStatusChip()
    {
        QFETCH(QSize, size);
        LinkedTablet r;
        QVERIFY(r.started);
        QVERIFY(r.openLiveAt(size));
        DisplayStateService* service = r.tablet.screen->setup().service();
        // The session's name is one of the header's chips, so the check would miss it if it ran
        // before the session arrived.
        QVERIFY(waitUntil([&] { return service->state().session.has_value(); }));
        service->updateDisplayState([](DisplayState& s) {
            s.finalsTimerRemaining = 95;
            s.finalsTimerLabel = QStringLiteral("Series");
        });
        // A Qt signal can be emitted from outside its class. Doing so here has the views take up
        // the timer values just written, during the pause that follows.
        Q_EMIT service->changed();
        spinFor(100);
        auto* chip = r.tablet.shown<LaneStatusChip>();
        QVERIFY(chip != nullptr);
        // The chip and the header have different parents, so their rectangles can only be compared
        // in global coordinates.
        const QRect chipArea(chip->mapToGlobal(QPoint(0, 0)), chip->size());
        QWidget* header = r.tablet.window.findChild<QWidget*>(QStringLiteral("shootingHeaderBar"));
        QVERIFY(header != nullptr && header->isVisible());
        QStringList under;
        // Counts the labels that were really compared. Without it the test would pass on a header
        // that shows nothing.
        int shownChips = 0;
        for (QLabel* label : header->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) {
                continue;
            }
            ++shownChips;
            // Touching is allowed, since intersects() needs a shared pixel: a label at x 100 with
            // width 50 ends at pixel 149 and is clear of a chip that starts at 150.
            if (QRect(label->mapToGlobal(QPoint(0, 0)), label->size()).intersects(chipArea)) {
                under << label->objectName() + QStringLiteral(" \"") + label->text() + QLatin1Char('"');
            }
        }
        QVERIFY(shownChips > 0);
        QVERIFY2(under.isEmpty(), qPrintable(under.join(QStringLiteral(", "))));
        QStringList faults;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(r.tablet.window)) {
            if (fault.widget && header->isAncestorOf(fault.widget)) {
                faults << fault.kind + QStringLiteral(": ") + fault.detail;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theBannerLiesAboveTheHeaderAndLeavesTheSettingsReachable_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow window 460x900") << QSize(460, 900);
        QTest::newRow("desktop 1280x800") << QSize(1280, 800);
    }

    // A controller that cannot be reached: the banner's strip runs above the shooting screen's
    // header, not over its buttons, so the connection settings open from the gear while the tablet
    // looks for its controller; the header and the status bar read whole.
    void theBannerLiesAboveTheHeaderAndLeavesTheSettingsReachable()
    {
        QFETCH(QSize, size);
        NetworkedTablet t;
        // An address on this machine where no controller of the test listens. Together with the
        // stored lane it takes the screen straight to the shooting view with its link down.
        t.preferences.setString(QString::fromLatin1(keys::controller), QStringLiteral("ws://127.0.0.1:1"));
        t.preferences.setString(QString::fromLatin1(keys::lane), QString::number(kScreenLane));
        t.window.resize(size);
        t.navigator->setGeometry(t.window.rect());
        t.open();
        ControllerBanner* banner = nullptr;
        QVERIFY(waitUntil([&] {
            banner = t.shown<ControllerBanner>();
            return banner != nullptr;
        }));
        const QRect strip(banner->mapToGlobal(QPoint(0, 0)), banner->size());
        auto* header = t.window.findChild<QWidget*>(QStringLiteral("shootingHeaderBar"));
        QVERIFY(header != nullptr && header->isVisible());
        QStringList under;
        for (QWidget* piece : header->findChildren<QWidget*>()) {
            if (piece->isVisible()
                && QRect(piece->mapToGlobal(QPoint(0, 0)), piece->size()).intersects(strip)) {
                under << piece->objectName();
            }
        }
        QVERIFY2(under.isEmpty(), qPrintable(under.join(QStringLiteral(", "))));
        auto* gear = header->findChild<QPushButton*>(QStringLiteral("live_gear_button"));
        QVERIFY(gear != nullptr && gear->isVisible());
        // QTest::mouseClick delivers its events to the widget it is given, even if another lies on
        // top. This asks the window what a finger would really hit at the gear's centre; a child
        // of the button, such as an icon, counts as the button.
        QWidget* hit = t.window.childAt(t.window.mapFromGlobal(gear->mapToGlobal(gear->rect().center())));
        QVERIFY2(hit == gear || gear->isAncestorOf(hit), qPrintable(hit ? hit->objectName() : QString()));
        // The status bar below tells the lost link in words or signs that read whole.
        spinFor(300);
        auto* bar = t.shown<LaneStatusBar>();
        QVERIFY(bar != nullptr);
        QStringList cut;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(t.window)) {
            if (fault.widget && (bar->isAncestorOf(fault.widget) || header->isAncestorOf(fault.widget))) {
                cut << fault.kind + QStringLiteral(": ") + fault.detail;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QTest::mouseClick(gear, Qt::LeftButton, {}, gear->rect().center());
        QVERIFY(waitUntil([&] { return t.shown<ConnectionSettingsSheet>() != nullptr; }));
    }

    // The controller takes the tablet elsewhere while its connection settings are open: the screen
    // goes, and its sheet (over the window, not inside the screen) closes with it rather than
    // following a controller list that went with the screen.
    void aScreenThatGoesClosesItsSettingsSheet()
    {
        NetworkedTablet t;
        t.preferences.setString(QString::fromLatin1(keys::controller), QStringLiteral("ws://127.0.0.1:1"));
        t.preferences.setString(QString::fromLatin1(keys::lane), QString::number(kScreenLane));
        t.open();
        QPushButton* gear = nullptr;
        QVERIFY(waitUntil([&] {
            gear = t.window.findChild<QPushButton*>(QStringLiteral("live_gear_button"));
            return gear != nullptr && gear->isVisible();
        }));
        QTest::mouseClick(gear, Qt::LeftButton, {}, gear->rect().center());
        // A QPointer turns null when its object is deleted, so both this and the one for the
        // screen can be checked after the widgets may have gone.
        QPointer<ConnectionSettingsSheet> sheet;
        QVERIFY(waitUntil([&] { return (sheet = t.shown<ConnectionSettingsSheet>()) != nullptr; }));
        // The controller's new mode takes the screen's place.
        QPointer<NetworkedModeScreen> gone(t.screen);
        t.navigator->replaceAll(new QWidget);
        // The screen is about to be deleted, and live() would otherwise follow a dangling pointer.
        t.screen = nullptr;
        QVERIFY(waitUntil([&] {
            // Qt keeps back deletions asked for with deleteLater() until control returns to a
            // suitable event loop, which a running test function may not do. Sending them
            // explicitly lets the screen really go.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return gone.isNull();
        }));
        // Either end is accepted, deleted or merely hidden; the null test comes first so a deleted
        // sheet is not asked.
        QVERIFY(waitUntil([&] { return sheet.isNull() || !sheet->isVisible(); }));
        QCOMPARE(t.shown<ConnectionSettingsSheet>(), nullptr);
    }

    void theSettingsSheetHandsTheLaneToTheConnectAfterClosing()
    {
        LinkedTablet r;
        QVERIFY(r.started);
        NetworkedModeScreen* screen = r.tablet.open();
        QVERIFY(waitUntil([&] { return r.tablet.live(); }, 8000));
        // Kept to be compared by address: the same service afterwards means the connection was not
        // built anew.
        DisplayStateService* first = screen->setup().service();

        // Tapping outside returns nothing.
        screen->setup().openControllerSettings();
        QVERIFY(waitUntil([&] { return r.tablet.shown<ConnectionSettingsSheet>() != nullptr; }));
        auto* lane = r.tablet.shown<ConnectionSettingsSheet>()->findChild<QLineEdit*>(
            QStringLiteral("connectionSettingsLane"));
        QVERIFY(lane);
        QCOMPARE(lane->text(), QStringLiteral("3"));
        tarvex::test::openOverlay(r.tablet.window)->dismiss();
        QVERIFY(waitUntil([&] { return r.tablet.shown<ConnectionSettingsSheet>() == nullptr; }));
        // Gives a reconnect that should not happen time to begin, so that the checks below would
        // see it.
        spinFor(100);
        QCOMPARE(screen->setup().service(), first);
        QCOMPARE(r.tablet.preferences.getString(QString::fromLatin1(keys::lane)), QStringLiteral("3"));

        // A choice with lane 2 connects there once the sheet is gone.
        screen->setup().openControllerSettings();
        QVERIFY(waitUntil([&] { return r.tablet.shown<ConnectionSettingsSheet>() != nullptr; }));
        ConnectionSettingsSheet* sheet = r.tablet.shown<ConnectionSettingsSheet>();
        // The controller is chosen first and the lane typed over after it, then both are handed on
        // together. The sheet closes as a result, so its pointer is not used after
        // connectChoice().
        sheet->choose(choiceFromAddress(r.url()));
        sheet->findChild<QLineEdit*>(QStringLiteral("connectionSettingsLane"))->setText(QStringLiteral("2"));
        sheet->connectChoice();
        // live() must be asked first: it proves that the service and its client exist, and while
        // the tablet changes lanes they may not.
        QVERIFY(waitUntil(
            [&] { return r.tablet.live() && screen->setup().service()->connection().client()->lane() == 2; },
            8000));
        QCOMPARE(r.tablet.preferences.getString(QString::fromLatin1(keys::lane)), QStringLiteral("2"));
        QCOMPARE(r.tablet.preferences.getString(QString::fromLatin1(keys::controller)), r.url());
        // With a controller connected the search for others must not be running.
        QVERIFY(!screen->setup().discovery());
    }
};

// The test class is declared in a .cpp with Q_OBJECT, so the moc output has to be included after
// it; without that its meta-object would be missing at link time.
TARVEX_TEST_MAIN(tst_NetworkedModeScreen)
#include "tst_networked_mode_screen.moc"
