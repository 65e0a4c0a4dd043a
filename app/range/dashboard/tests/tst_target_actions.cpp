/*
 * Runs the dashboard's target actions against fake targets and checks both sides: the commands a
 * target received and the notices the screen was asked to show. ActionsFixture joins a controller,
 * the actions and a view whose callbacks write into plain lists and read plain fields, so a test
 * steers the screen by setting those fields. The actions are coroutines; run waits for one and
 * hands back its done flag and value, while start returns with it still under way. How a target
 * behaves is set up before the action that meets it. Sync tests replace the Black Box access with
 * prepared results, a scripted box or a live session.
 */
#include "range/controller/tests/comp_session_fixture.h"
#include "range/controller/tests/controller_fixture.h"
#include "range/dashboard/target_actions.h"
#include "range/dashboard/target_test_runner.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection/tests/loopback_scan.h"
#include "tests/support/event_loop.h"
#include "tests/support/memory_secret_store.h"

#include <QRegularExpression>
#include <QTest>

#include "tests/support/log_capture.h"
#include <QTimer>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::target::ManualEntryPassword;
using tarvex::test::FakeTarget;
using tarvex::test::MemorySecretStore;
using tarvex::test::waitUntil;

namespace
{

// One call of the view's notice callback, kept so that text, tone and duration can be checked
// after the action has ended.
struct Notice {
    QString text;
    NoticeTone tone = NoticeTone::plain;
    int durationMs = 0;
};

// Shortens just the two waits of the clear action and leaves the other timings at their defaults.
// A target that never acknowledges then costs 300 ms per unanswered wait.
TargetActionsTiming quickActions()
{
    TargetActionsTiming timing;
    timing.clearGapMs = 10;
    timing.clearAckTimeoutMs = 300;
    return timing;
}

// A controller over real fake targets and the actions over it, with the
// screen's side recorded.
struct ActionsFixture {
    ControllerFixture controller;
    MemorySecretStore secrets;
    // Built from secrets, so it must be declared after it: members are constructed in the order of
    // declaration.
    ManualEntryPassword manualEntry { secrets };
    // Declared after the controller and the password store it is given, so it is destroyed before
    // them.
    std::unique_ptr<TargetActions> actions;
    QList<Notice> notices;
    QStringList failures;
    // The answer given to the clear confirmation. This and the fields below are read when a
    // callback runs, so a test can change them after construction, even in the middle of an
    // action.
    bool confirmAnswer = true;
    bool shown = true;
    // Left empty, it does not restrict the clear: all connected targets are addressed.
    QSet<int> selectedLanes;
    QSet<QString> selectedTargetIps;

    // Without a scan the actions get a null pointer, which is enough for the tests that register
    // or connect their targets directly.
    explicit ActionsFixture(tarvex::target::NetworkScan* scan = nullptr)
        : controller(fastControllerTiming(), scan)
    {
        wire(scan);
    }

    // For tests that find targets by scanning. They call make() on the scan holder before building
    // the fixture, so the same scan serves the controller, the actions and the test.
    explicit ActionsFixture(tarvex::target::test::LoopbackScan& scanHome)
        : controller(fastControllerTiming(), scanHome)
    {
        wire(scanHome.scan.get());
    }

    // The callbacks capture this, so the fixture has to stay at one address for as long as the
    // actions may call them. The tests keep it as a local variable and never move it.
    void wire(tarvex::target::NetworkScan* scan)
    {
        actions = std::make_unique<TargetActions>(*controller.controller, scan, manualEntry, quickActions());
        TargetActionsView view;
        view.isShown = [this] { return shown; };
        view.notice = [this](const QString& text, NoticeTone tone, int ms) {
            notices.append({ text, tone, ms });
        };
        view.showConnectionFailure = [this](const QString& text) { failures.append(text); };
        // Answers at once without a dialog; it is a coroutine because the view's callback has to
        // return a task.
        view.confirmClear = [this]() -> QCoro::Task<bool> { co_return confirmAnswer; };
        view.selectedLanes = [this] { return selectedLanes; };
        view.selectedTargetIps = [this] { return selectedTargetIps; };
        view.clearSelectedTargetIps = [this] { selectedTargetIps.clear(); };
        actions->setView(std::move(view));
    }

    // Targets on lanes 1.. on 127.0.0.2.., registered; those in `silent` never acknowledge.
    void connectLanes(int count, const QSet<int>& silent = {})
    {
        for (int lane = 1; lane <= count; ++lane) {
            FakeTarget& target = controller.addTarget(lane, lane + 1);
            // A silent target is still registered and connected like the others. It merely lacks
            // the two scripted answers, so the clear runs into its timeout there.
            if (!silent.contains(lane)) {
                target.setReply(QStringLiteral("COMP_END"), Json { { "ACK", "COMP_END" }, { "OK", true } });
                target.setReply(
                    QStringLiteral("COMP_CLEAR"), Json { { "ACK", "COMP_CLEAR" }, { "OK", true } });
            }
            // By default a failed QVERIFY leaves only the function it stands in. Here that ends
            // the helper and marks the test as failed, but the calling test carries on.
            QVERIFY(controller.registerTarget(target, QStringLiteral("Lane %1").arg(lane)));
        }
    }
};

} // namespace

