/*
 * Checks the training aids of the solo screen: follow-through, stamina, the rhythm timer, the
 * headband panels, the speaker settings and the paper command. A test builds a SoloFixture, often
 * with a stored player, and either connects a screen to the fake target or keeps it offline. It
 * then calls the aids or hands them an echo as if the target had sent it. The outcome is read in
 * up to four places: the lines at the target, the screen's state, its copy of the player, and the
 * database. Switches that must agree in all of them are compared in each.
 */
#include "solo/screen/tests/solo_test_fixture.h"

#include "audio/announcement_service.h"
#include "recording_speech_engine.h"
#include "shell/player_preference_blobs.h"
#include "solo/screen/phase_timer.h"
#include "players/player_preference_lookups.h"
#include "solo/screen/solo_training_aids.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"

#include <QElapsedTimer>

#include <algorithm>
#include <QTest>
#include "tests/support/test_runner.h"

namespace tarvex::solo::test
{

using training::MatchMode;
using namespace std::chrono_literals;

namespace
{

// The training lines the fake target received, in order.
QStringList trainingLines(const tarvex::test::FakeTarget& target)
{
    QStringList lines;
    for (const QString& line : target.receivedLines()) {
        // Other messages on the link are left out, so the tests can compare the complete list
        // without depending on unrelated traffic.
        if (line.startsWith(QLatin1String("{\"TABATA_")) || line.startsWith(QLatin1String("{\"STAMINA_"))
            || line.startsWith(QLatin1String("{\"FOLLOW_THROUGH"))) {
            lines << line;
        }
    }
    return lines;
}

// The order is the order of sending. Tests also pick entries by index: 0 to 2 belong to the rhythm
// programme, 3 and 4 to stamina.
const QStringList kProgrammesOff { QStringLiteral("{\"TABATA_ENABLE\":0}"), QStringLiteral("{\"TABATA_ON\":0}"),
    QStringLiteral("{\"TABATA_REST\":0}"), QStringLiteral("{\"STAMINA_ENABLE\":0}"),
    QStringLiteral("{\"STAMINA_HOLD_TIME\":0}") };

} // namespace

class tst_training_aids : public QObject
{
    Q_OBJECT

private:
    // A stored player whose follow-through lasts the given seconds.
    static players::Player playerWithFollowThrough(SoloFixture& f, int seconds)
    {
        players::Player player = f.addPlayer(QStringLiteral("Rin Tallo"), training::EventType::airPistol10m);
        shell::TrainingAppTrainingPreferences preferences = players::playerTrainingPreferences(player);
        preferences.followThroughDuration = seconds;
        player = players::withTrainingPreferences(player, preferences);
        Json columns = Json::object();
        columns["trainingPreferences"] = player.trainingPreferences;
        run(f.store->updatePlayerColumns(player.id, columns));
        return player;
    }

    // A connected screen for the player, with the start-up lines already gone.
    static std::unique_ptr<HomeScreenController> connectedScreen(SoloFixture& f, const players::Player& player)
    {
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice, false, player));
        screen->initHomeScreen();
        // Being connected is not enough: the device information must have arrived too before the
        // aids are used.
        if (!tarvex::test::waitUntil([&] { return screen->state.isConnected && screen->connection()->deviceInfo(); })) {
            return nullptr;
        }
        // Start-up lines may still be on their way after the connection stands. They get 100 ms to
        // arrive and are then cleared, so that later lists begin with the lines of the test.
        QTest::qWait(100);
        f.target->clearReceived();
        return screen;
    }

    // Reads the duration from the store and not from the screen's copy, since some tests expect
    // the two to differ.
    static int storedFollowThrough(SoloFixture& f, const QString& playerId)
    {
        const QList<players::Player> all = run(f.players->getAllPlayers())->value.value_or(QList<players::Player> {});
        for (const players::Player& player : all) {
            if (player.id == playerId) {
                return players::playerTrainingPreferences(player).followThroughDuration;
            }
        }
        // -1 means that the player was not found. 0 would not do, as it is the stored value for
        // follow-through off.
        return -1;
    }

