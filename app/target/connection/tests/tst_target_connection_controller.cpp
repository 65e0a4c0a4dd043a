/*
 * Drives TargetConnectionController with a fake link that records every dialled address and port,
 * and checks what gets dialled for each mode, saved target, scan result and manual entry. Tests
 * first write preferences into the Tablet fixture, then build the controller and call
 * restoreSavedTarget. Direct mode dials at once, while range and LAN mode scan first and dial only
 * if the automatic choice settles on one lane. The fake link's settings decide whether an attempt
 * succeeds, fails or throws, and the tests then compare the controller's error text and state with
 * that outcome.
 */
#include "fake_tablet_link.h"
#include "loopback_scan.h"
#include "tests/support/memory_secret_store.h"

#include "platform/preference_store.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection/target_connection_controller.h"
#include "target/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include "tests/support/test_runner.h"
#include <QSignalSpy>
#include <QTest>

using namespace tarvex::target;
using tarvex::PreferenceStore;
using tarvex::target::test::FakeTabletLink;
using tarvex::target::test::LoopbackScan;
using tarvex::target::test::runTask;
using tarvex::test::MemorySecretStore;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

DiscoveredDevice foundDevice(const QString& ip, const QString& name)
{
    DiscoveredDevice device;
    device.ip = ip;
    device.name = name;
    device.mode = networkModeForIp(ip);
    return device;
}

// The order of the members matters: the preferences file lies in the home directory owned by net,
// and manualEntry is built on secrets. The controller comes last, so it is destroyed before
// everything it was given.
struct Tablet {
    LoopbackScan net;
    PreferenceStore preferences { net.home.filePath(QStringLiteral("preferences.ini")) };
    MemorySecretStore secrets;
    ManualEntryPassword manualEntry { secrets };
    FakeTabletLink link;
    std::unique_ptr<TargetConnectionController> controller;

    // Keeps a scan that exists already but replaces the controller, so a reference returned by an
    // earlier call is no longer valid after a second one.
    TargetConnectionController& make()
    {
        if (!net.scan) {
            net.make();
        }
        controller = std::make_unique<TargetConnectionController>(link, *net.scan, preferences, manualEntry);
        return *controller;
    }

    void storeMode(const QString& mode) { preferences.setString(QStringLiteral("connection_mode"), mode); }
    // The saved port 10950 differs from the 10901 used for the access point, so the port of an
    // attempt shows which of the two endpoints was taken.
    void storeSavedTarget(const QString& address, bool autoReconnect = true)
    {
        preferences.setString(QStringLiteral("display_target_ip"), address);
        preferences.setInt(QStringLiteral("display_target_port"), 10950);
        preferences.setBool(QStringLiteral("display_auto_reconnect"), autoReconnect);
    }
};

} // namespace

