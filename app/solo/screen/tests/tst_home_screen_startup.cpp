/*
 * Opens solo home screens on a test fixture and checks what initHomeScreen leaves in the
 * controller's state: phase, clock and series, scoring and target face, connection settings, the
 * started mode hook and the selected player. Preferences and flags that initialization must see
 * are set before that call, because the checks read its outcome. What arrives later, such as a
 * connection or a reloaded player, is awaited with waitUntil instead of being compared at once. A
 * slot ending in _data fills a table, and QTest runs the slot of the same name once for each row,
 * which fetches the columns by name.
 */
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/phase_timer.h"
#include "players/player_preference_lookups.h"
#include "solo/screen/tests/solo_test_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QTest>
#include <QUuid>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using training::TargetType;

class tst_HomeScreenStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsNewSession_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<bool>("includeSighting");
        QTest::addColumn<MatchPhase>("phase");
        QTest::addColumn<int>("timeLeft");
        QTest::addColumn<int>("seriesCount");

        // Practice starts straight in the match phase even with sighting asked for, and its
        // timeLeft stays 0 because it has no time limit to count down.
        QTest::newRow("practice") << MatchMode::practice << true << MatchPhase::match << 0 << 6;
        // Sighting has a time of its own, 900 s or 15 minutes. The same match without it, in the
        // next row, starts at once on its 4500 s or 75 minutes.
        QTest::newRow("60 shots with sighting")
            << MatchMode::match60 << true << MatchPhase::sighting << 900 << 6;
        QTest::newRow("60 shots without sighting")
            << MatchMode::match60 << false << MatchPhase::match << 4500 << 6;
        // The match time and the number of series both follow the mode: 40 shots give 3000 s and 4
        // series, 60 shots give 4500 s and 6, so ten shots to a series.
        QTest::newRow("40 shots without sighting")
            << MatchMode::match40 << false << MatchPhase::match << 3000 << 4;
        // For finals the state reports the match phase although sighting is on. Their sighting
        // stage is kept by the finals object of the mode hooks, which finalsStartInSightingStage
        // checks.
        QTest::newRow("finals") << MatchMode::finals << true << MatchPhase::match << 0 << 9;
    }

    void startsNewSession()
    {
        QFETCH(MatchMode, mode);
        QFETCH(bool, includeSighting);
        QFETCH(MatchPhase, phase);
        QFETCH(int, timeLeft);
        QFETCH(int, seriesCount);

        SoloFixture f;
        auto screen = f.makeScreen(SoloFixture::preset(mode, includeSighting));
        screen->initHomeScreen();

        QCOMPARE(screen->state.phase, phase);
        QCOMPARE(screen->state.timeLeft.count(), timeLeft);
        QCOMPARE(screen->state.series.size(), seriesCount);
        // The expected count is read from the preset the screen was given, so the table needs no
        // column for it.
        QCOMPARE(screen->state.shotsRemaining, screen->preset().shotCount);
        QCOMPARE(screen->state.currentSeriesIndex, 0);
        // A fresh session has to be flagged for saving, and must not pass for one that was
        // restored.
        QVERIFY(screen->state.needsSave);
        QVERIFY(!screen->state.restoredFromSession);
        // QUuid::fromString returns a null id for malformed text, so this proves that sessionId is
        // a well-formed UUID and not merely filled.
        QVERIFY(!QUuid::fromString(screen->state.sessionId).isNull());
        // The metadata id is derived from the session id: session "x" has metadata "x_meta".
        QCOMPARE(screen->state.sessionMetadata.id, screen->state.sessionId + QStringLiteral("_meta"));
        QCOMPARE(screen->state.sessionMetadata.timeRemaining, timeLeft);
        // Series belong to their session through this id, so one left with another id would not be
        // tied to the new session.
        for (const training::Series& series : screen->state.series) {
            QCOMPARE(series.sessionId, screen->state.sessionId);
        }
        // The clock must run in every row, also in those where timeLeft is 0.
        QVERIFY(screen->phaseTimer().clockRunning());
    }

    void practiceClockCountsUp()
    {
        SoloFixture f;
        HomeScreenServices services = f.services();
        // The short tick has to be in the services before the controller is built from them. It
        // lets elapsed reach 2 quickly in the wait below.
        services.flowTimings.clockTick = std::chrono::milliseconds(20);
        HomeScreenController screen(SoloFixture::preset(MatchMode::practice), std::nullopt, services);
        screen.initHomeScreen();

        // The condition is "at least 2" because further ticks may pass between two looks at it.
        // Time moves into elapsed, while timeLeft must stay at 0.
        QVERIFY(tarvex::test::waitUntil([&] { return screen.state.elapsed.count() >= 2; }));
        QCOMPARE(screen.state.timeLeft.count(), 0);
        QCOMPARE(screen.state.phase, MatchPhase::match);
        QVERIFY(!screen.state.isPaused);
    }

    void scoresAndFace_data()
    {
        QTest::addColumn<std::optional<EventType>>("playerEvent");
        QTest::addColumn<std::optional<EventType>>("presetEvent");
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<TargetType>("face");

        // An empty playerEvent means that no player is added at all; an empty presetEvent gives
        // the preset no event of its own.
        const std::optional<EventType> none;
        // Without a player practice scores in decimals. The next row has the same mode with an air
        // pistol player and scores whole rings, so the player's event decides here.
        QTest::newRow("no player, practice")
            << none << none << MatchMode::practice << true << TargetType::airPistol;
        QTest::newRow("air pistol practice") << std::optional(EventType::airPistol10m) << none
                                             << MatchMode::practice << false << TargetType::airPistol;
        // The same pistol player gets decimals once the mode is finals, so the scoring depends on
        // event and mode together.
        QTest::newRow("air pistol final") << std::optional(EventType::airPistol10m) << none
                                          << MatchMode::finals << true << TargetType::airPistol;
        // Air rifle scores decimals in the 60 shot match already, unlike the pistol and three
        // positions events.
        QTest::newRow("air rifle 60 shots") << std::optional(EventType::airRifle10m) << none
                                            << MatchMode::match60 << true << TargetType::airRifle;
        // The free pistol is the exception among the finals rows: it keeps whole rings, and its
        // face is the custom one.
        QTest::newRow("free pistol final")
            << std::optional(EventType::freePistol50m) << std::optional(EventType::freePistol50m)
            << MatchMode::finals << false << TargetType::custom;
        // Three positions changes from whole rings in the match to decimals in the final, while
        // the face stays smallbore in both.
        QTest::newRow("three positions match")
            << std::optional(EventType::rifle3P50m) << std::optional(EventType::rifle3P50m)
            << MatchMode::match60 << false << TargetType::smallbore;
        QTest::newRow("three positions final")
            << std::optional(EventType::rifle3P50m) << std::optional(EventType::rifle3P50m)
            << MatchMode::finals << true << TargetType::smallbore;
        // When the two events differ, the preset's wins: the rifle player gets the pistol face and
        // whole rings.
        QTest::newRow("air rifle player, air pistol event")
            << std::optional(EventType::airRifle10m) << std::optional(EventType::airPistol10m)
            << MatchMode::match40 << false << TargetType::airPistol;
    }

    void scoresAndFace()
    {
        QFETCH(std::optional<EventType>, playerEvent);
        QFETCH(std::optional<EventType>, presetEvent);
        QFETCH(MatchMode, mode);
        QFETCH(bool, decimal);
        QFETCH(TargetType, face);

        SoloFixture f;
        std::optional<players::Player> player;
        if (playerEvent) {
            player = f.addPlayer(QStringLiteral("Ada"), *playerEvent);
        }
        // The player goes in as an optional, so the row without one reaches the preset as an empty
        // value.
        auto screen = f.makeScreen(SoloFixture::preset(mode, false, player, presetEvent));
        screen->initHomeScreen();

        QCOMPARE(screen->state.decimalScoring, decimal);
        QCOMPARE(screen->state.targetType, face);
    }

    void connectionPreferences_data()
    {
        QTest::addColumn<QString>("storedMode");
        QTest::addColumn<target::NetworkMode>("mode");

        // A null string makes the test skip setString, so the key is really absent and not stored
        // as empty text. The mode then falls back to direct.
        QTest::newRow("absent") << QString() << target::NetworkMode::direct;
        // "sta" is accepted as a second spelling of the range mode.
        QTest::newRow("sta") << QStringLiteral("sta") << target::NetworkMode::range;
        QTest::newRow("range") << QStringLiteral("range") << target::NetworkMode::range;
        QTest::newRow("lan") << QStringLiteral("lan") << target::NetworkMode::lan;
        // Text that matches no mode is treated like a missing key and gives direct.
        QTest::newRow("unknown") << QStringLiteral("wifi") << target::NetworkMode::direct;
    }

    void connectionPreferences()
    {
        QFETCH(QString, storedMode);
        QFETCH(target::NetworkMode, mode);

        SoloFixture f;
        if (!storedMode.isEmpty()) {
            f.preferences->setString(QStringLiteral("connection_mode"), storedMode);
        }
        f.preferences->setInt(QStringLiteral("led_brightness"), 40);
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice));
        // With automatic connection off, only the loading of the settings is under test. The flag
        // must be cleared before initHomeScreen.
        screen->state.autoConnect = false;
        screen->initHomeScreen();

        QCOMPARE(screen->state.networkMode, mode);
        QCOMPARE(screen->state.targetHost, f.target->host());
        QCOMPARE(screen->state.targetPort, f.target->port());
        QCOMPARE(screen->state.ledBrightness, 40);
    }

    void defaultAddressIsNeverDialledOnLoopback()
    {
        SoloFixture f;
        // With both keys gone the controller has to use its built-in address and port, in direct
        // mode.
        f.preferences->remove(QStringLiteral("connection_ip_address"));
        f.preferences->remove(QStringLiteral("connection_port"));
        // The capture has to exist before initHomeScreen, or the refusal could be logged before
        // anything listens.
        tarvex::test::LogCapture log;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice));
        screen->initHomeScreen();

        QCOMPARE(screen->state.targetHost, QStringLiteral("192.168.109.109"));
        QCOMPARE(screen->state.targetPort, quint16(10901));
        QCOMPARE(screen->state.networkMode, target::NetworkMode::direct);
        // Waiting for the refusal gives the two negative checks below their meaning. Without it
        // they could pass simply because an attempt had not come yet.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("Not connecting to 192.168.109.109")); }));
        QVERIFY(!screen->connection()->lastHost().has_value());
        QVERIFY(!screen->state.isConnected);
    }

    void connectsToStoredTarget()
    {
        SoloFixture f;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice));
        screen->initHomeScreen();

        // The connection comes up after initHomeScreen has returned, so the flag is awaited. The
        // count of 1 below then rules out a second connection made up to this moment.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.isConnected; }));
        QCOMPARE(f.target->connectionCount(), 1);
        QCOMPARE(screen->connection()->lastHost(), std::optional<QString>(f.target->host()));
    }

    void resumedApplicationReconnects()
    {
        SoloFixture f;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice));
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        // These 50 ms give an unwanted connection time to reach the target; a check straight after
        // initHomeScreen would see 0 either way.
        tarvex::test::spinFor(50);
        QCOMPARE(f.target->connectionCount(), 0);

        // The flag goes back on before the resume call, so that resuming is what brings up the
        // first connection.
        screen->state.autoConnect = true;
        screen->handleApplicationResumed();
        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.isConnected; }));
    }

    void startsModeHooks_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("line");

        // The hook's name does not always follow from the mode's, as here with txAcademy and
        // initTxChallenger, so the table spells out each call. The line column leaves out the log
        // prefix, which the test puts in front.
        QTest::newRow("academy") << MatchMode::txAcademy << QStringLiteral("initTxChallenger")
                                 << QStringLiteral("VE Divodavodo mode detected via TX Academy");
        QTest::newRow("spread") << MatchMode::txSpread << QStringLiteral("initTxSpread")
                                << QStringLiteral("DI Vedevu mode detected");
        QTest::newRow("catch me") << MatchMode::catchMe << QStringLiteral("initCatchMe")
                                  << QStringLiteral("Zirav Ov mode detected");
        QTest::newRow("shadow match") << MatchMode::shadowMatch << QStringLiteral("initShadowMatch")
                                      << QStringLiteral("Vidovu Rizod mode detected");
        QTest::newRow("championship") << MatchMode::championshipSim << QStringLiteral("initChampSim")
                                      << QStringLiteral("Championship Sim mode detected");
        QTest::newRow("rank me") << MatchMode::rankMe << QStringLiteral("initRankMe")
                                 << QStringLiteral("Zive Da mode detected");
        QTest::newRow("tx finals") << MatchMode::txFinalsComp << QStringLiteral("initTxFinals")
                                   << QStringLiteral("TX Finals Competition mode detected");
        QTest::newRow("shadow finals") << MatchMode::shadowFinals << QStringLiteral("initShadowFinals")
                                       << QStringLiteral("Rizuro Vorize mode detected");
        // An ordinary mode: the empty call stands for no hook call and no mode flag, and the empty
        // line skips the log check.
        QTest::newRow("practice") << MatchMode::practice << QString() << QString();
    }

    void startsModeHooks()
    {
        QFETCH(MatchMode, mode);
        QFETCH(QString, call);
        QFETCH(QString, line);

        SoloFixture f;
        tarvex::test::LogCapture log;
        auto screen = f.makeScreen(SoloFixture::preset(mode));
        screen->initHomeScreen();

        // Comparing the whole list also catches a hook called twice or a second mode's hook
        // started beside the right one.
        QCOMPARE(f.modeHooks.calls, call.isEmpty() ? QStringList() : QStringList { call });
        if (!line.isEmpty()) {
            QVERIFY(log.contains(QStringLiteral("[HomeScreen] [INFO] ") + line));
        }
        const HomeScreenState& s = screen->state;
        // Each bool adds 0 or 1, so the sum is the number of flags set. Two modes active at once
        // would give 2 and fail.
        const int flags = s.isTXTrainerMode + s.isTxSpread + s.isCatchMe + s.isShadowMatch
            + s.isChampionshipSim + s.isRankMe + s.isTxFinalsComp + s.isShadowFinals;
        QCOMPARE(flags, call.isEmpty() ? 0 : 1);
    }

    void finalsStartInSightingStage()
    {
        SoloFixture f;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::finals));
        screen->initHomeScreen();

        // QVERIFY leaves the test here if no finals object was made, before the next lines
        // dereference it.
        QVERIFY(f.modeHooks.finals);
        QCOMPARE(f.modeHooks.finals->currentPhase, FinalsPhase::sighting);
        QCOMPARE(f.modeHooks.finals->attachCount, 1);
        QVERIFY(screen->state.showSightingShots);
    }

    void offeredModes_data()
    {
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QList<MatchMode>>("offered");

        // The mode already in use is left out of the list, here match60. QCOMPARE on lists also
        // checks the order, so the modes have to come in this sequence.
        QTest::newRow("no player") << std::optional<EventType>() << MatchMode::match60
                                   << QList<MatchMode> { MatchMode::practice, MatchMode::match40,
                                          MatchMode::finals };
        QTest::newRow("prone rifle") << std::optional(EventType::rifleProne50m) << MatchMode::finals
                                     << QList<MatchMode> { MatchMode::practice, MatchMode::match40,
                                            MatchMode::match60 };
        // The air pistol player is also offered txAcademy, which comes last; the other two rows do
        // not have it.
        QTest::newRow("air pistol") << std::optional(EventType::airPistol10m) << MatchMode::practice
                                    << QList<MatchMode> { MatchMode::match40, MatchMode::match60,
                                           MatchMode::finals, MatchMode::txAcademy };
    }

    void offeredModes()
    {
        QFETCH(std::optional<EventType>, event);
        QFETCH(MatchMode, mode);
        QFETCH(QList<MatchMode>, offered);

        SoloFixture f;
        std::optional<players::Player> player;
        if (event) {
            player = f.addPlayer(QStringLiteral("Bo"), *event);
        }
        auto screen = f.makeScreen(SoloFixture::preset(mode, false, player));
        // The list is read without calling initHomeScreen, so it has to be right as soon as the
        // screen is built.
        QCOMPARE(screen->offeredModes(), offered);
    }

    void refreshesThePlayer()
    {
        SoloFixture f;
        players::Player stored = f.addPlayer(QStringLiteral("Cy"), EventType::airRifle10m);
        // The copy keeps the stored player's id and differs only in its name, so seeing "Cy" on
        // the screen proves that the stored record replaced the one passed in.
        players::Player stale = stored;
        stale.name = QStringLiteral("Old name");
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice, false, stale));
        screen->initHomeScreen();

        // The optional is tested before its name is read, since reading through an empty one is
        // undefined.
        QVERIFY(tarvex::test::waitUntil([&] {
            return screen->state.selectedPlayer && screen->state.selectedPlayer->name == QLatin1String("Cy");
        }));
        // Exactly one matching line is expected, so a profile announced twice would not satisfy
        // the wait.
        QVERIFY(tarvex::test::waitUntil([&] {
            return screen->state.targetLog.filter(QStringLiteral(">> Player profile loaded: Cy")).size() == 1;
        }));
    }

    void keepsAPlayerNoLongerStored()
    {
        SoloFixture f;
        // This player is never handed to addPlayer, so the fixture has no stored record to refresh
        // it from.
        players::Player gone;
        gone.name = QStringLiteral("Dee");
        gone.eventType = EventType::airRifle10m;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice, false, gone));
        screen->initHomeScreen();

        // The line is written for the player passed in as well. Once it is there, the checks below
        // see the selection as loading left it, and it must still hold the same player.
        QVERIFY(tarvex::test::waitUntil([&] {
            return !screen->state.targetLog.filter(QStringLiteral(">> Player profile loaded: Dee")).isEmpty();
        }));
        QVERIFY(screen->state.selectedPlayer);
        QCOMPARE(screen->state.selectedPlayer->id, gone.id);
    }

    void playerPinRequiredByDefault()
    {
        // Declared before the store, so it is destroyed after it and the directory outlives the
        // object that uses a file in it.
        tarvex::test::TestHome home;
        PreferenceStore preferences(home.filePath(QStringLiteral("p.ini")));
        // The fallback is chosen against the expected answer, false here and true below, so a
        // lookup that yields no value fails the test in both cases.
        QVERIFY(run(players::isPlayerPinRequired(preferences))->value.value_or(false));
        preferences.setBool(QStringLiteral("require_player_pin"), false);
        QVERIFY(!run(players::isPlayerPinRequired(preferences))->value.value_or(true));
    }
};

// The .moc file included after this holds the meta-object code of the class above. Since Q_OBJECT
// is used inside a .cpp file, the program would not link without it.
TARVEX_TEST_GUILESS_MAIN(tst_HomeScreenStartup)
#include "tst_home_screen_startup.moc"
