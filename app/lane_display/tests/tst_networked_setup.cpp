/*
 * Runs NetworkedSetup against a scripted controller and a discovery responder on this machine,
 * with its own preference file and tablet database. The link tests build a fresh SetupBench, write
 * the saved controller and lane, and only then drive the setup's coroutines through run(), because
 * the saved values decide whether it links at once or starts discovery. Results are read from
 * three places: the messages the controller received, the calls the recording view stored, and the
 * preferences left behind. The status panel's wording is checked apart from this, as a plain
 * function of the connection state.
 */
#include "lane_display/display_state_service.h"
#include "lane_display/lane_display_prefs.h"
#include "lane_display/networked_setup.h"
#include "lane_display/sync_indicator_model.h"
#include "networked_fixture.h"
#include "platform/preference_store.h"
#include "tests/support/discovery_responder.h"
#include "tests/support/log_capture.h"

#include <QRegularExpression>
#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::PreferenceStore;
using tarvex::lane_display::ConnectionSettingsRequest;
using tarvex::lane_display::controllerStatusOf;
using tarvex::lane_display::DisplayServiceTiming;
using tarvex::lane_display::DisplayStateService;
using tarvex::lane_display::LaneDisplayConnState;
using tarvex::lane_display::LdDiscoverySettings;
using tarvex::lane_display::NetworkedSetup;
using tarvex::lane_display::NetworkedSetupView;
using tarvex::lane_display::test::dumpOf;
using tarvex::lane_display::test::ScriptedController;
using tarvex::lane_display::test::TabletDb;
using tarvex::storage::test::run;
using tarvex::test::waitUntil;
namespace keys = tarvex::lane_display::lane_display_keys;

namespace
{

// Stands in for the setup screen: every call that would change the display is counted or stored,
// so a test can check how often the setup asked for something and with which values.
class RecordingSetupView : public NetworkedSetupView
{
public:
    bool isOpen() const override { return open; }
    void refresh() override { ++refreshes; }
    void askForLane() override { ++laneAsked; }
    void showTestShot(double score, int ttlMs, int lane) override
    {
        // Score, time and lane share one list of doubles, so a whole shot can be compared at once:
        // 9.4 shown for 5000 ms on lane 4 is stored as { 9.4, 5000.0, 4.0 }.
        testShots.append({ score, double(ttlMs), double(lane) });
    }
    // Finishes without suspending, so whoever awaits it carries on as if the user had closed the
    // dialog at once. The settings test relies on this when it checks that discovery has stopped
    // again.
    QCoro::Task<> showConnectionSettingsDialog(ConnectionSettingsRequest request) override
    {
        dialogs.append(std::move(request));
        co_return;
    }

    bool open = true;
    int refreshes = 0;
    int laneAsked = 0;
    QList<QList<double>> testShots;
    QList<ConnectionSettingsRequest> dialogs;
};

// A tablet's setup screen over its own database and preferences.
struct SetupBench {
    // The responder has to listen before the setup is built, because the port it was given goes
    // into the discovery settings that the setup receives.
    SetupBench()
        : preferences(t.dir.filePath(QStringLiteral("prefs.ini")))
    {
        // Kept in a field rather than checked here: a failed QVERIFY merely returns from the
        // function it stands in, so inside a constructor the test itself would go on.
        listening = controller.listen();
        DisplayServiceTiming timing;
        timing.link.networked = tarvex::lane_display::test::quickWsTiming();
        responder.listen();
        LdDiscoverySettings discovery;
        discovery.port = responder.port();
        discovery.intervalMs = 100;
        // The factory captures timing by value because the setup may call it long after this
        // constructor's local variable is gone.
        setup = std::make_unique<NetworkedSetup>(
            *t.helper, preferences, view,
            [timing] { return std::make_unique<DisplayStateService>(nullptr, nullptr, timing); }, discovery,
            50);
    }

    void save(const char* key, const QString& value)
    {
        preferences.setString(QString::fromLatin1(key), value);
    }
    // Polled by the tests while the link is still coming up, so the service and its client may
    // both be null. The checks run from left to right and stop at the first null.
    bool linkedLive() const
    {
        return setup->service() && setup->service()->connection().client()
            && setup->service()->connection().client()->state() == LaneDisplayConnState::live;
    }

    // The order of these fields matters. The preferences need the directory of t, and since fields
    // are destroyed in reverse, the setup goes first, while the database, preferences and view
    // handed to it still exist.
    TabletDb t;
    PreferenceStore preferences;
    ScriptedController controller;
    tarvex::test::DiscoveryResponder responder;
    bool listening = false;
    RecordingSetupView view;
    std::unique_ptr<NetworkedSetup> setup;
};

// The controller's reply to a tablet's hello. The tests send it once the hello has arrived, and
// the link then becomes live on lane 4.
void assignRole(ScriptedController& controller)
{
    controller.send(
        Json { { "type", "role_assigned" }, { "lane", 4 }, { "session_id", "S1" }, { "current_seq", 0 } });
}

} // namespace