class tst_TargetConnectionController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void directModeConnectsToTheAccessPointWithoutAScan()
    {
        Tablet t;
        t.link.connectionError = QStringLiteral("Host unreachable");
        TargetConnectionController& c = t.make();
        tarvex::test::LogCapture log;
        QStringList labels;
        // The connecting state is over by the time the task has finished, so its label and detail
        // are collected from the change signals on the way.
        QObject::connect(&c, &TargetConnectionController::changed, &c, [&] {
            if (c.isConnecting()) {
                labels.append(c.connectingLabel().value_or(QString()) + QLatin1Char('|')
                    + c.connectingDetail().value_or(QString()));
            }
        });

        QVERIFY(runTask(c.restoreSavedTarget()));

        QVERIFY(c.isInitialised());
        // No mode was stored, so this is the mode the controller takes by default.
        QCOMPARE(c.mode(), NetworkMode::direct);
        QCOMPARE(
            t.link.attempts, (QList<QPair<QString, int>> { { QStringLiteral("192.168.109.109"), 10901 } }));
        QVERIFY(labels.contains(QStringLiteral("Direct AP|Direct (AP) — no scan")));
        QVERIFY(log.contains(QStringLiteral(
            "[DisplayConnection] Direct (AP) mode — connecting to 192.168.109.109:10901 (no scan)")));
        // The link gave its own reason, which is shown in place of the general "Connection
        // failed".
        QCOMPARE(c.errorText(), std::optional<QString>(QStringLiteral("Host unreachable")));
        QVERIFY(!c.isConnecting());
        // Still idle, which shows that direct mode never started a scan.
        QCOMPARE(t.net.scan->status(), ScanStatus::idle);
    }

    void aSavedTargetOnTheAccessPointNetworkIsUsed_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("autoReconnect");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::newRow("on the access point network")
            << "192.168.109.112" << true << "192.168.109.112" << 10950;
        QTest::newRow("elsewhere") << "10.109.109.112" << true << "192.168.109.109" << 10901;
        QTest::newRow("automatic reconnection off")
            << "192.168.109.112" << false << "192.168.109.109" << 10901;
    }

    void aSavedTargetOnTheAccessPointNetworkIsUsed()
    {
        QFETCH(QString, saved);
        QFETCH(bool, autoReconnect);
        QFETCH(QString, address);
        QFETCH(int, port);
        Tablet t;
        t.storeSavedTarget(saved, autoReconnect);
        TargetConnectionController& c = t.make();
        QVERIFY(runTask(c.restoreSavedTarget()));
        // Exactly one attempt: the saved target and the access point are alternatives, not tried
        // one after the other.
        QCOMPARE(t.link.attempts.size(), 1);
        QCOMPARE(t.link.attempts.first().first, address);
        QCOMPARE(t.link.attempts.first().second, port);
    }

    void theOnlyLaneFoundIsConnectedByItself()
    {
        Tablet t;
        t.storeMode(QStringLiteral("range"));
        t.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        t.link.succeed = true;
        TargetConnectionController& c = t.make();
        QSignalSpy connected(&c, &TargetConnectionController::connected);
        std::optional<QString> detail;
        QObject::connect(&c, &TargetConnectionController::changed, &c, [&] {
            if (c.isConnecting()) {
                detail = c.connectingDetail();
            }
        });

        // The task is not waited for here; the connected signal below marks the end of the whole
        // path from scan to connection.
        c.restoreSavedTarget();

        QVERIFY(waitUntil([&] { return connected.size() == 1; }));
        QCOMPARE(c.mode(), NetworkMode::range);
        QCOMPARE(t.link.attempts.size(), 1);
        QCOMPARE(t.link.attempts.first().first, QStringLiteral("127.0.0.5"));
        QCOMPARE(detail, std::optional<QString>(QStringLiteral("1 target found")));
        // The one automatic attempt is now used up.
        QVERIFY(c.autoConnectDone());
    }

    void twoLanesAndNoSavedTargetWaitForTheUser()
    {
        Tablet t;
        t.storeMode(QStringLiteral("lan"));
        TargetConnectionController& c = t.make();
        // No target was added, so this scan ends with no lanes, and the two lanes below are handed
        // to the automatic choice directly.
        QVERIFY(runTask(c.restoreSavedTarget()));
        QVERIFY(!c.isScanning());

        c.autoConnectToFound({ foundDevice(QStringLiteral("127.0.0.2"), QStringLiteral("LANE 2")),
            foundDevice(QStringLiteral("127.0.0.9"), QStringLiteral("LANE 9")) });
        QVERIFY(t.link.attempts.isEmpty());
        // Declining to choose does not use up the automatic attempt.
        QVERIFY(!c.autoConnectDone());

        // The user's own choice is dialled although the automatic one found no clear answer.
        QVERIFY(runTask(c.connectLane(foundDevice(QStringLiteral("127.0.0.9"), QStringLiteral("LANE 9")))));
        QCOMPARE(t.link.attempts.size(), 1);
        QCOMPARE(t.link.attempts.first().first, QStringLiteral("127.0.0.9"));
    }

    // The tablet had its own target: another lane's target answering alone is listed, not dialled.
    void aSavedTargetIsNotTradedForTheOnlyOtherTargetFound()
    {
        Tablet t;
        t.storeMode(QStringLiteral("lan"));
        t.storeSavedTarget(QStringLiteral("127.0.0.3"));
        t.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        t.link.succeed = true;
        TargetConnectionController& c = t.make();
        QVERIFY(runTask(c.restoreSavedTarget()));
        // The other lane's target is still listed, so the user can choose it by hand.
        QCOMPARE(c.lanes().size(), 1);
        // Gives an attempt started late the time to show up before the list is found empty.
        spinFor(50);
        QVERIFY(t.link.attempts.isEmpty());
        QVERIFY(!c.autoConnectDone());
    }

    // The access point's address is the tablet's setting: a target on its network is dialled.
    void theAccessPointAddressIsASetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::newRow("loopback, no saved target") << "127.0.0.1" << QString() << "127.0.0.1" << 10901;
        QTest::newRow("loopback, saved target on it") << "127.0.0.1" << "127.0.0.4" << "127.0.0.4" << 10950;
        QTest::newRow("loopback, saved target elsewhere") << "127.0.0.1" << "10.109.109.4" << "127.0.0.1" << 10901;
        QTest::newRow("not an address") << "lane; rm" << "127.0.0.4" << "192.168.109.109" << 10901;
    }

    void theAccessPointAddressIsASetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, saved);
        QFETCH(QString, address);
        QFETCH(int, port);
        Tablet t;
        t.preferences.setString(QStringLiteral("display_access_point_ip"), setting);
        // An empty column stands for a tablet with no saved target at all, so none of its
        // preferences is written.
        if (!saved.isEmpty()) {
            t.storeSavedTarget(saved);
        }
        TargetConnectionController& c = t.make();
        tarvex::test::LogCapture log;
        QVERIFY(runTask(c.restoreSavedTarget()));
        QCOMPARE(t.link.attempts, (QList<QPair<QString, int>> { { address, port } }));
        // The endpoint the controller reports must be the one it dialled, also when a saved target
        // took the place of the access point.
        QCOMPARE(c.directEndpoint().address, address);
        QVERIFY(log.contains(QStringLiteral("[DisplayConnection] Direct (AP) mode — connecting to %1:%2 (no scan)")
                .arg(address)
                .arg(port)));
    }

    void theSavedTargetIsPreferredAmongSeveral()
    {
        Tablet t;
        t.storeMode(QStringLiteral("range"));
        t.storeSavedTarget(QStringLiteral("127.0.0.3"));
        TargetConnectionController& c = t.make();
        QVERIFY(runTask(c.restoreSavedTarget()));
        // Capturing starts after the empty scan, so the log holds only what the automatic choice
        // writes.
        tarvex::test::LogCapture log;

        // The saved target comes second in the list, so taking the first lane would fail the test.
        c.autoConnectToFound({ foundDevice(QStringLiteral("127.0.0.2"), QStringLiteral("Lane 2")),
            foundDevice(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 3")) });

        // autoConnectToFound is not waited on through a task here, so the end of the connecting
        // state serves as the sign that the attempt is over.
        QVERIFY(waitUntil([&] { return !c.isConnecting(); }));
        QCOMPARE(t.link.attempts.size(), 1);
        QCOMPARE(t.link.attempts.first().first, QStringLiteral("127.0.0.3"));
        QVERIFY(log.contains(
            QStringLiteral("[DisplayConnection] Auto-connecting to saved target Lane 3 at 127.0.0.3")));
    }

    void lanesFoundDuringTheScanAreListedInScanOrder()
    {
        Tablet t;
        t.storeMode(QStringLiteral("range"));
        // LANE 12 is added first and has the lower address, so only sorting by lane number puts
        // LANE 3 at the front.
        t.net.addTarget(QStringLiteral("127.0.0.2"), QStringLiteral("LANE 12"));
        t.net.addTarget(QStringLiteral("127.0.0.3"), QStringLiteral("LANE 3"));
        t.link.succeed = false;
        TargetConnectionController& c = t.make();
        QVERIFY(runTask(c.restoreSavedTarget()));
        QCOMPARE(c.lanes().size(), 2);
        QCOMPARE(c.lanes().first().displayName(), QStringLiteral("LANE 3"));
    }

    void afterAFailedAutomaticConnectionOnlyANewModeRearmsIt()
    {
        Tablet t;
        t.storeMode(QStringLiteral("range"));
        t.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        TargetConnectionController& c = t.make();
        QVERIFY(runTask(c.restoreSavedTarget()));
        QCOMPARE(t.link.attempts.size(), 1);
        // The link fails without a reason of its own, which gives the general text.
        QCOMPARE(c.errorText(), std::optional<QString>(QStringLiteral("Connection failed")));

        // The scan finds the same lane again, but the automatic attempt was used up by the
        // failure, so the count stays at 1.
        QVERIFY(runTask(c.scanForLanes()));
        QCOMPARE(t.link.attempts.size(), 1);

        // A new mode resets the link, is stored in the preferences and allows one more automatic
        // attempt, which raises the count to 2 once the lane is found again.
        QVERIFY(runTask(c.changeConnectionMode(NetworkMode::lan)));
        QCOMPARE(t.link.resets, 1);
        QCOMPARE(t.preferences.getString(QStringLiteral("connection_mode")), QStringLiteral("lan"));
        QVERIFY(waitUntil([&] { return t.link.attempts.size() == 2; }));
    }

    void choosingTheCurrentModeChangesNothing()
    {
        Tablet t;
        TargetConnectionController& c = t.make();
        // A tablet without a stored mode is already in direct mode, so this call must neither
        // reset the link nor dial.
        QVERIFY(runTask(c.changeConnectionMode(NetworkMode::direct)));
        QVERIFY(t.link.attempts.isEmpty());
        QCOMPARE(t.link.resets, 0);
    }

    void manualEntry_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("connectedPort");
        QTest::addColumn<QString>("error");
        // An address of spaces only counts as empty and is refused before the link is used, which
        // the connected port 0 marks.
        QTest::newRow("empty address") << "   "
                                       << "10950" << 0 << "Please enter an IP address";
        // The spaces around the address are dropped, and a port that is not a number, like an
        // empty one, becomes 10901.
        QTest::newRow("letters for a port") << " 127.0.0.6 "
                                            << "abc" << 10901 << "Connection failed";
        QTest::newRow("empty port") << "127.0.0.6"
                                    << "" << 10901 << "Connection failed";
        QTest::newRow("typed port") << "127.0.0.6"
                                    << "10950" << 10950 << "Connection failed";
    }

    void manualEntry()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(int, connectedPort);
        QFETCH(QString, error);
        Tablet t;
        TargetConnectionController& c = t.make();
        std::optional<QString> label;
        // The label is only of interest during the attempt, so it is caught from the change
        // signals and not read at the end.
        QObject::connect(&c, &TargetConnectionController::changed, &c, [&] {
            if (c.isConnecting()) {
                label = c.connectingLabel();
            }
        });
        QVERIFY(runTask(c.connectManual(address, port)));
        // "Connection failed" comes from the fake link's refusal, so for those rows it also shows
        // that the input was accepted and dialled.
        QCOMPARE(c.errorText(), std::optional<QString>(error));
        if (connectedPort == 0) {
            QVERIFY(t.link.attempts.isEmpty());
        } else {
            QCOMPARE(t.link.attempts.first(), qMakePair(QStringLiteral("127.0.0.6"), connectedPort));
            QCOMPARE(label, std::optional<QString>(QStringLiteral("Manual")));
        }
    }

    void anExceptionWhileConnectingIsShown()
    {
        Tablet t;
        t.link.throwOnConnect = true;
        TargetConnectionController& c = t.make();
        // The task must finish normally although the link throws: the exception ends in the error
        // text and does not reach the caller.
        QVERIFY(runTask(
            c.connectTarget(QStringLiteral("127.0.0.6"), 10901, QStringLiteral("Manual"), std::nullopt)));
        QCOMPARE(c.errorText(), std::optional<QString>(QStringLiteral("Connection error: socket gone")));
        // The failed attempt must also clear the connecting state, or the controller would seem
        // busy for good.
        QVERIFY(!c.isConnecting());
    }

    void theAdvancedCardOpensOnlyWithThePassword()
    {
        Tablet t;
        // Set through the same object the controller was given, so the password checked below is
        // this one.
        QVERIFY(*runTask(t.manualEntry.set(QStringLiteral("KT502"))));
        TargetConnectionController& c = t.make();
        // The trailing space must not be trimmed away, and a wrong entry leaves the card closed.
        QCOMPARE(runTask(c.unlockAdvanced(QStringLiteral("KT502 "))), std::optional<bool>(false));
        QVERIFY(!c.advancedUnlocked());
        QCOMPARE(runTask(c.unlockAdvanced(QStringLiteral("KT502"))), std::optional<bool>(true));
        QVERIFY(c.advancedUnlocked());
        // Closing locks the card again; the earlier correct entry is not remembered.
        c.closeAdvanced();
        QVERIFY(!c.advancedUnlocked());
    }

    void aDismissedErrorStaysHiddenUntilTheNextAttempt()
    {
        Tablet t;
        t.link.displayError = QStringLiteral("Lost the target");
        TargetConnectionController& c = t.make();
        // No attempt was made yet, so the text comes from the link's own display error.
        QCOMPARE(c.shownError(), std::optional<QString>(QStringLiteral("Lost the target")));
        c.dismissError();
        QCOMPARE(c.shownError(), std::nullopt);
        QVERIFY(runTask(c.connectTarget(QStringLiteral("127.0.0.6"), 10901, QString(), std::nullopt)));
        // The new attempt ends the effect of the dismissal, and its own failure is shown rather
        // than the link's earlier text.
        QCOMPARE(c.shownError(), std::optional<QString>(QStringLiteral("Connection failed")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetConnectionController)
#include "tst_target_connection_controller.moc"
