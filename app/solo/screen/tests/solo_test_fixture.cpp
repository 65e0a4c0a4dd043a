/*
 * Gives a fake store whose writes settle with an outcome chosen per kind of write, and a fixture
 * that builds the database-backed stores in a fresh home. A fake write first records its argument
 * and then awaits a shared settling step, so a test sees the attempt even when the write fails or
 * hangs. The fixture builds bottom up, from the preferences and the database helper to the stores
 * on top, and then points the preferences at a listening fake target. Screens get these parts as
 * raw pointers, so they must not outlive the fixture.
 */
#include "solo/screen/tests/solo_test_fixture.h"

#include "solo/screen/tests/stored_test_pin.h"

#include <QCoroSignal>

#include <stdexcept>

namespace tarvex::solo::test
{

// A succeeding write passes both branches and ends without waiting. An exception thrown here
// reaches whoever awaits the write, for example with the text "session write failed".
QCoro::Task<> FakeSoloStore::settle(Outcome outcome, const char* what)
{
    if (outcome == Outcome::hang) {
        // The local copy keeps the gate alive while the write is suspended, even if the store gets
        // another gate or is destroyed meanwhile.
        std::shared_ptr<Gate> held = gate;
        // An open gate is passed at once. Its signal has already been emitted, and a write waiting
        // for the next one would hang until open() is called again.
        if (!held->isOpen()) {
            co_await qCoro(held.get(), &Gate::opened);
        }
        co_return;
    }
    if (outcome == Outcome::fail) {
        throw std::runtime_error(std::string(what) + " failed");
    }
}

QCoro::Task<> FakeSoloStore::saveSession(training::Session value)
{
    // Recorded before settling, so an entry here means that the write was tried, not that it
    // succeeded.
    sessions.append(value);
    co_await settle(session, "session write");
}

QCoro::Task<> FakeSoloStore::saveFinalsState(QString, Json state)
{
    finalsStates.append(state);
    co_await settle(finals, "finals write");
}

QCoro::Task<> FakeSoloStore::saveThreePositionState(QString, Json state)
{
    threePositionStates.append(state);
    co_await settle(threePositions, "3P write");
}

QCoro::Task<> FakeSoloStore::updateSessionMetadata(training::SessionMetadata value)
{
    metadataRecords.append(value);
    co_await settle(metadata, "metadata write");
}

// The loads ignore the id and answer at once from the prepared members; no outcome makes them fail
// or hang.
QCoro::Task<Json> FakeSoloStore::loadSessionMetadataRow(QString)
{
    co_return metadataRow;
}

QCoro::Task<std::optional<Json>> FakeSoloStore::loadFinalsState(QString)
{
    co_return storedFinals;
}

QCoro::Task<std::optional<Json>> FakeSoloStore::loadThreePositionState(QString)
{
    co_return storedThreePositions;
}

QCoro::Task<int> FakeSoloStore::updatePlayerColumns(QString, Json columns)
{
    playerColumns.append(columns);
    co_await settle(player, "player write");
    // The answer is 1 whatever the player id. A failing write throws in the line above and gives
    // no count.
    co_return 1;
}

SoloFixture::SoloFixture()
    : home(std::make_unique<tarvex::test::TestHome>())
{
    preferences = std::make_unique<PreferenceStore>(home->filePath(QStringLiteral("preferences.ini")));
    helper = std::make_unique<storage::DatabaseHelper>(
        storage::StorageSettings { home->filePath(QStringLiteral("tarvex.db")) });
    run(helper->database());
    sessionStore = std::make_unique<training::SessionStore>(*helper);
    // The wait between retries ends at once, so a retried write costs the test no real time.
    sessionStore->setRetryWait([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
    metadataStore = std::make_unique<training::SessionMetadataStore>(*sessionStore);
    players = std::make_unique<players::PlayerRepository>(*helper);
    repository = std::make_unique<training::SessionRepository>(*sessionStore, *players);
    store = std::make_shared<DatabaseSoloStore>(*sessionStore, *metadataStore);

    target = std::make_unique<tarvex::test::FakeTarget>();
    if (!target->listen()) {
        // A throw from here skips the destructor body; the members built so far are then released
        // in reverse order of declaration.
        throw std::runtime_error("the fake target could not listen");
    }
    // Every screen of a test talks to the fake target only.
    preferences->setString(QStringLiteral("connection_ip_address"), target->host());
    preferences->setInt(QStringLiteral("connection_port"), target->port());
}

SoloFixture::~SoloFixture()
{
    // Each part goes before the one it was built on, with the database helper last. The home is
    // declared first and released after this body, so its files outlast the helper.
    target.reset();
    repository.reset();
    players.reset();
    metadataStore.reset();
    sessionStore.reset();
    helper.reset();
}

HomeScreenServices SoloFixture::services(std::shared_ptr<SoloStore> customStore)
{
    HomeScreenServices services;
    services.preferences = preferences.get();
    // An empty customStore selects the fixture's own store, shared with the screen, so what the
    // screen writes ends up in the real database.
    services.store = customStore ? std::move(customStore) : std::shared_ptr<SoloStore>(store);
    services.players = players.get();
    services.modeHooks = &modeHooks;
    // The one long wait among short ones: a test is over well before ten minutes, so auto-save
    // adds no writes of its own.
    services.timings.autoSave = std::chrono::minutes(10);
    services.timings.sessionWriteLimit = std::chrono::milliseconds(200);
    services.timings.modeChangeSaveLimit = std::chrono::milliseconds(150);
    services.timings.disconnectLimit = std::chrono::milliseconds(200);
    services.timings.savingDialogEmergency = std::chrono::milliseconds(2000);
    services.timings.modeChangeStep = std::chrono::milliseconds(10);
    services.timings.profileTrainingOff = std::chrono::milliseconds(10);
    services.connectionTiming.connectTimeoutMs = 2000;
    services.connectionTiming.statusDelayMs = 10;
    services.connectionTiming.echoFollowUpMs = 100;
    services.connectionTiming.nameFallbackMs = 200;
    services.connectionTiming.reconnectWaitMs = 50;
    return services;
}

std::unique_ptr<HomeScreenController> SoloFixture::makeScreen(training::SessionTimingPreset preset,
    std::optional<training::Session> resume, std::shared_ptr<SoloStore> customStore)
{
    return std::make_unique<HomeScreenController>(
        std::move(preset), std::move(resume), services(std::move(customStore)));
}

players::Player SoloFixture::addPlayer(const QString& name, training::EventType event)
{
    players::Player player;
    player.name = name;
    player.pin = storedTestPin();
    player.eventType = event;
    player.isAirPistol = event == training::EventType::airPistol10m;
    const auto created = run(players->createPlayer(player));
    // The value can be missing on two levels, and both are checked before the double dereference
    // below.
    if (!created->value || !*created->value) {
        throw std::runtime_error("the player could not be stored");
    }
    return **created->value;
}

training::SessionTimingPreset SoloFixture::preset(training::MatchMode mode, bool includeSighting,
    std::optional<players::Player> player, std::optional<training::EventType> event)
{
    training::SessionTimingPreset preset;
    preset.mode = mode;
    preset.includeSighting = includeSighting;
    // Only match40 gets 3000 seconds and 40 shots; any other mode, practice included, gets 4500
    // seconds and 60 shots.
    preset.matchDuration = std::chrono::seconds(mode == training::MatchMode::match40 ? 3000 : 4500);
    preset.shotCount = mode == training::MatchMode::match40 ? 40 : 60;
    preset.sightingDuration = std::chrono::seconds(900);
    if (player) {
        // The preset gets its own constant copy, so later changes to the caller's player do not
        // reach it.
        preset.player = std::make_shared<const players::Player>(*player);
    }
    preset.eventType = event;
    return preset;
}

} // namespace tarvex::solo::test

#include "moc_solo_test_fixture.cpp"
