/*
 * Builds a whole solo screen over a temporary home, a database in it and a speech engine that
 * records, so that tests can play a match and look at its effects. A test creates a FlowFixture,
 * stores a player or makes mode hooks if it needs them, calls open() and then hands in shots with
 * fire(). The hooks write the screen's calls on the modes into a list in the order they come, and
 * the finals variant adds a controller in a phase the test picks. Waits are cut to milliseconds,
 * and teardown takes the screen down before the stores it uses.
 */
#pragma once

#include "audio/announcement_service.h"
#include "platform/preference_store.h"
#include "players/player.h"
#include "players/player_repository.h"
#include "recording_speech_engine.h"
#include "solo/screen/database_solo_flow_records.h"
#include "solo/screen/database_solo_store.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/shot_intake.h"
#include "solo/screen/shot_recorder.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/screen/tests/stored_test_pin.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "training/session_metadata_store.h"
#include "training/session_store.h"
#include "training/session_timing_preset.h"

#include <QStringList>

#include <QCoroTimer>

#include <chrono>
#include <memory>

namespace tarvex::solo::test
{

using namespace std::chrono_literals;
using storage::test::run;
using storage::test::start;

// Every call the screen makes on the modes, as "onCatchMeShot 9.5", "completeShadowMatch", ...
class FlowModeHooks : public SoloModeHooks
{
public:
    QStringList calls;
    // How long the Zirav Ov shot step takes.
    std::chrono::milliseconds catchMeStepTime { 0 };
    // The answers to the three finals questions below. They change only when the test sets them.
    bool breakActive = false;
    bool loadActive = false;
    bool timeUp = false;
    std::function<void()> onCertificate;