private Q_SLOTS:
    void followThroughOnStopsTheProgrammesFirst_data()
    {
        QTest::addColumn<bool>("rhythm");
        QTest::addColumn<bool>("stamina");
        QTest::addColumn<QStringList>("expected");

        // With both programmes present, five switch-off lines go out before the follow-through
        // line, so the target never gets it while a programme may still run.
        QTest::newRow("every programme") << true << true << (kProgrammesOff + QStringList { "{\"FOLLOW_THROUGH\":5}" });
        // Without the rhythm feature its three lines are left out and only the two stamina lines
        // come first.
        QTest::newRow("no rhythm programme")
            << false << true << QStringList { kProgrammesOff[3], kProgrammesOff[4], "{\"FOLLOW_THROUGH\":5}" };
        QTest::newRow("neither programme") << false << false << QStringList { "{\"FOLLOW_THROUGH\":5}" };
    }

    void followThroughOnStopsTheProgrammesFirst()
    {
        QFETCH(bool, rhythm);
        QFETCH(bool, stamina);
        QFETCH(QStringList, expected);

        SoloFixture f;
        Json echo = tarvex::test::FakeTarget::defaultEchoReply();
        echo["FEAT_TABATA"] = rhythm ? 1 : 0;
        echo["FEAT_STAMINA"] = stamina ? 1 : 0;
        // The reply must be in place before the screen connects, because the features are learned
        // from it.
        f.target->setEchoReply(echo);
        const players::Player player = playerWithFollowThrough(f, 5);
        auto screen = connectedScreen(f, player);
        QVERIFY(screen);
        // Set in every row, even when the target has no stamina feature. The mode must end as off
        // there too, although no stamina line is sent.
        screen->state.trainingAidState.setStaminaMode(StaminaMode::progressive);

        run(screen->trainingAids().setFollowThrough(true));
        QVERIFY(tarvex::test::waitUntil([&] { return trainingLines(*f.target).size() >= expected.size(); }));
        // The wait above ends as soon as enough lines are there. The extra 20 ms let a surplus
        // line arrive, which the exact comparison then catches.
        QTest::qWait(20);
        QCOMPARE(trainingLines(*f.target), expected);
        QVERIFY(screen->state.trainingAidState.followThrough);
        QCOMPARE(screen->state.trainingAidState.staminaMode, StaminaMode::off);
        QVERIFY(!screen->state.targetLog.filter(QStringLiteral(">> Follow Through enabled: 5s")).isEmpty());
        QCOMPARE(storedFollowThrough(f, player.id), 5);
    }

    void followThroughOffStoresZero()
    {
        SoloFixture f;
        const players::Player player = playerWithFollowThrough(f, 5);
        auto screen = connectedScreen(f, player);
        QVERIFY(screen);
        // The state is set directly, without a command, so that the line for switching off is the
        // only one the target gets.
        screen->state.trainingAidState.setFollowThrough(true);

        run(screen->trainingAids().setFollowThrough(false));
        QVERIFY(tarvex::test::waitUntil([&] { return !trainingLines(*f.target).isEmpty(); }));
        QCOMPARE(trainingLines(*f.target), QStringList { "{\"FOLLOW_THROUGH\":0}" });
        QVERIFY(!screen->state.trainingAidState.followThrough);
        QCOMPARE(storedFollowThrough(f, player.id), 0);
        // The screen's copy of the player must follow the store, or a later save from that copy
        // would bring the 5 back.
        QCOMPARE(players::playerTrainingPreferences(*screen->state.selectedPlayer).followThroughDuration, 0);
        // The envelope in the file, as another reader finds it.
        const QString column = tarvex::test::sqliteRead(f.home->filePath(QStringLiteral("tarvex.db")),
            QStringLiteral("SELECT trainingPreferences FROM players WHERE id = '%1';").arg(player.id));
        // A failed read comes back as text with this prefix and not as an empty string, so both
        // are ruled out before decoding.
        QVERIFY2(
            !column.isEmpty() && !column.startsWith(QLatin1String("<sqlite3 failed")), qPrintable(column));
        const auto envelope = shell::decodePrefBlob(shell::trainingPreferencesBlobCodec(), column);
        QVERIFY2(envelope.training.has_value(), qPrintable(column));
        QCOMPARE(envelope.training->followThroughDuration, 0);
    }

    void followThroughWithoutALinkSendsNothing()
    {
        SoloFixture f;
        const players::Player player = playerWithFollowThrough(f, 5);
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice, false, player));
        // Must be set before initHomeScreen(), which would otherwise start the connection.
        screen->state.autoConnect = false;
        screen->initHomeScreen();

        run(screen->trainingAids().setFollowThrough(true));
        // Without a link the request changes nothing: the switch stays off and the stored 5
        // seconds remain.
        QVERIFY(!screen->state.trainingAidState.followThrough);
        QCOMPARE(storedFollowThrough(f, player.id), 5);
    }

    void staminaStopRestoresFollowThroughAfterAPause()
    {
        SoloFixture f;
        const players::Player player = playerWithFollowThrough(f, 3);
        auto screen = connectedScreen(f, player);
        QVERIFY(screen);
        // The second argument chooses the pyramid mode, as the next check shows. The run object
        // exists from here until the stop.
        screen->trainingAids().onStaminaStarted(shell::StaminaSettings {}, true);
        QCOMPARE(screen->state.trainingAidState.staminaMode, StaminaMode::pyramid);
        QVERIFY(screen->trainingAids().staminaRun());

        QElapsedTimer clock;
        // Started before the echo, so the measured time covers the whole way from the stop to the
        // second line at the target.
        clock.start();
        Json stop = Json::object();
        stop["STAMINA_ENABLE"] = 0;
        // The stop is played in as an echo from the target and not as a request from the screen.
        screen->trainingAids().onTargetSettingsEcho(stop);
        QCOMPARE(screen->state.trainingAidState.staminaMode, StaminaMode::off);
        QVERIFY(!screen->trainingAids().staminaRun());
        QVERIFY(tarvex::test::waitUntil([&] { return trainingLines(*f.target).size() >= 2; }));
        // Only a lower limit is checked: follow-through may not be sent right behind the stop
        // line, but a slow machine cannot break the test.
        QVERIFY(clock.elapsed() >= 90);
        // The restored value is the player's own 3 seconds. Its place after the stop line matters,
        // since the target must leave stamina first.
        QCOMPARE(trainingLines(*f.target),
            (QStringList { QStringLiteral("{\"STAMINA_ENABLE\":0}"), QStringLiteral("{\"FOLLOW_THROUGH\":3}") }));
        QVERIFY(screen->state.trainingAidState.followThrough);
        QVERIFY(!screen->state.targetLog.filter(QStringLiteral(">> Follow Through auto-restored: 3s")).isEmpty());
    }

    void followThroughEchoKeepsTheDurationInMemoryOnly()
    {
        SoloFixture f;
        const players::Player player = playerWithFollowThrough(f, 4);
        auto screen = connectedScreen(f, player);
        QVERIFY(screen);
        screen->state.trainingAidState.setFollowThrough(true);

        Json off = Json::object();
        off["FOLLOW_THROUGH"] = 0;
        // The target reports that follow-through is off. The screen takes that over in its state
        // and its copy of the player, and sends the off line itself.
        screen->trainingAids().onTargetSettingsEcho(off);
        QVERIFY(!screen->state.trainingAidState.followThrough);
        QCOMPARE(players::playerTrainingPreferences(*screen->state.selectedPlayer).followThroughDuration, 0);
        // Unlike setFollowThrough(false), the echo leaves the database alone, so the player's 4
        // seconds are there again in the next session.
        QCOMPARE(storedFollowThrough(f, player.id), 4);
        QVERIFY(tarvex::test::waitUntil([&] { return !trainingLines(*f.target).isEmpty(); }));
        QCOMPARE(trainingLines(*f.target), QStringList { "{\"FOLLOW_THROUGH\":0}" });
    }

    void rhythmTimerStartsAndStops()
    {
        SoloFixture f;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice));
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        // Switched on so that the test can see the rhythm programme turn it off; the two do not
        // run together.
        screen->state.trainingAidState.setFollowThrough(true);

        TabataState config;
        // All three durations differ from the values after a stop (10, 3 and 5 s), so a setting
        // that was not taken over would be noticed.
        config.isEnabled = true;
        config.restDuration = 7s;
        config.alertDuration = 2s;
        config.firingDuration = 4s;
        screen->trainingAids().onTabataConfigChanged(config);
        QVERIFY(screen->state.tabata.isEnabled);
        QCOMPARE(screen->state.tabata.restDuration, 7s);
        QCOMPARE(screen->state.tabata.alertDuration, 2s);
        QCOMPARE(screen->state.tabata.firingDuration, 4s);
        // The programme begins with its rest, so the remaining time equals the rest duration of 7
        // s. The phase timer must show the same 7 and be ticking.
        QCOMPARE(screen->state.tabata.currentPhase, TabataPhase::rest);
        QCOMPARE(screen->state.tabata.remainingTime, 7s);
        QCOMPARE(screen->phaseTimer().tabataSecondsLeft(), 7);
        QVERIFY(screen->phaseTimer().tabataIsRest());
        QVERIFY(screen->phaseTimer().tabataTicking());
        QVERIFY(screen->state.trainingAidState.rhythm);
        QVERIFY(!screen->state.trainingAidState.followThrough);

        config.isEnabled = false;
        screen->trainingAids().onTabataConfigChanged(config);
        QVERIFY(!screen->phaseTimer().tabataTicking());
        // Stopping does not keep the 7, 2 and 4 s: the state goes back to 10, 3 and 5 s, with the
        // remaining time set to the rest of 10 s.
        const TabataState stopped = screen->state.tabata;
        QVERIFY(!stopped.isEnabled);
        QCOMPARE(stopped.restDuration, 10s);
        QCOMPARE(stopped.alertDuration, 3s);
        QCOMPARE(stopped.firingDuration, 5s);
        QCOMPARE(stopped.currentPhase, TabataPhase::stopped);
        QCOMPARE(stopped.remainingTime, 10s);
        QCOMPARE(stopped.totalShots, 0);
        QVERIFY(!screen->state.trainingAidState.rhythm);
        // Follow-through stays off after the rhythm programme stops, whereas the stamina stop
        // above switches it on again.
        QVERIFY(!screen->state.trainingAidState.followThrough);
    }

    void headbandCallbacksShowAndHideThePanels()
    {
        SoloFixture f;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice));
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        SoloTrainingAids& aids = screen->trainingAids();

        // The toggle does two things: it shows the panel and stores the wish in the preferences.
        // The steps below depend on the stored part.
        aids.toggleShotReview();
        QVERIFY(screen->state.shotReviewVisible);
        QVERIFY(f.preferences->getBool(QStringLiteral("vl_shot_review_visible")));
        aids.onHeadbandDisconnected();
        QVERIFY(!screen->state.shotReviewVisible);
        QVERIFY(!screen->state.liveWidgetVisible);
        // Losing the headband hides both panels but must not touch the stored wish, or the panel
        // would not return on reconnecting.
        QVERIFY(f.preferences->getBool(QStringLiteral("vl_shot_review_visible")));
        aids.onHeadbandConnected();
        QVERIFY(screen->state.shotReviewVisible);
        // The live widget was never toggled here; connecting is enough to show it.
        QVERIFY(screen->state.liveWidgetVisible);
    }

    // The speaker control's switch: the announcer's settings go into the player's envelope.
    void speakerOffIsStoredForThePlayer()
    {
        SoloFixture f;
        // The services take only a pointer to the announcer. It is declared before the screen so
        // that it outlives it.
        audio::AnnouncementService announcer(std::make_unique<audio::test::RecordingSpeechEngine>());
        const players::Player player = playerWithFollowThrough(f, 3);
        HomeScreenServices services = f.services();
        services.announcer = &announcer;
        auto screen = std::make_unique<HomeScreenController>(
            SoloFixture::preset(MatchMode::practice, false, player), std::nullopt, services);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        // The selected player is set by hand, as the settings are saved for whoever is selected on
        // the screen.
        screen->state.selectedPlayer = player;

        announcer.setEnabled(false);
        run(screen->saveAnnouncementPreferences());
        const QList<players::Player> all = run(f.players->getAllPlayers())->value.value_or(QList<players::Player> {});
        // The iterator points into the list, so the list has to stay alive until the last check
        // that uses it.
        const auto stored = std::find_if(all.begin(), all.end(), [&](const players::Player& p) { return p.id == player.id; });
        QVERIFY(stored != all.end());
        QVERIFY(!players::playerAnnouncementPreferences(*stored).isEnabled);
        QVERIFY(!players::playerAnnouncementPreferences(*screen->state.selectedPlayer).isEnabled);
        // The training slot of the other envelope is untouched.
        QCOMPARE(players::playerTrainingPreferences(*stored).followThroughDuration, 3);
        QVERIFY(!screen->state.targetLog.filter(QStringLiteral(">> Audio settings saved: ")).isEmpty());

        // Only gender and accent are given. Saving the voice must keep the rest of the
        // announcement settings, so the speaker has to be still off afterwards.
        shell::VoicePreferences voice;
        voice.gender = QStringLiteral("female");
        voice.accent = QStringLiteral("uk");
        run(screen->saveVoicePreferences(voice));
        const QList<players::Player> again = run(f.players->getAllPlayers())->value.value_or(QList<players::Player> {});
        const auto revoiced = std::find_if(again.begin(), again.end(), [&](const players::Player& p) { return p.id == player.id; });
        QCOMPARE(players::playerAnnouncementPreferences(*revoiced).voicePreferences.gender, QStringLiteral("female"));
        QVERIFY(!players::playerAnnouncementPreferences(*revoiced).isEnabled);
        QVERIFY(!screen->state.targetLog.filter(QStringLiteral(">> Voice changed to: ")).isEmpty());
    }

    void speakerWithoutAPlayerStoresNothing()
    {
        SoloFixture f;
        audio::AnnouncementService announcer(std::make_unique<audio::test::RecordingSpeechEngine>());
        // A recording store takes the place of the database. It is kept here as a shared pointer
        // so that the test can look at it after the screen has used it.
        auto store = std::make_shared<FakeSoloStore>();
        HomeScreenServices services = f.services(store);
        services.announcer = &announcer;
        auto screen = std::make_unique<HomeScreenController>(
            SoloFixture::preset(MatchMode::practice), std::nullopt, services);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        announcer.setEnabled(false);
        run(screen->saveAnnouncementPreferences());
        // With no player selected there is nobody to save for, so not a single column write may
        // reach the store.
        QVERIFY(store->playerColumns.isEmpty());
    }

    void paperCommandGoesOutAndIsStored()
    {
        SoloFixture f;
        const players::Player player = playerWithFollowThrough(f, 3);
        auto screen = connectedScreen(f, player);
        QVERIFY(screen);
        Json paper = Json::object();
        paper["PAPER_TIME"] = 300;
        screen->trainingAids().onPaperCommand(paper);
        // The paper line has none of the prefixes that trainingLines() lets through, so it is
        // counted by its full text. It must arrive exactly once.
        QVERIFY(tarvex::test::waitUntil([&] { return f.target->countReceived(QStringLiteral("{\"PAPER_TIME\":300}")) == 1; }));
        QCOMPARE(players::playerHardwarePreferences(*screen->state.selectedPlayer).paperTime, 300);
        // The paper time goes into the hardware preferences of the selected player; a command that
        // holds only the time leaves the birch paper switch off.
        QVERIFY(!players::playerHardwarePreferences(*screen->state.selectedPlayer).useBirchPaper);
    }
};

} // namespace tarvex::solo::test

// The macro stands outside the namespace, so the class needs its full name. The include after it
// brings in moc's code, which must see the complete class.
TARVEX_TEST_GUILESS_MAIN(tarvex::solo::test::tst_training_aids)
#include "tst_training_aids.moc"
