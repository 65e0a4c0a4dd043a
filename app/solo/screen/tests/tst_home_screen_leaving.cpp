/*
 * Drives a home screen through mode changes, the way home, a match reset and disposal, and checks
 * the signals, stored sessions and log lines that result. Each test builds a screen from the
 * fixture and attaches its signal spies just before the action, so they count only what the action
 * causes. A fake store can hold its writes behind a gate, which lets a test dispose of the screen
 * while a save is still pending. Tests that need no link switch autoConnect off before
 * initHomeScreen; those about disconnecting wait for the connection first.
 */
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/tests/solo_test_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::MatchMode;
using training::MatchPhase;
using Outcome = FakeSoloStore::Outcome;

class tst_HomeScreenLeaving : public QObject
{
    Q_OBJECT

    static bool hasErrorLine(const tarvex::test::LogCapture& log)
    {
        // Only lines carrying both tags side by side count, so an error logged under another tag
        // does not fail these tests.
        return log.contains(QStringLiteral("[HomeScreen] [ERROR]"));
    }

private Q_SLOTS:
    void changeOfModeDoesNotWaitForAHangingDatabase()
    {
        SoloFixture f;
        // Shared ownership keeps the store alive after the screen is destroyed, so the test can
        // still open its gate and read its records.
        auto store = std::make_shared<FakeSoloStore>();
        // A hanging outcome keeps the write waiting until the gate is opened. Neither write can
        // finish by itself while the mode change runs.
        store->session = Outcome::hang;
        store->metadata = Outcome::hang;
        HomeScreenServices services = f.services(store);
        // Longer than the change of mode may wait for its save.
        services.timings.sessionWriteLimit = std::chrono::minutes(5);
        auto screen = std::make_unique<HomeScreenController>(
            SoloFixture::preset(MatchMode::match60), std::nullopt, services);
        screen->state.autoConnect = false;
        screen->initHomeScreen();

        QSignalSpy shown(screen.get(), &HomeScreenController::savingDialogRequested);
        QSignalSpy dismissed(screen.get(), &HomeScreenController::savingDialogDismissed);
        QSignalSpy matchSelection(screen.get(), &HomeScreenController::navigateToMatchSelection);
        // The spies give counts but no order between two signals. The lambda reads the dismissal
        // count at the moment of navigation, so the flag is true only if the dialog was closed
        // first.
        bool dismissedBeforeNavigation = false;
        QObject::connect(screen.get(), &HomeScreenController::navigateToMatchSelection, screen.get(),
            [&] { dismissedBeforeNavigation = dismissed.size() == 1; });

        // This call is not driven to its end with run(), so the test waits for the navigation
        // signal instead. The first argument false leads to match selection, true leads home.
        screen->chooseModeChange(false, MatchMode::match40);
        QVERIFY(tarvex::test::waitForSignals(matchSelection));
        QCOMPARE(shown.size(), 1);
        QVERIFY(dismissedBeforeNavigation);
        QVERIFY(!screen->savingDialogShown());
        QCOMPARE(matchSelection.first().at(0).value<std::optional<MatchMode>>(),
            std::optional(MatchMode::match40));
        // The save is still waiting on the database.
        QVERIFY(!store->sessions.isEmpty());
        // The session has reached the store although its write hangs, while the metadata record
        // appears only after the gate opens further down.
        QVERIFY(store->metadataRecords.isEmpty());
        QVERIFY(!screen->phaseTimer().clockRunning());

        // Capturing starts here, so the checks see only lines logged from disposal onwards.
        tarvex::test::LogCapture log;
        screen->disposeHomeScreen();
        screen.reset();
        QVERIFY(log.contains(QStringLiteral("Disposal complete")));
        QVERIFY(!hasErrorLine(log));

        // The writes finish after the screen is gone.
        store->gate->open();
        // The metadata record shows that the pending save ran on to its end without the screen.
        // The extra 50 ms give anything that follows it a chance to log an error.
        QVERIFY(tarvex::test::waitUntil([&] { return store->metadataRecords.size() >= 1; }));
        tarvex::test::spinFor(50);
        QVERIFY(!hasErrorLine(log));
    }