using LaneCounts = QMap<int, int>;

class tst_TargetActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearSavedShotsCountsEveryTargetAnswer_data()
    {
        QTest::addColumn<int>("targets");
        QTest::addColumn<QList<int>>("silent");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("tone");
        // Lane 2 stays silent, so two of three targets are cleared. The word "target" follows the
        // failed count: 1 target here, 2 targets in the next row.
        QTest::newRow("one of three fails")
            << 3 << QList<int> { 2 } << QStringLiteral("Cleared 2, failed 1 target")
            << int(NoticeTone::partial);
        QTest::newRow("two of four fail")
            << 4 << QList<int> { 1, 4 } << QStringLiteral("Cleared 2, failed 2 targets")
            << int(NoticeTone::partial);
        // With no failure the text changes to the "all shot data wiped" form, and the tone from
        // partial to success.
        QTest::newRow("one clean") << 1 << QList<int> {}
                                   << QStringLiteral("Cleared 1 target — all shot data wiped")
                                   << int(NoticeTone::success);
    }
    void clearSavedShotsCountsEveryTargetAnswer()
    {
        QFETCH(int, targets);
        QFETCH(QList<int>, silent);
        QFETCH(QString, notice);
        QFETCH(int, tone);
        ActionsFixture f;
        f.connectLanes(targets, QSet<int>(silent.begin(), silent.end()));
        const auto done = run(f.actions->clearSavedShots(), 10000);
        QVERIFY(done->done);
        // However many targets take part, a single notice sums up the whole action.
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.notices[0].text, notice);
        // Tones are compared as int because the table stores them that way, which spares the enum
        // a metatype declaration.
        QCOMPARE(int(f.notices[0].tone), tone);
        QCOMPARE(f.notices[0].durationMs, 3000);
        // Each target is sent COMP_END exactly once, and COMP_CLEAR follows only where that was
        // acknowledged. With lanes 1 and 4 silent, lanes 2 and 3 get both commands and the silent
        // ones just the first.
        for (int lane = 1; lane <= targets; ++lane) {
            // Targets are stored in the order they were added, so lane 1 is at index 0.
            const FakeTarget& target = *f.controller.targets[static_cast<std::size_t>(lane - 1)];
            QCOMPARE(target.countReceived(QStringLiteral("{\"COMP_END\":1}")), 1);
            // A target that never closed is not wiped.
            QCOMPARE(target.countReceived(QStringLiteral("{\"COMP_CLEAR\":1,\"CLEAR_ALL\":1}")),
                silent.contains(lane) ? 0 : 1);
        }
    }

    // A declined confirmation still lets the action finish, but it must not say anything or send
    // even the first command.
    void clearSavedShotsNeedsAnExplicitYes()
    {
        ActionsFixture f;
        f.connectLanes(1);
        f.confirmAnswer = false;
        QVERIFY(run(f.actions->clearSavedShots())->done);
        QVERIFY(f.notices.isEmpty());
        QCOMPARE(f.controller.targets[0]->countReceived(QStringLiteral("{\"COMP_END\":1}")), 0);
    }

    // With nothing connected the user gets a reason instead of an action that seems to do nothing.
    void clearSavedShotsWithoutTargetsSaysSo()
    {
        ActionsFixture f;
        QVERIFY(run(f.actions->clearSavedShots())->done);
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.notices[0].text, QStringLiteral("No connected targets"));
    }

    // Three lanes are connected and lane 3 is selected, so one target is counted. The target at
    // index 2 receives COMP_END and the one at index 0 receives nothing.
    void clearSavedShotsKeepsToTheSelectedLanes()
    {
        ActionsFixture f;
        f.connectLanes(3);
        f.selectedLanes = { 3 };
        QVERIFY(run(f.actions->clearSavedShots())->done);
        // QList::value gives a default Notice when the list is empty, so a missing notice shows up
        // as a failed comparison and not as an access out of range.
        QCOMPARE(f.notices.value(0).text, QStringLiteral("Cleared 1 target — all shot data wiped"));
        QCOMPARE(f.controller.targets[0]->countReceived(QStringLiteral("{\"COMP_END\":1}")), 0);
        QCOMPARE(f.controller.targets[2]->countReceived(QStringLiteral("{\"COMP_END\":1}")), 1);
    }

    // A refused lock is reported through the connection failure callback, and there must be no
    // notice as well, or the user would be told twice. The in-progress flag has to drop on this
    // path too.
    void refusedLockShowsTheRefusalInsteadOfANotice()
    {
        ActionsFixture f;
        FakeTarget& target = f.controller.addTarget(4, 5);
        target.setLockMode(FakeTarget::LockMode::refuse);
        QVERIFY(run(f.actions->connectTarget(ControllerFixture::deviceOf(target)))->done);
        QCOMPARE(f.failures.size(), 1);
        // Just the opening sentence is fixed here, so the advice after it can be reworded without
        // touching the test.
        QVERIFY(f.failures[0].startsWith(QStringLiteral("Target still locked by the previous session.")));
        QVERIFY(f.notices.isEmpty());
        QVERIFY(!f.actions->connectInProgress());
    }

    void connectTargetNamesTheLane_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("notice");
        QTest::newRow("connected") << true << QStringLiteral("Connected Lane 6");
        QTest::newRow("no echo") << false << QStringLiteral("Failed to connect to 127.0.0.7");
    }
    void connectTargetNamesTheLane()
    {
        QFETCH(bool, answers);
        QFETCH(QString, notice);
        ActionsFixture f;
        FakeTarget& target = f.controller.addTarget(6, 7);
        if (!answers) {
            // The target can be reached but no longer answers ECHO, so the connection attempt
            // fails at the first question.
            target.setEchoReply(std::nullopt);
        }
        // The device announces itself with a padded number, "Lane 06", while the notice says "Lane
        // 6".
        QVERIFY(run(f.actions->connectTarget(ControllerFixture::deviceOf(target, QStringLiteral("Lane 06"))))
                    ->done);
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.notices[0].text, notice);
        QCOMPARE(f.notices[0].tone, answers ? NoticeTone::success : NoticeTone::failure);
        // After a failed attempt the lane may not exist at all, so has_value is tested before
        // connected is read.
        QCOMPARE(
            f.controller.lanes.getLane(6).has_value() && f.controller.lanes.getLane(6)->connected, answers);
    }

    void connectSelectedConnectsOnlyThoseAndEmptiesTheSelection()
    {
        ActionsFixture f;
        QList<tarvex::target::DiscoveredDevice> devices;
        for (int lane = 1; lane <= 3; ++lane) {
            devices.append(ControllerFixture::deviceOf(
                f.controller.addTarget(lane, lane + 1), QStringLiteral("Lane %1").arg(lane)));
        }
        // The selection goes by address, not by lane number. Devices 0 and 2 are chosen, which are
        // lanes 1 and 3.
        f.selectedTargetIps = { devices[0].ip, devices[2].ip };
        QVERIFY(run(f.actions->connectTargets(devices))->done);
        QCOMPARE(f.controller.lanes.getConnectedLanes().size(), 2);
        // A target that was not selected does not even get a lane entry.
        QVERIFY(!f.controller.lanes.hasLane(2));
        // The actions empty the selection through the view's callback, so a second press does not
        // start from targets already handled.
        QVERIFY(f.selectedTargetIps.isEmpty());
        QCOMPARE(f.notices.value(0).text, QStringLiteral("Connected to 2 targets"));
        QCOMPARE(f.notices.value(0).durationMs, 2000);
    }

    void nothingIsShownOnceTheScreenIsGone()
    {
        ActionsFixture f;
        FakeTarget& target = f.controller.addTarget(2, 3);
        // Uses start, not run, so that the screen can be taken away while the connect is still
        // under way. The flag is switched off before the wait loop lets the action go on to its
        // end.
        auto done = start(f.actions->connectTarget(ControllerFixture::deviceOf(target)));
        f.shown = false;
        QVERIFY(waitUntil([&] { return done->done; }));
        QVERIFY(f.notices.isEmpty());
    }

    void reconnectLaneLocksAndSyncsANewLink()
    {
        ActionsFixture f;
        f.connectLanes(1);
        FakeTarget& target = *f.controller.targets[0];
        const QString key = ControllerFixture::keyOf(target);
        // Releasing the link leaves lane 1 in the manager but marks it as disconnected, which is
        // the state a reconnect starts from.
        run(f.controller.controller->links().releaseTarget(key));
        QVERIFY(!f.controller.lanes.getLane(1)->connected);
        // The old connection must be gone before the received lines are cleared. Otherwise ECHO
        // and lock lines of the first connection could pass for those of the reconnect.
        QVERIFY(waitUntil([&] { return !target.hasClient(); }));
        target.clearReceived();
        const auto done = run(f.actions->reconnectLane(1));
        // An action that ended without a value counts as failed, hence value_or(false).
        QVERIFY(done->done && done->value.value_or(false));
        const QRegularExpression syncTime(QStringLiteral("^\\{\"SYNC_TIME\":\\d+\\}$"));
        // The time message may reach the target after the action has already ended, so it is
        // waited for. Its number changes from run to run and is matched by a pattern.
        QVERIFY(waitUntil([&] { return target.receivedLines().indexOf(syncTime) >= 0; }));
        const QStringList lines = target.receivedLines();
        const qsizetype echo = lines.indexOf(QStringLiteral("{\"ECHO\":1}"));
        const qsizetype lock = lines.indexOf(QStringLiteral("{\"CTRL_LOCK\":1}"));
        const qsizetype sync = lines.indexOf(syncTime);
        // indexOf gives -1 for a missing line. The chain from echo >= 0 through two strict
        // comparisons therefore proves that all three lines are present, as well as their order.
        QVERIFY2(echo >= 0 && echo < lock && lock < sync, qPrintable(lines.join(QLatin1Char(' '))));
        QVERIFY(target.isLocked());
        QVERIFY(f.controller.lanes.getLane(1)->connected);
        QCOMPARE(f.notices.value(0).text, QStringLiteral("Reconnected to Lane 1"));
    }

    // The target falls silent only after it was registered and released, so the lane is known and
    // the failure belongs to the reconnect alone.
    void reconnectLaneRefusesAPeerThatAnswersNothing()
    {
        ActionsFixture f;
        f.connectLanes(1);
        FakeTarget& target = *f.controller.targets[0];
        run(f.controller.controller->links().releaseTarget(ControllerFixture::keyOf(target)));
        target.goSilent();
        const auto done = run(f.actions->reconnectLane(1));
        QVERIFY(done->done);
        // The default is turned round here: with value_or(true) an action that ended without any
        // value fails the check as well.
        QVERIFY(!done->value.value_or(true));
        QVERIFY(!f.controller.lanes.getLane(1)->connected);
        QCOMPARE(f.notices.value(0).text, QStringLiteral("Failed to reconnect Lane 1"));
        QCOMPARE(f.notices.value(0).tone, NoticeTone::failure);
        QVERIFY(!f.actions->connectInProgress());
    }

    // The target hangs up while the reconnect waits for its ECHO answer: the stream's error is logged.
    void reconnectLaneLogsAnErrorOfTheReplyStream()
    {
        ActionsFixture f;
        f.connectLanes(1);
        FakeTarget& target = *f.controller.targets[0];
        run(f.controller.controller->links().releaseTarget(ControllerFixture::keyOf(target)));
        // Waits for the released connection to go first, so that the hang-up set next meets the
        // reconnect and not the old link.
        QVERIFY(waitUntil([&] { return !target.hasClient(); }));
        target.closeEachConnection();
        // Created just before the reconnect, so the captured lines come from that step and not
        // from the setup.
        tarvex::test::LogCapture log;
        const auto done = run(f.actions->reconnectLane(1));
        QVERIFY(done->done);
        QVERIFY(!done->value.value_or(true));
        QVERIFY2(log.contains(QStringLiteral("[Dashboard] Reconnect error: ")),
            qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(f.notices.value(0).text, QStringLiteral("Failed to reconnect Lane 1"));
    }

    // Tools' "Sync Shots": each connected lane against its target's own record, failures counted.
    void syncShotsWithFirmwareSaysWhatCameBack_data()
    {
        QTest::addColumn<LaneCounts>("recovered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        // In these maps a positive number is the shots recovered on that lane, 0 means in sync and
        // -1 means the lane failed. Lane 5 adds to the failed count and is kept out of the sum,
        // which stays at 3 instead of dropping to 2.
        QTest::newRow("recovered and failed")
            << LaneCounts { { 2, 3 }, { 5, -1 } } << "Recovered 3 shots: 3 on Lane 2, 1 lane(s) failed"
            << int(NoticeTone::partial);
        // Recovered shots make the tone partial even when no lane failed; success is kept for a
        // sync that had nothing to do.
        QTest::newRow("two lanes recovered")
            << LaneCounts { { 1, 2 }, { 4, 1 } } << "Recovered 3 shots: 2 on Lane 1, 1 on Lane 4"
            << int(NoticeTone::partial);
        QTest::newRow("only a failure")
            << LaneCounts { { 3, -1 } } << "Recovered 0 shots: 1 lane(s) failed" << int(NoticeTone::partial);
        QTest::newRow("in sync") << LaneCounts { { 1, 0 } } << "All lanes synced — no missing shots"
                                 << int(NoticeTone::success);
    }

    void syncShotsWithFirmwareSaysWhatCameBack()
    {
        QFETCH(LaneCounts, recovered);
        QFETCH(QString, text);
        QFETCH(int, tone);
        ActionsFixture f;
        BlackBoxAccess access;
        // Captures of a coroutine lambda live in the lambda object, not in the coroutine. The
        // function is therefore handed over to the actions before it is called, so that it
        // outlives the task it returns.
        access.manualSyncLanes = [recovered]() -> QCoro::Task<QMap<int, int>> { co_return recovered; };
        f.actions->setBlackBoxAccess(std::move(access));
        QVERIFY(run(f.actions->syncShotsWithFirmware())->done);
        // This action speaks twice: a short progress notice of 1000 ms before the sync, then the
        // result for 4000 ms.
        QCOMPARE(f.notices.size(), 2);
        QCOMPARE(f.notices[0].text, QStringLiteral("Syncing shots with firmware..."));
        QCOMPARE(f.notices[0].durationMs, 1000);
        QCOMPARE(f.notices[1].text, text);
        QCOMPARE(int(f.notices[1].tone), tone);
        QCOMPARE(f.notices[1].durationMs, 4000);
    }

    // The relay bar's "Sync shots with targets": a lane whose target gave no answer is named and
    // never reported in sync.
    void syncAllLanesNamesTheLanesThatFailed_data()
    {
        QTest::addColumn<LaneCounts>("recovered");
        QTest::addColumn<QList<int>>("answered");
        QTest::addColumn<QList<int>>("failed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::newRow("all in sync") << LaneCounts() << QList<int> { 1, 2, 3 } << QList<int>()
                                     << "All lanes in sync" << int(NoticeTone::success);
        // Here the shots are just added up, 3 + 1 = 4, without the list of lanes that the Tools
        // sync gives.
        QTest::newRow("some recovered") << LaneCounts { { 2, 3 }, { 3, 1 } } << QList<int> { 1, 2, 3 }
                                        << QList<int>() << "Recovered 4 shots" << int(NoticeTone::partial);
        // A failed lane is named even though nothing was recovered, and "All lanes in sync" must
        // not appear beside it.
        QTest::newRow("one lane failing") << LaneCounts() << QList<int> { 1, 2 } << QList<int> { 3 }
                                          << "Lane 3: sync failed" << int(NoticeTone::partial);
        QTest::newRow("recovered and one failing")
            << LaneCounts { { 1, 2 } } << QList<int> { 1, 2 } << QList<int> { 3 }
            << "Recovered 2 shots — Lane 3: sync failed" << int(NoticeTone::partial);
        // The failure tone needs every lane to have failed. As soon as one lane answers, as in the
        // two rows above, the tone is partial.
        QTest::newRow("all failing") << LaneCounts() << QList<int>() << QList<int> { 1, 2, 3 }
                                     << "Lanes 1, 2, 3: sync failed" << int(NoticeTone::failure);
    }

    void syncAllLanesNamesTheLanesThatFailed()
    {
        QFETCH(LaneCounts, recovered);
        QFETCH(QList<int>, answered);
        QFETCH(QList<int>, failed);
        QFETCH(QString, text);
        QFETCH(int, tone);
        ActionsFixture f;
        BlackBoxAccess access;
        LaneSyncResult result;
        result.recovered = recovered;
        result.answeredLanes = answered;
        result.failedLanes = failed;
        access.manualSyncAllLanes = [result]() -> QCoro::Task<LaneSyncResult> { co_return result; };
        f.actions->setBlackBoxAccess(std::move(access));
        QVERIFY(run(f.actions->syncAllLanes())->done);
        // Unlike the Tools sync there is no progress notice, so the result is the first and only
        // one.
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.notices[0].text, text);
        QCOMPARE(int(f.notices[0].tone), tone);
        QCOMPARE(f.notices[0].durationMs, 2000);
    }

    // The same sync over a live relay of two lanes on Black Box targets, the silent ones never
    // answering the count check.
    void syncAllLanesOverALiveRelay_data()
    {
        // Maps a lane to the number of shots its target has recorded but the app has not received.
        QTest::addColumn<LaneCounts>("missed");
        QTest::addColumn<QList<int>>("silent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::newRow("all in sync") << LaneCounts() << QList<int>() << "All lanes in sync"
                                     << int(NoticeTone::success);
        QTest::newRow("some recovered")
            << LaneCounts { { 2, 2 } } << QList<int>() << "Recovered 2 shots" << int(NoticeTone::partial);
        QTest::newRow("one lane failing")
            << LaneCounts() << QList<int> { 2 } << "Lane 2: sync failed" << int(NoticeTone::partial);
        QTest::newRow("all failing") << LaneCounts() << QList<int> { 1, 2 } << "Lanes 1, 2: sync failed"
                                     << int(NoticeTone::failure);
    }

    void syncAllLanesOverALiveRelay()
    {
        QFETCH(LaneCounts, missed);
        QFETCH(QList<int>, silent);
        QFETCH(QString, text);
        QFETCH(int, tone);
        // A real session stands behind the sync here, so lane results come from an exchange with
        // the fake targets and not from a prepared LaneSyncResult.
        CompSessionFixture f;
        FakeTarget& one = f.blackBoxTarget(1, 2);
        FakeTarget& two = f.blackBoxTarget(2, 3);
        QCOMPARE(f.load({ f.entrant(1), f.entrant(2) }).liveLanes.size(), 2);
        QVERIFY(f.shootLive(one, 1, 2, 4));
        QVERIFY(f.shootLive(two, 2, 2, 4));
        // These shots go just into the target's own record. The lanes hold 4 match shots each, and
        // the app can learn of the extra ones only by syncing.
        for (auto it = missed.cbegin(); it != missed.cend(); ++it) {
            for (int i = 0; i < it.value(); ++i) {
                (it.key() == 1 ? one : two).recordBlackBoxShot(1.0 + i, 2.0);
            }
        }
        // Silence starts after the relay is loaded and the live shots have arrived, since both
        // need targets that answer.
        for (int lane : silent) {
            (lane == 1 ? one : two).goSilent();
        }
        MemorySecretStore secrets;
        ManualEntryPassword manualEntry { secrets };
        TargetActions actions(f.controller(), nullptr, manualEntry, quickActions());
        QList<Notice> notices;
        TargetActionsView view;
        view.isShown = [] { return true; };
        view.notice = [&notices](const QString& said, NoticeTone how, int ms) {
            notices.append({ said, how, ms });
        };
        actions.setView(std::move(view));
        BlackBoxAccess access;
        // The pointer does not own the session. The fixture is declared before the actions and so
        // outlives them, which keeps the pointer valid for each sync.
        CompSession* session = f.session.get();
        access.manualSyncAllLanes = [session] { return session->manualSyncAllLanes(); };
        actions.setBlackBoxAccess(std::move(access));

        QVERIFY(run(actions.syncAllLanes(), 10000)->done);

        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].text, text);
        QCOMPARE(int(notices[0].tone), tone);
        // Two lanes with 4 live shots make 8. In the row with two missed shots on lane 2 the total
        // must reach 10, which shows that the shots were really stored and not just announced.
        QCOMPARE(f.lanes().getLane(1)->matchShots.size() + f.lanes().getLane(2)->matchShots.size(),
            std::size_t(8 + (missed.isEmpty() ? 0 : 2)));
    }

    // A false result means there is nothing left to bring back; with no lanes at all that is so
    // from the first step.
    void autoConnectStopsWhenNoLaneIsMissing()
    {
        ActionsFixture f;
        QVERIFY(!f.actions->autoConnectStep());
    }

    void autoConnectBringsBackAConfiguredLane()
    {
        tarvex::target::test::LoopbackScan scanHome;
        FakeTarget& target = scanHome.addTarget(QStringLiteral("127.0.0.4"), QStringLiteral("Lane 03"));
        target.setLockMode(FakeTarget::LockMode::grant);
        tarvex::target::NetworkScan& scan = scanHome.make();
        ActionsFixture f(scanHome);
        run(scan.startScan());
        // The step can only match targets that the scan has already found, so the device has to be
        // listed first.
        QVERIFY(waitUntil([&] { return scan.devices().size() == 1; }));
        // The lane is added without an address. What ties it to the target is the lane number in
        // the device's name, "Lane 03".
        f.controller.lanes.addOrUpdateLane(3);
        tarvex::players::Player shooter;
        shooter.name = QStringLiteral("Shooter Three");
        f.controller.lanes.configureLane(
            3, shooter, tarvex::training::EventType::airRifle10m, SessionType::match60, RuleSet::issf, false);
        // True says that a lane was missing and the step took it up. The connection itself
        // completes later, so it is waited for below.
        QVERIFY(f.actions->autoConnectStep());
        QVERIFY(waitUntil([&] { return f.controller.lanes.getLane(3)->connected; }));
        // The closing step is asked only after the lane is back and no scan is running, so its
        // false answer describes a settled state.
        QVERIFY(waitUntil([&] { return !scan.isScanning(); }));
        QVERIFY(!f.actions->autoConnectStep());
    }

    void availableTargetsLeaveOutTheLanesTargets()
    {
        tarvex::target::test::LoopbackScan scanHome;
        FakeTarget& first = scanHome.addTarget(QStringLiteral("127.0.0.2"), QStringLiteral("Lane 01"));
        first.setLockMode(FakeTarget::LockMode::grant);
        scanHome.addTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 02"));
        tarvex::target::NetworkScan& scan = scanHome.make();
        ActionsFixture f(scanHome);
        run(scan.startScan());
        QVERIFY(waitUntil([&] { return scan.devices().size() == 2; }));
        QCOMPARE(f.actions->availableTargets().size(), 2);
        // Connects the first device in the list. The checks below expect this to be lane 1's
        // target, so that lane 2's is the one left over.
        QVERIFY(run(f.actions->connectTarget(scan.devices().value(0)))->done);
        const QList<tarvex::target::DiscoveredDevice> left = f.actions->availableTargets();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].ip, QStringLiteral("127.0.0.3"));
        // Adding an address by hand that the scan has already found must not list the target
        // twice, whatever name is given.
        f.actions->addManualTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Again"));
        QCOMPARE(f.actions->availableTargets().size(), 1);
    }

    void liveSessionPromptNamesTheLiveLanes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<int>>("lanes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        // One lane takes "is" and several take "are". The action's text is used as given in the
        // title and the question, and in capitals on the button.
        QTest::newRow("one") << "LED test" << QList<int> { 3 } << "LED test during a live session?"
                             << "L3 is mid-string. Run LED test anyway?"
                             << "RUN LED TEST";
        QTest::newRow("two") << "paper test" << QList<int> { 3, 5 } << "paper test during a live session?"
                             << "L3, L5 are mid-string. Run paper test anyway?"
                             << "RUN PAPER TEST";
    }
    void liveSessionPromptNamesTheLiveLanes()
    {
        QFETCH(QString, action);
        QFETCH(QList<int>, lanes);
        const LiveSessionPrompt prompt = liveSessionPrompt(action, lanes);
        // QTEST fetches the named column and compares in one go, which is why the expected texts
        // have no QFETCH.
        QTEST(prompt.title, "title");
        QTEST(prompt.text, "text");
        QTEST(prompt.runLabel, "button");
    }

    void blackBoxNoticeTakesTheFirstRuleThatApplies_data()
    {
        QTest::addColumn<int>("targetMatch");
        QTest::addColumn<int>("recovered");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<QString>("text");
        // The rows are in order of precedence. A match count of -1 means no answer, and it wins
        // although this row also claims 2 recovered shots and a synced state.
        QTest::newRow("no answer") << -1 << 2 << true << "Black Box: target not responding";
        // Recovered shots come before the synced flag, which is false here.
        QTest::newRow("recovered") << 10 << 2 << false << "Black Box: 2 shots recovered";
        QTest::newRow("in sync") << 10 << 0 << true << "Black Box: lane 4 in sync";
        // Each pair is match shots and then sighters: 10/2 from the result, and 8/2 from the
        // counts passed in for the app.
        QTest::newRow("differ") << 10 << 0 << false
                                << "Black Box: counts differ — target has 10/2, app has 8/2";
    }
    void blackBoxNoticeTakesTheFirstRuleThatApplies()
    {
        QFETCH(int, targetMatch);
        QFETCH(int, recovered);
        QFETCH(bool, synced);
        tarvex::target::ReconcileResult result;
        result.espMatch = targetMatch;
        result.espSight = 2;
        result.sent = recovered;
        result.synced = synced;
        QTEST(blackBoxNotice(4, result, 8, 2), "text");
    }

    void blackBoxSyncAsksTheLanesOwnTarget_data()
    {
        QTest::addColumn<Json>("checkReply");
        QTest::addColumn<QString>("notice");
        QTest::newRow("in sync") << Json { { "ACK", "COMP_CHECK" }, { "SYNCED", true } }
                                 << QStringLiteral("Black Box: lane 1 in sync");
        // The check reports shots 2 and 3 as missing, since the target has three and the lane one.
        // The box then asks for them, and the scripted answer that 2 were sent gives the number in
        // the notice.
        QTest::newRow("shots recovered") << Json { { "ACK", "COMP_CHECK" }, { "SYNCED", false },
            { "ESP_MATCH", 3 }, { "ESP_SIGHT", 0 }, { "MISSING", Json::array({ 2, 3 }) } }
                                         << QStringLiteral("Black Box: 2 shots recovered");
        // A null Json stands for no answer at all.
        QTest::newRow("silent target") << Json() << QStringLiteral("Black Box: target not responding");
    }
    void blackBoxSyncAsksTheLanesOwnTarget()
    {
        QFETCH(Json, checkReply);
        QFETCH(QString, notice);
        ActionsFixture f;
        f.connectLanes(2);
        // Gives lane 1 one match shot, the count that the check command must carry at the end.
        f.controller.lanes.addShot(1, tarvex::training::Shot {});
        // The lane's target, scripted: it accepts the match and answers the count check as the row says.
        QList<Json> commands;
        tarvex::target::BlackBoxTiming timing;
        // Short reply limits keep the silent row quick, as it has to wait until no answer has
        // come.
        timing.replyMs = 100;
        timing.shotsReplyMs = 100;
        // The send function needs the box, yet it is passed to the box's own constructor. It
        // therefore captures this pointer by reference, and the pointer is set right after
        // construction, before the first command goes out.
        tarvex::target::TargetBlackBox* box = nullptr;
        tarvex::target::TargetBlackBox blackBox(
            [&](const Json& command) {
                commands.append(command);
                Json reply;
                if (command.contains("SET_COMP")) {
                    reply = Json { { "ACK", "SET_COMP" }, { "OK", true } };
                } else if (command.contains("COMP_CHECK")) {
                    reply = checkReply;
                } else if (command.contains("COMP_SHOTS")) {
                    reply = Json { { "ACK", "COMP_SHOTS" }, { "SENT", 2 } };
                }
                if (!reply.is_null()) {
                    // The answer is posted to the event loop, so it arrives after the send has
                    // returned, as it would from a network. Calling handleReply directly would
                    // deliver it while the box is still sending. With the box as context, a
                    // pending answer is dropped once the box is destroyed.
                    QTimer::singleShot(0, box, [box, reply] { box->handleReply(reply); });
                }
                return true;
            },
            QStringLiteral("BlackBox"), timing);
        box = &blackBox;
        // The box has to be in a competition before it can be checked. Its SET_COMP gets a
        // positive answer in each row, so even the silent row fails no earlier than the count
        // check.
        QVERIFY(run(blackBox.startTargetCompetition(tarvex::training::EventType::airRifle10m,
                        QStringLiteral("PRACTICE"), tarvex::training::MatchMode::match60, QString(),
                        QString(), QStringLiteral("Anna")))
                    ->done);
        BlackBoxAccess access;
        // Lane 2 is connected but has no box, so it is not armed.
        access.blackBoxForLane = [box](int lane) { return lane == 1 ? box : nullptr; };
        f.actions->setBlackBoxAccess(std::move(access));
        QVERIFY(f.actions->isBlackBoxArmed(1));
        QVERIFY(!f.actions->isBlackBoxArmed(2));

        // Syncing a lane without a box ends quietly; the notice counted further down is therefore
        // lane 1's.
        QVERIFY(run(f.actions->blackBoxSyncLane(2))->done);
        QVERIFY(f.notices.isEmpty());
        QVERIFY(run(f.actions->blackBoxSyncLane(1), 5000)->done);
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.notices[0].text, notice);
        QCOMPARE(f.notices[0].durationMs, 3000);
        // The check carries the lane's own counts: one match shot, no sighters.
        const auto check = std::find_if(
            commands.cbegin(), commands.cend(), [](const Json& c) { return c.contains("COMP_CHECK"); });
        // Also covers the silent row: the question must have been sent even though no answer came.
        QVERIFY(check != commands.cend());
        QCOMPARE((*check)["MATCH"].get<int>(), 1);
        QCOMPARE((*check)["SIGHT"].get<int>(), 0);
    }

    // The attempt limit is process-wide: the right password goes first, the lock-out last.
    void rightManualPasswordIsAccepted()
    {
        ActionsFixture f;
        QVERIFY(run(f.manualEntry.set(QStringLiteral("AB123")))->value.value_or(false));
        // An empty entry is a wrong password like any other and gets no outcome of its own.
        const auto empty = run(f.actions->checkManualEntryPassword(QString()));
        QCOMPARE(empty->value->outcome, TargetActions::ManualEntryOutcome::incorrect);
        // The wrong entry just before does not stand in the way of the right one.
        const auto right = run(f.actions->checkManualEntryPassword(QStringLiteral("AB123")));
        QCOMPARE(right->value->outcome, TargetActions::ManualEntryOutcome::accepted);
    }

    void sixthWrongManualPasswordInARowIsRefused()
    {
        ActionsFixture f;
        QVERIFY(run(f.manualEntry.set(QStringLiteral("AB123")))->value.value_or(false));
        // Five wrong tries are still answered as merely incorrect. The entry differs from the
        // stored password in letter case alone, so this also shows that case counts.
        for (int i = 0; i < 5; ++i) {
            const auto wrong = run(f.actions->checkManualEntryPassword(QStringLiteral("ab123")));
            QCOMPARE(wrong->value->outcome, TargetActions::ManualEntryOutcome::incorrect);
        }
        // Even the right one waits out the refusal.
        const auto refused = run(f.actions->checkManualEntryPassword(QStringLiteral("AB123")));
        // The refusal is decided before the password matters: the correct one is turned away as
        // well, with a text that says how long to wait.
        QCOMPARE(refused->value->outcome, TargetActions::ManualEntryOutcome::refused);
        // The seconds left depend on timing, so just the text on either side of the number is
        // checked.
        QVERIFY(refused->value->refusal.startsWith(QStringLiteral("Too many attempts — try again in ")));
        QVERIFY(refused->value->refusal.endsWith(QStringLiteral(" s")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetActions)

#include "tst_target_actions.moc"
