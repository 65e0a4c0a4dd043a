#pragma once

#include "platform/preference_store.h"
#include "players/player.h"
#include "players/player_repository.h"
#include "solo/screen/database_solo_store.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/screen/solo_store.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"
#include "training/session_metadata_store.h"
#include "training/session_repository.h"
#include "training/session_store.h"
#include "training/session_timing_preset.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace tarvex::solo::test
{

using storage::test::run;
using storage::test::start;

// Lets writes that hang go on when the test says so.
class Gate : public QObject
{
    Q_OBJECT

public:
    // The flag is set before the signal, so writes resumed by it and writes started later both
    // find the gate open. Nothing closes it again; a second hang needs a new Gate.
    void open()
    {
        m_open = true;
        Q_EMIT opened();
    }
    bool isOpen() const { return m_open; }

Q_SIGNALS:
    void opened();

private:
    bool m_open = false;
};

// A store whose writes succeed, fail or hang, each on its own; it records what it was given.
class FakeSoloStore : public SoloStore
{
public:
    // A hanging write ends as a success once the gate opens. With the gate already open, hang acts
    // like succeed.
    enum class Outcome { succeed, fail, hang };

    // An outcome is read when the write starts, so changing it later has no effect on a write that
    // already hangs.
    Outcome session = Outcome::succeed;
    Outcome finals = Outcome::succeed;
    Outcome threePositions = Outcome::succeed;
    Outcome metadata = Outcome::succeed;
    Outcome player = Outcome::succeed;
    // Shared by all kinds of write: opening it releases every write that is waiting on it.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    QList<training::Session> sessions;
    // Only the JSON is kept. The id that came with it is dropped, so these lists cannot tell which
    // session a state belonged to.
    QList<Json> finalsStates;
    QList<Json> threePositionStates;
    QList<training::SessionMetadata> metadataRecords;
    QList<Json> playerColumns;
    // What the loads answer.
    Json metadataRow = Json::object();
    // Empty means that no state is stored, which is the default. The metadata row has no such case
    // and starts as an empty object.
    std::optional<Json> storedFinals;
    std::optional<Json> storedThreePositions;

    QCoro::Task<> saveSession(training::Session value) override;
    QCoro::Task<> saveFinalsState(QString sessionId, Json state) override;
    QCoro::Task<> saveThreePositionState(QString sessionId, Json state) override;
    QCoro::Task<> updateSessionMetadata(training::SessionMetadata value) override;
    QCoro::Task<Json> loadSessionMetadataRow(QString sessionId) override;
    QCoro::Task<std::optional<Json>> loadFinalsState(QString sessionId) override;
    QCoro::Task<std::optional<Json>> loadThreePositionState(QString sessionId) override;
    QCoro::Task<int> updatePlayerColumns(QString playerId, Json columns) override;

private:
    QCoro::Task<> settle(Outcome outcome, const char* what);
};

// An ISSF finals controller that only keeps its phase and counts what is done to it.
class FakeFinalsController : public SoloFinalsController
{
public:
    // A test can set this directly to place the controller in a phase without adding an entry to
    // moves.
    FinalsPhase currentPhase = FinalsPhase::firstStage;
    int attachCount = 0;
    int detachCount = 0;
    int disposeCount = 0;
    int skipCount = 0;
    QList<FinalsPhase> moves;

    FinalsPhase phase() const override { return currentPhase; }
    // Accepts any phase in any order, even the current one, so moves lists the requests and not
    // just real changes.
    void moveToPhase(FinalsPhase phase) override
    {
        currentPhase = phase;
        moves.append(phase);
    }
    // Looked up from the current phase on each call; no timer runs here, so the value does not
    // count down.
    std::chrono::seconds phaseTime() const override { return finalsPhaseTime(currentPhase); }
    // Only counted. The phase stays as it is and moves gets no entry, so a test that needs the
    // next phase must set it.
    void skipPhaseManually() override { ++skipCount; }
    void attach(HomeScreenController&) override { ++attachCount; }
    void detach() override { ++detachCount; }
    void dispose() override { ++disposeCount; }
};

// Mode hooks that record the mode starts and hand out a fake finals controller.
class RecordingModeHooks : public SoloModeHooks
{
public:
    QStringList calls;
    // Borrowed view of the controller handed out last, null before the first one. The caller of
    // createFinalsController owns the object, so this is valid only while that owner keeps it.
    FakeFinalsController* finals = nullptr;

    // The starts only leave their name in the list, in call order; the screen passed in is not
    // touched.
    void initTxChallenger(HomeScreenController&) override { calls << QStringLiteral("initTxChallenger"); }
    void initTxSpread(HomeScreenController&) override { calls << QStringLiteral("initTxSpread"); }
    void initCatchMe(HomeScreenController&) override { calls << QStringLiteral("initCatchMe"); }
    void initShadowMatch(HomeScreenController&) override { calls << QStringLiteral("initShadowMatch"); }
    void initChampSim(HomeScreenController&) override { calls << QStringLiteral("initChampSim"); }
    void initRankMe(HomeScreenController&) override { calls << QStringLiteral("initRankMe"); }
    void initTxFinals(HomeScreenController&) override { calls << QStringLiteral("initTxFinals"); }
    void initShadowFinals(HomeScreenController&) override { calls << QStringLiteral("initShadowFinals"); }
    std::unique_ptr<SoloFinalsController> createFinalsController(HomeScreenController&) override
    {
        auto controller = std::make_unique<FakeFinalsController>();
        // Taken before the return hands over ownership, as the local pointer is empty afterwards.
        finals = controller.get();
        return controller;
    }
};

// A fresh home with its database, preference store and a fake target on loopback, whose address
// is stored before any screen starts.
struct SoloFixture {
    // Throws if the fake target cannot listen, so a fixture that exists has a target with a usable
    // port.
    SoloFixture();
    ~SoloFixture();

    // Short waits, so the limits are reached quickly.
    HomeScreenServices services(std::shared_ptr<SoloStore> customStore = {});
    std::unique_ptr<HomeScreenController> makeScreen(training::SessionTimingPreset preset,
        std::optional<training::Session> resume = std::nullopt, std::shared_ptr<SoloStore> customStore = {});

    // A stored player of that event.
    players::Player addPlayer(const QString& name, training::EventType event);

    // Static because it needs neither database nor target. Without an event the preset's event
    // type stays empty, even if the player has one.
    static training::SessionTimingPreset preset(training::MatchMode mode, bool includeSighting = false,
        std::optional<players::Player> player = std::nullopt,
        std::optional<training::EventType> event = std::nullopt);

    // Declared first and so released last: the preference file and the database lie inside it.
    std::unique_ptr<tarvex::test::TestHome> home;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<storage::DatabaseHelper> helper;
    std::unique_ptr<training::SessionStore> sessionStore;
    std::unique_ptr<training::SessionMetadataStore> metadataStore;
    std::unique_ptr<players::PlayerRepository> players;
    std::unique_ptr<training::SessionRepository> repository;
    std::shared_ptr<DatabaseSoloStore> store;
    std::unique_ptr<tarvex::test::FakeTarget> target;
    // Each screen gets the address of this one object, so the calls of several screens gather in
    // one list.
    RecordingModeHooks modeHooks;
};

} // namespace tarvex::solo::test
