/*
 * Checks what the home screen writes when it saves: the session, finals state and metadata
 * records, the player's hardware column and the panel preferences. Most tests give the controller
 * a FakeSoloStore, which records each write and can be told to succeed, fail or hang, and then
 * compare the records with the screen's state and log. Others use the fixture's real stores and
 * read the rows back. The flag needsSave ties the saving tests together: it lets a save go ahead
 * and is cleared once the session itself has been written.
 */
#include "shell/hardware_preferences.h"
#include "solo/screen/home_screen_controller.h"
#include "players/player_preference_lookups.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo/screen/tests/solo_test_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using Outcome = FakeSoloStore::Outcome;

// QTest::addColumn and QFETCH pass the outcome through Qt's meta-type system. The macro has to
// stand outside any namespace, with the full type name, and ahead of the first use.
Q_DECLARE_METATYPE(tarvex::solo::test::FakeSoloStore::Outcome)
namespace
{

// Records the calls so that a test can count and compare them. It reports account sync as
// registered, so that a completed session is handed on.
class RecordingServiceHooks : public SoloServiceHooks
{
public:
    bool accountSyncRegistered() const override { return true; }
    void pushCompletedSession(const QString& sessionId, const QString& playerId) override
    {
        // Both ids go into one string, so a single comparison checks the number of pushes, the
        // session and the player.
        pushed << sessionId + QLatin1Char('/') + playerId;
    }
    void writeShotReadings(const training::Session&) override { ++readingsWritten; }

    QStringList pushed;
    int readingsWritten = 0;
};

} // namespace