    QCoro::Task<> onTxTrainerShot(HomeScreenController&, training::Shot shot) override
    {
        // One decimal is always written, so a score of 10 is recorded as "10.0".
        calls.append(QStringLiteral("onTxTrainerShot ") + QString::number(shot.decimalScore, 'f', 1));
        co_return;
    }
    QCoro::Task<> onCatchMeShot(HomeScreenController&, training::Shot shot, bool isVirtual) override
    {
        const QString score = QString::number(shot.decimalScore, 'f', 1);
        // Each step leaves an entry at its start and a "done" entry at its end. Steps run in turn
        // read start, done, start, done; two starts in a row show that a second shot got in before
        // the first was finished.
        calls.append(
            QStringLiteral("onCatchMeShot ") + score + (isVirtual ? QStringLiteral(" virtual") : QString()));
        // With a time of 0 the step never suspends and is finished when the call returns; a longer
        // one goes back to the event loop in between.
        if (catchMeStepTime.count() > 0) {
            co_await QCoro::sleepFor(catchMeStepTime);
        }
        calls.append(QStringLiteral("onCatchMeShot done ") + score);
    }
    void onShadowMatchShot(HomeScreenController&, const training::Shot& shot) override
    {
        calls.append(QStringLiteral("onShadowMatchShot ") + QString::number(shot.decimalScore, 'f', 1));
    }
    QCoro::Task<> completeTXTrainerSession(HomeScreenController&) override
    {
        calls.append(QStringLiteral("completeTXTrainerSession"));
        co_return;
    }
    QCoro::Task<> completeCatchMeSession(HomeScreenController&) override
    {
        calls.append(QStringLiteral("completeCatchMeSession"));
        co_return;
    }
    void completeShadowMatch(HomeScreenController&) override
    {
        calls.append(QStringLiteral("completeShadowMatch"));
    }
    void completeChampSim(HomeScreenController&) override
    {
        calls.append(QStringLiteral("completeChampSim"));
    }
    void continueToCertificate(HomeScreenController&) override
    {
        calls.append(QStringLiteral("continueToCertificate"));
        // Runs after the call is recorded, so the callback already finds its entry in the list.
        if (onCertificate) {
            onCertificate();
        }
    }
    bool finalsBreakActive(HomeScreenController&) const override { return breakActive; }
    bool finalsLoadActive(HomeScreenController&) const override { return loadActive; }
    bool finalsTimeUp(HomeScreenController&) const override { return timeUp; }
    void completeSeriesOnShot(HomeScreenController&) override
    {
        calls.append(QStringLiteral("completeSeriesOnShot"));
    }
    void startVirtualShotPlayback(HomeScreenController&) override
    {
        calls.append(QStringLiteral("startVirtualShotPlayback"));
    }
    void startShadowMatch(HomeScreenController&) override
    {
        calls.append(QStringLiteral("startShadowMatch"));
    }
};

// The ISSF finals controller as the screen sees it, in a fixed phase.
class FixedFinalsController : public SoloFinalsController
{
public:
    FinalsPhase current = FinalsPhase::firstStage;
    FinalsPhase phase() const override { return current; }
    // The phase changes only here or by writing to current: no time moves it on, and
    // skipPhaseManually does nothing.
    void moveToPhase(FinalsPhase phase) override { current = phase; }
    std::chrono::seconds phaseTime() const override { return finalsPhaseTime(current); }
    void skipPhaseManually() override { }
    void attach(HomeScreenController&) override { }
    void detach() override { }
    void dispose() override { }
};

// Records calls like its base and also supplies a finals controller, for tests of a match with a
// final.
class FinalsModeHooks : public FlowModeHooks
{
public:
    // Copied into the controller when that is created, so it has to be set earlier; a later change
    // does not reach a controller already made.
    FinalsPhase phase = FinalsPhase::firstStage;
    std::unique_ptr<SoloFinalsController> createFinalsController(HomeScreenController&) override
    {
        auto controller = std::make_unique<FixedFinalsController>();
        controller->current = phase;
        return controller;
    }
};

// Counts the performance-record updates it is asked for.
inline QCoro::Task<> recordUpdate(QStringList* calls, QString sessionId, QString playerId)
{
    // The list belongs to the caller and must outlive the call. An entry reads
    // "sessionId/playerId".
    calls->append(sessionId + QLatin1Char('/') + playerId);
    co_return;
}

// Short enough that a test never waits long, long enough to keep the steps in their order.
inline SoloFlowTimings fastTimings()
{
    // Fields not set here keep their defaults. The longer waits are spaced apart, with the flash
    // at 10 ms, the completion fallback at 20, the certificate at 30 and the announcer at 40, so
    // changing one can swap the order in which the steps come.
    SoloFlowTimings timings;
    timings.clockTick = 5ms;
    timings.rhythmTick = 5ms;
    timings.countdownTick = 2ms;
    timings.modeCompletionFallback = 20ms;
    timings.autoCertificate = 30ms;
    timings.shotFlash = 10ms;
    timings.autoZoomDelay = 5ms;
    timings.announcerRestore = 40ms;
    timings.virtualPlaybackDelay = 10ms;
    return timings;
}

// A fresh home with its database, a stored player, a recording speech engine and a solo screen.
// The screen never connects on its own; a test that wants a target points the preferences at a
// loopback port first.
struct FlowFixture {
    FlowFixture()
        : home(std::make_unique<tarvex::test::TestHome>())
        , preferences(std::make_unique<PreferenceStore>(home->filePath(QStringLiteral("prefs.ini"))))
        , helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home->filePath(QStringLiteral("tarvex.db")) }))
        , sessions(std::make_unique<training::SessionStore>(*helper))
        , metadata(std::make_unique<training::SessionMetadataStore>(*sessions))
        , players(std::make_unique<players::PlayerRepository>(*helper))
    {
        // Runs the event loop until the database is open; db stays null when no value comes back.
        db = run(helper->database())->value.value_or(nullptr);
        // Saves left running in the background must be over before the stores go.
        sessions->setRetryWait([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        // The stored target is a loopback port, so an attempt to connect stays on this machine.
        preferences->setString(QStringLiteral("connection_ip_address"), QStringLiteral("127.0.0.1"));
        preferences->setInt(QStringLiteral("connection_port"), 1);
        auto engine = std::make_unique<audio::test::RecordingSpeechEngine>();
        // Taken before the engine is moved into the service, which owns it from then on. The
        // pointer is good only as long as the announcer lives.
        speech = engine.get();
        announcer = std::make_unique<audio::AnnouncementService>(std::move(engine));
        // The service becomes ready through the event loop; waiting here hands open() an announcer
        // that is already initialised.
        tarvex::test::waitUntil([this] { return announcer->initialised(); });
        // The hook made below may be called after this constructor has returned, so it captures
        // the address of the member list and not of a local.
        QStringList* calls = &performanceUpdates;
        records = std::make_shared<DatabaseSoloFlowRecords>(
            *sessions, [calls]() -> training::SessionCompletedHook {
                return [calls](const QString& s, const QString& p) { return recordUpdate(calls, s, p); };
            });
    }

    ~FlowFixture()
    {
        // The screen goes first because it uses everything else. The 20 ms of event loop then let
        // work it left behind finish while the stores still exist. After that the users go before
        // what they refer to: metadata before sessions, and players and sessions before the
        // helper.
        screen.reset();
        tarvex::test::spinFor(20);
        announcer.reset();
        players.reset();
        metadata.reset();
        sessions.reset();
        helper.reset();
    }

    template <typename Hooks> Hooks& makeHooks()
    {
        auto hooks = std::make_unique<Hooks>();
        // Keeps the concrete type for the test, since ownedHooks knows only the base class. A
        // second call destroys the earlier hooks, so it must not come while a screen still uses
        // them.
        Hooks& made = *hooks;
        ownedHooks = std::move(hooks);
        return made;
    }

    // A stored 10 m air pistol shooter.
    players::Player storePlayer(training::EventType event = training::EventType::airPistol10m)
    {
        players::Player player;
        player.name = QStringLiteral("Ada Quill");
        player.pin = storedTestPin();
        player.eventType = event;
        player.isAirPistol = event == training::EventType::airPistol10m;
        // Two fallbacks: no result from the repository becomes an empty player, and an empty
        // player becomes the one built above. After a failed store the test thus gets a player
        // that is not in the database.
        return run(players->createPlayer(player))->value.value_or(std::nullopt).value_or(player);
    }

    static training::SessionTimingPreset preset(training::MatchMode mode, int shots, bool sighting = false)
    {
        training::SessionTimingPreset preset;
        preset.mode = mode;
        // Sighting is off unless asked for, though its duration is set either way: preset(mode,
        // 10) gives ten match shots and no sighting.
        preset.includeSighting = sighting;
        preset.shotCount = shots;
        preset.matchDuration = 75min;
        preset.preparationDuration = 15min;
        preset.sightingDuration = 15min;
        return preset;
    }

    // Opens the screen; it is shown and initialised, not connected.
    HomeScreenController& open(training::SessionTimingPreset preset, SoloModeHooks* hooks = nullptr,
        std::optional<players::Player> player = std::nullopt)
    {
        // Without this argument the screen has no player from the preset, even when storePlayer
        // was called before.
        if (player) {
            preset.player = std::make_shared<const players::Player>(*player);
        }
        HomeScreenServices services;
        services.preferences = preferences.get();
        // Each opening gets a new store object over the same session stores, so a second screen
        // finds what the first one saved.
        services.store = std::make_shared<DatabaseSoloStore>(*sessions, *metadata);
        services.players = this->players.get();
        services.announcer = announcer.get();
        // Not owned by the screen and null by default. Hooks from makeHooks live in the fixture
        // and so last long enough.
        services.modeHooks = hooks;
        services.flowTimings = fastTimings();
        services.flowRecords = records;
        // On a second opening the new controller is built before the assignment destroys the old
        // one, so both exist for a moment.
        screen = std::make_unique<HomeScreenController>(std::move(preset), std::nullopt, std::move(services));
        // Set before initHomeScreen, so the start of the screen already finds it off.
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        return *screen;
    }

    static training::Shot shot(double decimalScore, double x = 1.0, double y = 1.0)
    {
        training::Shot shot;
        shot.x = x;
        shot.y = y;
        shot.decimalScore = decimalScore;
        // The whole-ring score drops the decimals: 9.8 gives 9 and 10.9 gives 10. The position is
        // not derived from the score.
        shot.score = static_cast<int>(decimalScore);
        return shot;
    }

    // Hands the shot in and waits until it is done.
    void fire(double decimalScore, ShotOrigin origin = {})
    {
        // Needs open() first, since screen is null until then. Once this returns, a test can check
        // the state directly.
        run(screen->shotIntake().handleShot(shot(decimalScore), std::move(origin)));
    }

    QList<double> matchScores() const
    {
        // Flattens the series in their order: 9.5 and 10.1 in the first and 8.7 in the second give
        // 9.5, 10.1, 8.7.
        QList<double> scores;
        for (const training::Series& series : screen->state.series) {
            for (const training::Shot& s : series.shots) {
                scores.append(s.decimalScore);
            }
        }
        return scores;
    }

    // The order of these members counts: they are initialised as declared, and each store takes a
    // reference to one above it.
    std::unique_ptr<tarvex::test::TestHome> home;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<training::SessionStore> sessions;
    std::unique_ptr<training::SessionMetadataStore> metadata;
    std::unique_ptr<players::PlayerRepository> players;
    // Borrowed from the helper and not valid after it is gone.
    storage::Database* db = nullptr;
    audio::test::RecordingSpeechEngine* speech = nullptr;
    std::unique_ptr<audio::AnnouncementService> announcer;
    QStringList performanceUpdates;
    std::shared_ptr<DatabaseSoloFlowRecords> records;
    // Outlives the screen, which calls it until it is gone.
    std::unique_ptr<SoloModeHooks> ownedHooks;
    std::unique_ptr<HomeScreenController> screen;
};

} // namespace tarvex::solo::test