class tst_NetworkedSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theTabletIdIsMadeOnceAndKept()
    {
        TabletDb t;
        PreferenceStore preferences(t.dir.filePath(QStringLiteral("id.ini")));
        const QString id = tarvex::lane_display::laneDisplayTabletId(preferences);
        // Hyphens count towards the sixteen characters after the prefix, so an id may hold fewer
        // than sixteen hex digits.
        QVERIFY2(
            QRegularExpression(QStringLiteral("^Mac-[0-9a-f-]{16}$")).match(id).hasMatch(), qPrintable(id));
        QCOMPARE(preferences.getString(QString::fromLatin1(keys::tabletId)), id);
        QCOMPARE(tarvex::lane_display::laneDisplayTabletId(preferences), id);
        PreferenceStore given(t.dir.filePath(QStringLiteral("given.ini")));
        // An id that is already stored must come back unchanged, not be replaced by a new one.
        given.setString(QString::fromLatin1(keys::tabletId), QStringLiteral("Mac-0123456789abcdef"));
        QCOMPARE(tarvex::lane_display::laneDisplayTabletId(given), QStringLiteral("Mac-0123456789abcdef"));
    }

    void aSavedControllerAndLaneStartTheLinkWithoutDiscovery()
    {
        SetupBench b;
        QVERIFY(b.listening);
        b.save(keys::controller, b.controller.url());
        b.save(keys::lane, QStringLiteral("4"));
        run(b.setup->initNetworkedSetup());
        QVERIFY(!b.setup->discovery());
        QVERIFY(b.setup->service());
        QVERIFY(b.controller.waitForType("hello"));
        // The id in the hello must be the one the setup reports, so that controller and tablet
        // speak of the same device.
        QCOMPARE(b.controller.ofType("hello").first()["tablet_id"].get<std::string>(),
            b.setup->tabletId().toStdString());
        assignRole(b.controller);
        QVERIFY(waitUntil([&] { return b.linkedLive(); }));
        QVERIFY(b.setup->syncIndicator());
        QCOMPARE(b.setup->controllerStatus().line, QStringLiteral("Connected"));
        QCOMPARE(b.setup->controllerStatus().laneLine, QStringLiteral("Lane: 4"));
        QCOMPARE(b.setup->service()->state().connection->lane, 4);
        // Checked last, when the link is already live, so that a probe sent at any point on the
        // way there would have been counted.
        QVERIFY(b.responder.received().isEmpty());
    }

    void onlyASavedLaneStartsDiscovery()
    {
        SetupBench b;
        b.save(keys::lane, QStringLiteral("4"));
        b.responder.setReply(QByteArray(R"({"TX_LD_WELCOME":true,"wsPort":11090})"));
        run(b.setup->initNetworkedSetup());
        QVERIFY(b.setup->discovery());
        QVERIFY(!b.setup->service());
        // Answers every 100 ms; the list keeps one entry per controller.
        QVERIFY(waitUntil([&] { return b.responder.received().size() >= 3; }));
        // Three probes have reached the responder by now. The pause lets the last answer get back
        // to the setup, so a list of one means that repeats were merged, not that they are still
        // on their way.
        tarvex::test::spinFor(60);
        QCOMPARE(b.setup->discoveredControllers().size(), 1);
        QCOMPARE(b.setup->discoveredControllers().first().address(), QStringLiteral("ws://127.0.0.1:11090"));
        // Choosing a controller ends discovery, stores its address and asks for the lane, although
        // lane 4 is already saved here.
        run(b.setup->chooseController(QStringLiteral("ws://127.0.0.1:11090")));
        QVERIFY(!b.setup->discovery());
        QCOMPARE(b.view.laneAsked, 1);
        QCOMPARE(b.preferences.getString(QString::fromLatin1(keys::controller)),
            QStringLiteral("ws://127.0.0.1:11090"));
    }

    void aChoiceWithoutALaneLeavesTheTabletUnlinked()
    {
        SetupBench b;
        b.save(keys::lane, QStringLiteral("4"));
        // Lane 0 means that no lane was chosen: the saved 4 is removed and no service starts, yet
        // the controller's address is kept.
        run(b.setup->applyControllerChoice(b.controller.url(), 0));
        QVERIFY(!b.preferences.contains(QString::fromLatin1(keys::lane)));
        QVERIFY(!b.setup->service());
        QCOMPARE(b.setup->controllerAddress(), std::optional<QString>(b.controller.url()));
        run(b.setup->initNetworkedSetup());
        // With a lane given, the same call stores it as the text "6" and starts the link, whose
        // hello carries the number 6.
        run(b.setup->applyControllerChoice(b.controller.url(), 6));
        QCOMPARE(b.preferences.getString(QString::fromLatin1(keys::lane)), QStringLiteral("6"));
        QVERIFY(b.controller.waitForType("hello"));
        QCOMPARE(b.controller.ofType("hello").first()["lane"].get<int>(), 6);
    }

    void theSettingsDialogOpensOnlyWhileLinked()
    {
        SetupBench b;
        run(b.setup->openControllerSettings());
        QVERIFY(b.view.dialogs.isEmpty());
        b.save(keys::controller, b.controller.url());
        b.save(keys::lane, QStringLiteral("4"));
        run(b.setup->initNetworkedSetup());
        // No role has been assigned at this point, so the dialog needs a started link but not a
        // live one, and its lane 4 comes from the preferences.
        run(b.setup->openControllerSettings());
        QCOMPARE(b.view.dialogs.size(), 1);
        QCOMPARE(b.view.dialogs.first().savedHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(b.view.dialogs.first().lane, std::optional<int>(4));
        QVERIFY(b.view.dialogs.first().client);
        // Closed again: discovery stops with it.
        QVERIFY(!b.setup->discovery());
    }

    void aTestShotIsShownAndAcknowledged()
    {
        SetupBench b;
        b.save(keys::controller, b.controller.url());
        b.save(keys::lane, QStringLiteral("4"));
        run(b.setup->initNetworkedSetup());
        QVERIFY(b.controller.waitForType("hello"));
        assignRole(b.controller);
        QVERIFY(waitUntil([&] { return b.linkedLive(); }));
        b.controller.send(Json { { "type", "test_shot" }, { "decimalScore", 9.4 } });
        QVERIFY(b.controller.waitForType("test_ack"));
        // The message carries just the score. The 5000 ms and lane 4 are added on the tablet's
        // side, the lane being the one assigned above.
        QCOMPARE(b.view.testShots, QList<QList<double>>({ { 9.4, 5000.0, 4.0 } }));
        QCOMPARE(dumpOf(b.controller.ofType("test_ack").first()),
            dumpOf(Json({ { "type", "test_ack" }, { "lane", 4 }, { "rendered_at_ms", 0 } })));
    }

    void theStatusPanelFollowsTheClient_data()
    {
        // The state travels through the table as an int and is cast back in the test, so the enum
        // needs no meta-type of its own.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("dot");
        QTest::newRow("offline") << int(LaneDisplayConnState::offline)
                                 << QStringLiteral("Controller unreachable") << QStringLiteral("red");
        QTest::newRow("reconnecting")
            << int(LaneDisplayConnState::reconnecting) << QStringLiteral("Disconnected — reconnecting…")
            << QStringLiteral("amber");
        QTest::newRow("live") << int(LaneDisplayConnState::live) << QStringLiteral("Connected")
                              << QStringLiteral("green");
        QTest::newRow("connecting") << int(LaneDisplayConnState::connecting)
                                    << QStringLiteral("Connecting to Controller…") << QStringLiteral("cyan");
        QTest::newRow("idle") << int(LaneDisplayConnState::idle) << QStringLiteral("Idle")
                              << QStringLiteral("dimWhite");
    }
    void theStatusPanelFollowsTheClient()
    {
        QFETCH(int, state);
        QFETCH(QString, line);
        QFETCH(QString, dot);
        // Without an address and a lane, both lines must still appear, with a dash in place of the
        // value.
        const auto status
            = controllerStatusOf(static_cast<LaneDisplayConnState>(state), std::nullopt, std::nullopt);
        QCOMPARE(status.line, line);
        QCOMPARE(status.dot, dot);
        QCOMPARE(status.controllerLine, QStringLiteral("Controller: —"));
        QCOMPARE(status.laneLine, QStringLiteral("Lane: —"));
    }

    void closingTheScreenTearsTheChainDown()
    {
        SetupBench b;
        b.save(keys::controller, b.controller.url());
        b.save(keys::lane, QStringLiteral("4"));
        run(b.setup->initNetworkedSetup());
        QVERIFY(b.controller.waitForType("hello"));
        b.view.open = false;
        b.setup->disposeNetworkedSetup();
        QVERIFY(!b.setup->service());
        QVERIFY(!b.setup->syncIndicator());
        // The service is gone as soon as the dispose call returns, but the controller learns of
        // the closed socket through the event loop, so its side has to be waited for.
        QVERIFY(waitUntil([&] {
            return !b.controller.client || b.controller.client->state() == QAbstractSocket::UnconnectedState;
        }));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_NetworkedSetup)
#include "tst_networked_setup.moc"