class tst_HomeScreenSaving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesNothingWithoutChanges()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice), std::nullopt, store);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        // A new screen already has something to save after initHomeScreen, so the flag is cleared
        // by hand to reach the unchanged state.
        screen->state.needsSave = false;

        tarvex::test::LogCapture log;
        run(screen->saveSessionState());
        QVERIFY(store->sessions.isEmpty());
        QVERIFY(store->metadataRecords.isEmpty());
        // The short text is the common start of the attempt, success and error events, so its
        // absence shows that the save did not even begin.
        QVERIFY(!log.contains(QStringLiteral("SAVE_STATE")));
    }

    // Only the outcome of the session write decides needsSave. When the finals or metadata write
    // fails, the flag is still cleared and the failure shows up only as its own log event.
    void eachWriteStandsAlone_data()
    {
        QTest::addColumn<Outcome>("session");
        QTest::addColumn<Outcome>("finals");
        QTest::addColumn<Outcome>("metadata");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("needsSave");

        QTest::newRow("all written") << Outcome::succeed << Outcome::succeed << Outcome::succeed
                                     << QStringList { QStringLiteral("SAVE_STATE_ATTEMPT"),
                                            QStringLiteral("SAVE_STATE_SUCCESS") }
                                     << false;
        QTest::newRow("session fails")
            << Outcome::fail << Outcome::succeed << Outcome::succeed
            << QStringList { QStringLiteral("SAVE_STATE_ERROR"), QStringLiteral("session write failed") }
            << true;
        // A hanging write must end through its time limit. It is then reported with the same event
        // as a failed one, but with the timeout text.
        QTest::newRow("session hangs")
            << Outcome::hang << Outcome::succeed << Outcome::succeed
            << QStringList { QStringLiteral("SAVE_STATE_ERROR"), QStringLiteral("Session save timeout") }
            << true;
        QTest::newRow("finals fails")
            << Outcome::succeed << Outcome::fail << Outcome::succeed
            << QStringList { QStringLiteral("SAVE_STATE_SUCCESS"), QStringLiteral("SAVE_FINALS_STATE_ERROR") }
            << false;
        QTest::newRow("finals hangs") << Outcome::succeed << Outcome::hang << Outcome::succeed
                                      << QStringList { QStringLiteral("SAVE_FINALS_STATE_ERROR"),
                                             QStringLiteral("Finals state save timeout") }
                                      << false;
        QTest::newRow("metadata fails")
            << Outcome::succeed << Outcome::succeed << Outcome::fail
            << QStringList { QStringLiteral("SAVE_STATE_SUCCESS"), QStringLiteral("SAVE_METADATA_ERROR") }
            << false;
    }

    void eachWriteStandsAlone()
    {
        QFETCH(Outcome, session);
        QFETCH(Outcome, finals);
        QFETCH(Outcome, metadata);
        QFETCH(QStringList, events);
        QFETCH(bool, needsSave);

        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        store->session = session;
        store->finals = finals;
        store->metadata = metadata;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::finals), std::nullopt, store);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        // Together with the index below, this gives the numbers expected in the metadata: 60 - 50
        // = 10 shots fired, and index 2 means that series 0 and 1 are complete.
        screen->state.shotsRemaining = 50;
        screen->state.currentSeriesIndex = 2;
        // Kept for the comparison after the save: when the metadata write fails, the screen must
        // still hold these old values.
        const training::SessionMetadata before = screen->state.sessionMetadata;

        tarvex::test::LogCapture log;
        const auto save = run(screen->saveSessionState());
        QVERIFY(save->done);
        // Failed and timed-out writes are handled inside the save. They are logged, and no error
        // reaches the caller.
        QVERIFY(!save->error);

        // All four records were tried, whatever happened to the ones before.
        QCOMPARE(store->sessions.size(), 1);
        QCOMPARE(store->finalsStates.size(), 1);
        QCOMPARE(store->metadataRecords.size(), 1);
        for (const QString& event : events) {
            QVERIFY2(log.contains(event), qPrintable(event));
        }
        QCOMPARE(screen->state.needsSave, needsSave);
        QCOMPARE(store->metadataRecords.first().shotsFired, 10);
        QCOMPARE(store->metadataRecords.first().seriesCompleted, 2);
        // The screen takes over the new metadata only after it has been written: 10 on success,
        // otherwise the count from before the save.
        QCOMPARE(
            screen->state.sessionMetadata.shotsFired, metadata == Outcome::succeed ? 10 : before.shotsFired);
        const Json finalsState = store->finalsStates.first();
        // The phase is stored as text with its type name in front, the same form that the restore
        // reads.
        QCOMPARE(finalsState.at("currentPhase").get<QString>(), QStringLiteral("FinalsPhase.sighting"));
        QCOMPARE(finalsState.at("playerId").get<QString>(), QStringLiteral("builtin-guest"));
        // Opening the gate lets a write that is still hanging finish before the store and the
        // fixture go away.
        store->gate->open();
    }

    void buildsTheSessionRecord()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice, true), std::nullopt, store);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        screen->state.startTime = QDateTime::currentDateTime().addSecs(-300);
        // With no time on the clock, the duration has to come from startTime, which was set 300
        // seconds back. The check is a lower bound, since a little more time passes before the
        // save.
        screen->state.elapsed = std::chrono::seconds(0);
        // The stored status text follows from the phase, which is why "complete" is expected
        // below.
        screen->state.phase = MatchPhase::complete;
        screen->state.isPaused = true;
        screen->state.totalScore = 95.0;
        screen->state.totalDecimalScore = 99.4;

        run(screen->saveSessionState());
        QCOMPARE(store->sessions.size(), 1);
        const training::Session saved = store->sessions.first();
        QCOMPARE(saved.id, screen->state.sessionId);
        QCOMPARE(saved.playerId, QStringLiteral("builtin-guest"));
        QCOMPARE(saved.matchType, MatchMode::practice);
        QCOMPARE(saved.status, QStringLiteral("complete"));
        QCOMPARE(saved.totalDecimalScore, 99.4);
        QVERIFY(saved.includedSightingTime);
        QVERIFY(saved.isPaused);
        // The series are stored even when they hold no shots, so the record has six although
        // nothing was fired.
        QCOMPARE(saved.series.size(), 6);
        // A clock that never ran: the time since the start.
        QVERIFY(saved.duration >= std::chrono::seconds(300));
    }

    void completedSessionGoesToAccountSync()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        // The services carry a plain pointer to these hooks, so they are declared before the
        // screen and are destroyed after it.
        RecordingServiceHooks hooks;
        HomeScreenServices services = f.services(store);
        services.serviceHooks = &hooks;
        const players::Player player = f.addPlayer(QStringLiteral("Gil"), EventType::airRifle10m);
        HomeScreenController screen(
            SoloFixture::preset(MatchMode::match60, false, player), std::nullopt, services);
        screen.state.autoConnect = false;
        screen.initHomeScreen();
        // The phase is set before the save, because the push belongs to a completed session.
        screen.state.phase = MatchPhase::complete;

        run(screen.saveSessionState());
        QCOMPARE(hooks.readingsWritten, 1);
        QCOMPARE(hooks.pushed, QStringList { screen.state.sessionId + QLatin1Char('/') + player.id });
    }

    void aSaveOutlivesItsScreen()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        store->session = Outcome::hang;
        HomeScreenServices services = f.services(store);
        // With the limit at five minutes, the timeout cannot end the hanging write before the test
        // opens the gate. The save can then finish only through the gate.
        services.timings.sessionWriteLimit = std::chrono::minutes(5);
        auto screen = std::make_unique<HomeScreenController>(
            SoloFixture::preset(MatchMode::practice), std::nullopt, services);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        screen->state.series[0].shots.append(training::Shot {});
        // One shot has been added by hand, so the remaining count is lowered to match: 60 - 59 = 1
        // shot fired in the metadata.
        screen->state.shotsRemaining = 59;
        const QString id = screen->state.sessionId;

        // The save is started without waiting for it to end, because it cannot end while the gate
        // is closed. The check that follows confirms that it is held at the session write.
        const auto save = start(screen->saveSessionState());
        QVERIFY(!save->done);
        // The screen is destroyed in the middle of its own save. From here on the save must not
        // touch the controller or its state, only the values it took at the start and the store.
        screen.reset();
        store->gate->open();
        QVERIFY(tarvex::test::waitUntil([&] { return save->done; }));

        // The write that was waiting and the ones after it used the copy taken at the start.
        QCOMPARE(store->sessions.first().series.first().shots.size(), 1);
        QCOMPARE(store->metadataRecords.size(), 1);
        QCOMPARE(store->metadataRecords.first().sessionId, id);
        QCOMPARE(store->metadataRecords.first().shotsFired, 1);
    }

    void savesWhenTheApplicationPauses()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice), std::nullopt, store);
        screen->state.autoConnect = false;
        screen->initHomeScreen();

        tarvex::test::LogCapture log;
        screen->handleApplicationPaused();
        // The pause handler gives nothing back to wait on, so the metadata record serves as the
        // sign. It is written after the session, whose count can then be checked without another
        // wait.
        QVERIFY(tarvex::test::waitUntil([&] { return store->metadataRecords.size() == 1; }));
        QCOMPARE(store->sessions.size(), 1);
        QVERIFY(log.contains(QStringLiteral("App entering background - forcing session save")));
    }

    void autosaves()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        HomeScreenServices services = f.services(store);
        // A short interval lets several ticks pass within the test.
        services.timings.autoSave = std::chrono::milliseconds(30);
        HomeScreenController screen(SoloFixture::preset(MatchMode::match40), std::nullopt, services);
        screen.state.autoConnect = false;
        screen.initHomeScreen();

        QVERIFY(tarvex::test::waitUntil([&] { return store->sessions.size() == 1; }));
        // Saved and unchanged since: the next ticks write nothing.
        tarvex::test::spinFor(120);
        QCOMPARE(store->sessions.size(), 1);
    }

    void newSessionKeepsItsMetadataOnTheDatabase()
    {
        SoloFixture f;
        const players::Player player = f.addPlayer(QStringLiteral("Hal"), EventType::airPistol10m);
        // No store is passed, so the screen writes through the fixture's database, where the row
        // is read back below.
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::match60, false, player));
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        // 60 - 48 = 12, the number of shots expected in the stored row.
        screen->state.shotsRemaining = 48;

        tarvex::test::LogCapture log;
        run(screen->saveSessionState());
        QVERIFY(!screen->state.needsSave);
        QVERIFY(!log.contains(QStringLiteral("SAVE_METADATA_ERROR")));
        const Json row
            = run(f.metadataStore->getSessionMetadataRow(screen->state.sessionId))->value.value_or(Json());
        QCOMPARE(row.at("shotsFired").get<int>(), 12);
    }

    void hardwareChangesWriteOnlyTheirColumn()
    {
        SoloFixture f;
        const players::Player player = f.addPlayer(QStringLiteral("Ivy"), EventType::airRifle10m);
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice, false, player));
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        // The screen must have loaded its copy of the player before the row is changed behind it.
        // A later load would pick up the new figures, and the test would no longer show anything.
        QVERIFY(tarvex::test::waitUntil([&] {
            return !screen->state.targetLog.filter(QStringLiteral("Player profile loaded")).isEmpty();
        }));
        // A session completed elsewhere meanwhile.
        run(f.store->updatePlayerColumns(player.id, Json { { "totalSessions", 7 }, { "bestScore", 600.5 } }));

        run(screen->saveLedBrightness(40));
        // The player is read from the database again, because the screen's own copy would not show
        // which columns were written.
        const std::optional<players::Player> stored
            = run(f.players->getPlayerById(player.id))->value.value_or(std::nullopt);
        QVERIFY(stored);
        QCOMPARE(stored->totalSessions, 7);
        QCOMPARE(stored->bestScore, 600.5);
        QCOMPARE(players::playerHardwarePreferences(*stored).ledBrightness, 40);
        QCOMPARE(f.preferences->getInt(QStringLiteral("led_brightness")), 40);
        QVERIFY(!screen->state.targetLog.filter(QStringLiteral("LED brightness saved: 40%")).isEmpty());

        // The opposite of the present mode is stored, since setting the same mode again writes
        // nothing.
        const bool stepped = players::playerHardwarePreferences(*screen->state.selectedPlayer).useBirchPaper;
        run(screen->setPaperMode(!stepped));
        const std::optional<players::Player> again
            = run(f.players->getPlayerById(player.id))->value.value_or(std::nullopt);
        QCOMPARE(players::playerHardwarePreferences(*again).useBirchPaper, !stepped);
        // Brightness and paper mode share the hardwarePreferences column, so the second write
        // replaces both. The 40 survives only if that write starts from the values of the first
        // one.
        QCOMPARE(players::playerHardwarePreferences(*again).ledBrightness, 40);
        QCOMPARE(again->totalSessions, 7);
    }

    void paperSettings_data()
    {
        QTest::addColumn<Json>("settings");
        QTest::addColumn<int>("writes");

        // The null settings mark the row that goes through setPaperMode with the mode the player
        // already has. The others go through applyPaperSettings, where a paper time of 0 counts as
        // no change and leads to no write.
        QTest::newRow("same paper mode") << Json() << 0;
        QTest::newRow("paper time 0") << Json { { "PAPER_TIME", 0 } } << 0;
        QTest::newRow("paper time") << Json { { "PAPER_TIME", 300 } } << 1;
        QTest::newRow("steps") << Json { { "STEP_TIME", 20 } } << 1;
    }

    void paperSettings()
    {
        QFETCH(Json, settings);
        QFETCH(int, writes);

        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        const players::Player player = f.addPlayer(QStringLiteral("Jo"), EventType::airPistol10m);
        auto screen
            = f.makeScreen(SoloFixture::preset(MatchMode::practice, false, player), std::nullopt, store);
        // initHomeScreen is not called here. The player from the preset is enough for the paper
        // settings, and no start-up work can add writes to the count.
        screen->state.autoConnect = false;
        if (settings.is_null()) {
            run(screen->setPaperMode(players::playerHardwarePreferences(player).useBirchPaper));
        } else {
            run(screen->applyPaperSettings(settings));
        }
        QCOMPARE(store->playerColumns.size(), writes);
        if (writes == 1) {
            const Json columns = store->playerColumns.first();
            // A single column shows that the rest of the player's row is left alone.
            QCOMPARE(columns.size(), std::size_t(1));
            const shell::HardwarePreferences hardware
                = shell::HardwarePreferences::fromColumn(columns.at("hardwarePreferences"));
            // The kind of setting decides the paper mode. A STEP_TIME of 20 is stored with a step
            // count of 1, although the settings name no count, and switches useBirchPaper on. A
            // PAPER_TIME of 300 switches it off.
            if (settings.contains("STEP_TIME")) {
                QCOMPARE(hardware.stepTime, 20);
                QCOMPARE(hardware.stepCount, 1);
                QVERIFY(hardware.useBirchPaper);
            } else {
                QCOMPARE(hardware.paperTime, 300);
                QVERIFY(!hardware.useBirchPaper);
            }
        }
    }

    void failedPlayerWriteIsReported()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        // Only the player write fails; the outcomes of the other records keep their defaults.
        store->player = Outcome::fail;
        const players::Player player = f.addPlayer(QStringLiteral("Kit"), EventType::airPistol10m);
        auto screen
            = f.makeScreen(SoloFixture::preset(MatchMode::practice, false, player), std::nullopt, store);
        // The spy is attached before the save, so that the message sent during it is counted.
        QSignalSpy snack(screen.get(), &HomeScreenController::snackBar);

        run(screen->saveLedBrightness(55));
        QCOMPARE(snack.size(), 1);
        QCOMPARE(
            snack.first().at(0).toString(), QStringLiteral("Couldn't save LED brightness - please retry"));
        // The screen keeps the new value.
        QCOMPARE(players::playerHardwarePreferences(*screen->state.selectedPlayer).ledBrightness, 55);
    }

    void panelPreferences()
    {
        SoloFixture f;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice));
        // Nothing has been stored yet, so this checks the defaults: the live widget is shown and
        // the shot review is hidden.
        screen->loadHeadbandPanelVisibility();
        QVERIFY(screen->state.liveWidgetVisible);
        QVERIFY(!screen->state.shotReviewVisible);

        // Only the x value is stored. Half a position is not used, so the point stays at (0, 0)
        // and does not become (12.5, 0).
        f.preferences->setDouble(QStringLiteral("fullscreen_shot_info_position_x"), 12.5);
        screen->loadFullscreenShotInfoPosition();
        QCOMPARE(screen->state.fullscreenShotInfoPosition, QPointF(0, 0));

        // The position is saved and loaded again. The negative y shows that coordinates below zero
        // are kept and not clamped.
        screen->saveShotInfoPosition(QPointF(3.5, -2.0));
        screen->loadShotInfoPosition();
        QCOMPARE(screen->state.shotInfoPosition, QPointF(3.5, -2.0));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_HomeScreenSaving)
#include "tst_home_screen_saving.moc"