    void changeOfModeSavesAndDisconnects()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice), std::nullopt, store);
        screen->initHomeScreen();
        // Without a live link the disconnect checks at the end would pass without testing
        // anything.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.isConnected; }));

        QSignalSpy matchSelection(screen.get(), &HomeScreenController::navigateToMatchSelection);
        // run() returns when the change is complete, so the signal count can be read at once.
        run(screen->changeMode(false, std::nullopt));
        QCOMPARE(matchSelection.size(), 1);
        QCOMPARE(matchSelection.first().at(0).value<std::optional<MatchMode>>(), std::optional<MatchMode>());
        // The change saves the session, and the link's end while its clock ran saves the same session
        // again, paused: one session, never a second.
        QVERIFY(!store->sessions.isEmpty());
        // Comparing ids instead of the number of writes allows the same session to be saved more
        // than once.
        for (const tarvex::training::Session& saved : store->sessions) {
            QCOMPARE(saved.id, store->sessions.first().id);
        }
        // The target notices the closed link through the event loop, so its side is polled, and
        // the screen's own state is read afterwards.
        QVERIFY(tarvex::test::waitUntil([&] { return !f.target->hasClient(); }));
        QVERIFY(!screen->state.isConnected);
    }

    void homeChoiceGoesHome()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::match40), std::nullopt, store);
        screen->state.autoConnect = false;
        screen->initHomeScreen();

        QSignalSpy home(screen.get(), &HomeScreenController::navigateHome);
        QSignalSpy matchSelection(screen.get(), &HomeScreenController::navigateToMatchSelection);
        run(screen->changeMode(true, std::nullopt));
        // Exactly one of the two navigation signals may fire, so both are counted.
        QCOMPARE(home.size(), 1);
        QCOMPARE(matchSelection.size(), 0);
    }

    void noNavigationOnceDisposed()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        store->session = Outcome::hang;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::match40), std::nullopt, store);
        screen->state.autoConnect = false;
        screen->initHomeScreen();

        QSignalSpy matchSelection(screen.get(), &HomeScreenController::navigateToMatchSelection);
        // Started without waiting, because the session write hangs. The change is therefore still
        // pending when the screen is disposed of, and it must finish without navigating.
        const auto change = start(screen->changeMode(false, std::nullopt));
        screen->disposeHomeScreen();
        QVERIFY(tarvex::test::waitUntil([&] { return change->done; }));
        QCOMPARE(matchSelection.size(), 0);
        // Opened only after the checks, so the change cannot have finished because the store
        // answered.
        store->gate->open();
    }

    void resetClearsTheSession_data()
    {
        QTest::addColumn<MatchPhase>("before");
        QTest::addColumn<MatchPhase>("after");
        QTest::addColumn<int>("timeLeft");

        // Both rows end in sighting but with different times left, 4500 and 900, so the expected
        // time depends on the phase the reset starts from.
        QTest::newRow("match returns to sighting") << MatchPhase::match << MatchPhase::sighting << 4500;
        QTest::newRow("sighting stays") << MatchPhase::sighting << MatchPhase::sighting << 900;
    }

    void resetClearsTheSession()
    {
        QFETCH(MatchPhase, before);
        QFETCH(MatchPhase, after);
        QFETCH(int, timeLeft);

        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::match60, true), std::nullopt, store);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        QStringList ids;
        // The loop takes a reference so that the shots and scores land in the screen's own series.
        // The ids are kept to show later that the reset empties the series but retains their
        // identity and order.
        for (training::Series& series : screen->state.series) {
            series.shots.append(training::Shot {});
            series.sightingShots.append(training::Shot {});
            series.totalScore = 10;
            series.decimalTotalScore = 10.4;
            ids << series.id;
        }
        screen->state.phase = before;
        // These fields get values that differ from the expected ones, such as index 3 against 0
        // and no shots left against 60, so a field the reset skips is noticed.
        screen->state.currentSeriesIndex = 3;
        screen->state.totalScore = 60;
        screen->state.totalDecimalScore = 62.4;
        screen->state.shotsRemaining = 0;
        screen->state.elapsed = std::chrono::seconds(77);
        screen->state.announcedCallouts.insert(QStringLiteral("30sec_1"), true);
        // Cleared beforehand, so the save at the end cannot be owed to a flag left set by the
        // preparation.
        screen->state.needsSave = false;
        QSignalSpy seriesChanged(screen.get(), &HomeScreenController::currentSeriesChanged);

        screen->resetMatch();

        const HomeScreenState& s = screen->state;
        QCOMPARE(s.phase, after);
        QCOMPARE(s.timeLeft.count(), timeLeft);
        QCOMPARE(s.elapsed.count(), 0);
        QCOMPARE(s.shotsRemaining, 60);
        QCOMPARE(s.totalScore, 0.0);
        QCOMPARE(s.totalDecimalScore, 0.0);
        QCOMPARE(s.currentSeriesIndex, 0);
        // The index went from 3 to 0, and listeners must hear of it once.
        QCOMPARE(seriesChanged.size(), 1);
        QVERIFY(s.announcedCallouts.isEmpty());
        QCOMPARE(s.series.size(), ids.size());
        for (int i = 0; i < s.series.size(); ++i) {
            QCOMPARE(s.series.at(i).id, ids.at(i));
            QVERIFY(s.series.at(i).shots.isEmpty());
            QVERIFY(s.series.at(i).sightingShots.isEmpty());
            QCOMPARE(s.series.at(i).decimalTotalScore, 0.0);
        }
        QVERIFY(!s.targetLog.filter(QStringLiteral("Match has been reset")).isEmpty());
        // The next save writes the cleared session.
        run(screen->saveSessionState());
        // One session in total also means that the reset wrote none by itself before this save.
        QCOMPARE(store->sessions.size(), 1);
        QVERIFY(store->sessions.first().series.first().shots.isEmpty());
    }

    void disposalIsQuietAndHappensOnce()
    {
        SoloFixture f;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::finals));
        screen->initHomeScreen();
        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.isConnected; }));
        FakeFinalsController* finals = f.modeHooks.finals;
        QVERIFY(finals);

        tarvex::test::LogCapture log;
        QSignalSpy disposed(screen.get(), &HomeScreenController::disposed);
        screen->disposeHomeScreen();
        // The second call must add nothing: one signal, one log line, and one detach and one
        // dispose of the finals controller.
        screen->disposeHomeScreen();
        QCOMPARE(disposed.size(), 1);
        QCOMPARE(log.count(QStringLiteral("Disposal complete")), 1);
        QVERIFY(!hasErrorLine(log));
        QVERIFY(!screen->isShown());
        QVERIFY(!screen->connection()->isConnected());
        QVERIFY(!screen->phaseTimer().clockRunning());
        // The counters are read while the screen still exists, so the check does not depend on who
        // owns the controller.
        QCOMPARE(finals->detachCount, 1);
        QCOMPARE(finals->disposeCount, 1);
        QVERIFY(tarvex::test::waitUntil([&] { return !f.target->hasClient(); }));

        // Nothing the screen started before it went still writes to it.
        screen.reset();
        // Runs the event loop after the destruction, so that timers or callbacks still queued
        // would come due and show up in the log.
        tarvex::test::spinFor(50);
        QVERIFY(!hasErrorLine(log));
    }

    void changeMatchModeDialogOnlyWhileShown()
    {
        SoloFixture f;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice));
        QSignalSpy dialog(screen.get(), &HomeScreenController::changeMatchModeDialogRequested);
        // Two requests, one signal: the first is answered even though initHomeScreen was not
        // called, the one after disposal is dropped.
        screen->showChangeMatchModeDialog();
        screen->disposeHomeScreen();
        screen->showChangeMatchModeDialog();
        QCOMPARE(dialog.size(), 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_HomeScreenLeaving)
#include "tst_home_screen_leaving.moc"
