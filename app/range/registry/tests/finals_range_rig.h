#pragma once

#include "competition/competition_records.h"
#include "shell/application_services.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_tv_fanout.h"
#include "players/player.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_display_registry.h"
#include "range/ops/ops_log.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "composition/service_registry.h"
#include "storage/database_helper.h"
#include "training/target_geometry.h"

#include <QCoroTask>
#include <QSet>
#include <QTest>

#include <cmath>
#include <map>

#include "app/competition/finals/tests/manual_finals_clock.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tarvex::range::finals_test
{

inline constexpr int kFinalists = 8;
inline constexpr int kSpareLane = 9;

// Lane L scores 10.0 + L/10, so lane 1 goes out first and lane 8 wins.
inline double laneScore(int lane)
{
    return 10.0 + lane / 10.0;
}

// The distance from the centre (mm) of the middle of the band that scores the decimal on an air
// rifle face: the target reports a place, the controller scores it.
inline double radiusFor(double decimal)
{
    static std::map<int, double> cache;
    const int tenths = static_cast<int>(std::lround(decimal * 10));
    if (const auto found = cache.find(tenths); found != cache.end()) {
        return found->second;
    }
    const auto geometry = training::targetGeometryFor(training::EventType::airRifle10m);
    double first = -1.0;
    double last = -1.0;
    for (double r = 0.0; r < 30.0; r += 0.0005) {
        const training::PositionScore scored = training::scorePosition(*geometry, r, 0.0);
        if (std::lround(scored.decimalScore * 10) == tenths) {
            if (first < 0) {
                first = r;
            }
            last = r;
        }
    }
    Q_ASSERT(first >= 0);
    cache[tenths] = (first + last) / 2.0;
    return cache[tenths];
}

// The relay lines (">{...}") a target received of one type, in order.
inline QList<Json> relayMessages(const test::FakeTarget& target, const char* type)
{
    QList<Json> messages;
    for (const QString& line : target.receivedLines()) {
        if (!line.startsWith(QLatin1Char('>'))) {
            continue;
        }
        const Json message = Json::parse(line.mid(1).toStdString(), nullptr, false);
        if (message.is_object() && message.value("type", std::string()) == type) {
            messages.append(message);
        }
    }
    return messages;
}

inline QList<Json> relayData(const test::FakeTarget& target, const char* type)
{
    QList<Json> data;
    for (const Json& message : relayMessages(target, type)) {
        data.append(message.value("data", Json::object()));
    }
    return data;
}

// The acknowledged relay messages are sent again until the target answers; each send has its own id.
inline QSet<QString> relayIds(const test::FakeTarget& target, const char* type)
{
    QSet<QString> ids;
    for (const Json& message : relayMessages(target, type)) {
        ids.insert(QString::fromStdString(message.value("msgId", std::string())));
    }
    return ids;
}

inline QStringList compPhases(const test::FakeTarget& target)
{
    QStringList phases;
    for (const Json& command : target.receivedCommands(QStringLiteral("COMP_PHASE"))) {
        phases.append(QString::fromStdString(command.value("COMP_PHASE", std::string())));
    }
    return phases;
}

inline QList<int> timerValues(const test::LaneTabletClient& tablet)
{
    QList<int> values;
    for (const Json& frame : tablet.framesOfType(QStringLiteral("lane_finals_timer"))) {
        values.append(frame.at("remaining").get<int>());
    }
    return values;
}

inline QList<int> relayTimerValues(const test::FakeTarget& target)
{
    QList<int> values;
    for (const Json& data : relayData(target, "FINALS_TIMER")) {
        values.append(data.at("remaining").get<int>());
    }
    return values;
}

inline QList<int> countingDown(int from, int to)
{
    QList<int> values;
    for (int v = from; v >= to; --v) {
        values.append(v);
    }
    return values;
}

// The application's services, the range's and its controller on the locator, the lane display
// links on free ports; the finals run on the test's clock when one is given.
inline std::shared_ptr<ControllerService> startRange(
    shell::ServiceLocator& locator, const std::shared_ptr<finals::FinalsClock>& clock = nullptr)
{
    QCoro::waitFor(composition::runServiceLocator(tarvex::test::registry()));
    if (clock) {
        locator.registerInstance<finals::FinalsClock>(clock);
    }
    WsServerSettings links;
    links.port = 0;
    links.discoveryPort = 0;
    setDisplayLinkSettings(links);
    registerRangeServices(locator);
    return startControllerService(locator);
}

// The started range's display link once its server listens and its services are wired; none if
// it does not get there.
inline ControllerDisplayLink* wiredDisplayLink()
{
    ControllerDisplayLink* link = runningDisplayLink();
    return link != nullptr && test::waitUntil([link] { return link->isWired(); }) ? link : nullptr;
}

// What a rig's set-up got to. Q_ASSERT is compiled out of these builds, so a set-up that did not
// finish (a slow loaded machine) has to say so, or the test goes on over what is missing.
struct RigSetup {
    // False, with the step it stopped at, once a step failed; later steps are not recorded.
    bool need(bool done, const char* step)
    {
        if (!done && ready) {
            ready = false;
            failure = QString::fromLatin1(step);
        }
        return done;
    }

    bool ready = true;
    QString failure;
};

// A target on 127.0.0.(40 + lane) that keeps its shots, connected as the lane's.
inline QCoro::Task<bool> connectTarget(ControllerService& controller, test::FakeTarget& target, int lane)
{
    if (!target.listen(0, QStringLiteral("127.0.0.%1").arg(40 + lane))) {
        co_return false;
    }
    target.setIdentity(QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')),
        QStringLiteral("AA:BB:CC:00:00:%1").arg(lane, 2, 10, QLatin1Char('0')));
    target.setLockMode(test::FakeTarget::LockMode::grant);
    target.setBlackBoxMode();
    target::DiscoveredDevice device;
    device.ip = target.host();
    device.port = target.port();
    co_return co_await controller.links().registerTargetSocket(device, lane, [](const QString&) {});
}

// A competition's final of eight on lanes 1 to 8 in the home's database ("final-ar").
inline finals::Final seedFinal(finals::FinalsRepository& repository)
{
    storage::Database& db = *QCoro::waitFor(tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->database());
    namespace comp = tarvex::competition;
    comp::Competition cup = comp::newCompetition(QStringLiteral("Winter Cup"), QDateTime::currentDateTime());
    db.insert(QStringLiteral("competitions"), comp::competitionToMap(cup));
    comp::CompEvent event = comp::newCompEvent(cup.id, training::EventType::airRifle10m, training::MatchMode::match60,
        comp::Gender::men, comp::ParticipantCategory::open, comp::RuleSet::issf);
    db.insert(QStringLiteral("comp_events"), comp::compEventToMap(event));

    finals::Final final = finals::newFinal(cup.id, QStringLiteral("airRifle10m"));
    final.id = QStringLiteral("final-ar");
    QList<finals::FinalsEntry> entries;
    for (int lane = 1; lane <= kFinalists; ++lane) {
        comp::CompPlayer player = comp::newCompPlayer(cup.id, QStringLiteral("Finalist %1").arg(lane));
        db.insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
        finals::FinalsEntry entry = finals::newFinalsEntry(final.id, player.name, finals::QualSource::issfElectronic);
        entry.id = QStringLiteral("entry-%1").arg(lane);
        entry.playerId = player.id;
        entry.lane = lane;
        entry.startRank = lane;
        entries.append(entry);
    }
    QCoro::waitFor(repository.saveNewFinalWithEntries(final, entries, {}));
    return final;
}

// The registry's range controller with its display link on loopback, a competition's final of eight
// on eight loopback targets (a spare on lane 9), and lane displays on lanes 3 and 5.
struct RangeRig : RigSetup {
    RangeRig()
    {
        auto& locator = tarvex::test::registry();
        controller = startRange(locator, clock);
        if (!need(controller != nullptr, "the controller did not start")) {
            return;
        }
        link = wiredDisplayLink();
        if (!need(link != nullptr, "the display link was not wired")) {
            return;
        }

        repository = locator.lookup<finals::FinalsRepository>();
        final = seedFinal(*repository);

        // All at once, as the range connects them: each link waits for its ECHO window.
        std::vector<QCoro::Task<bool>> connecting;
        for (int lane = 1; lane <= kSpareLane; ++lane) {
            auto target = std::make_unique<test::FakeTarget>();
            connecting.push_back(connectTarget(*target, lane));
            targets[lane] = std::move(target);
        }
        for (QCoro::Task<bool>& link : connecting) {
            need(QCoro::waitFor(std::move(link)), "a target did not connect");
        }
        for (int lane : { 3, 5 }) {
            auto tablet
                = std::make_unique<test::LaneTabletClient>(lane, QStringLiteral("tablet-%1").arg(lane));
            if (!need(tablet->open(link->server().port()), "a lane display did not open")) {
                return;
            }
            tablet->hello();
            tablets[lane] = std::move(tablet);
        }
        need(test::waitUntil([this] { return link->registry()->count() == 2; }), "the lane displays did not join");
        lookupSession();
    }

    ~RangeRig()
    {
        tablets.clear();
        if (session) {
            session->closeFinal();
        }
        session.reset();
        if (controller) {
            controller->dispose();
        }
        controller.reset();
        targets.clear();
        tarvex::test::registry().reset();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    // The session as the registry builds it, with the confirmation gate of the stored settings.
    void lookupSession()
    {
        session = tarvex::test::registry().lookup<finals::FinalsSessionService>();
        need(session && test::waitUntil([this] { return session->confirmGateEnabled(); }),
            "the finals session did not load its settings");
    }

    // What a restart does to the session: it goes, a new one is built over the same database.
    void restartSession()
    {
        auto& locator = tarvex::test::registry();
        session.reset();
        locator.resetLazySingleton<finals::FinalsTvFanout>();
        locator.resetLazySingleton<finals::FinalsSessionService>();
        lookupSession();
    }

    QCoro::Task<bool> connectTarget(test::FakeTarget& target, int lane)
    {
        return finals_test::connectTarget(*controller, target, lane);
    }

    QString db(const QString& query) const
    {
        return test::sqliteRead(tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath(), query);
    }

    // Every pending write of the session has reached the file.
    void settle() const { QTest::qWait(30); }

    const finals::FinalsEngineState& state() const { return session->engine()->state(); }

    int shotsOf(int lane) const
    {
        const finals::FinalsLaneState* entry = state().entryOnLane(lane);
        return entry != nullptr ? static_cast<int>(entry->shots.size()) : -1;
    }

    // The target on the lane fires a shot that scores the decimal.
    void fire(int lane, double decimal, test::FakeTarget* on = nullptr)
    {
        ++shotsSent;
        const double r = radiusFor(decimal);
        const double angle = 0.37 * shotsSent;
        (on != nullptr ? on : targets.at(lane).get())
            ->sendShot(
                r * std::cos(angle), r * std::sin(angle), Json { { "ts", 1767261600000 + shotsSent } });
    }

    // The lanes' targets have acknowledged the firing phase, so the controller scores their shots in it.
    bool lanesIn(const QList<int>& lanes, training::MatchPhase phase) const
    {
        return test::waitUntil([this, &lanes, phase] {
            return std::all_of(lanes.begin(), lanes.end(), [this, phase](int lane) {
                const std::optional<LaneState> state = controller->lanes().getLane(lane);
                return state && state->phase == phase;
            });
        });
    }

    // Each armed lane fires once and the final has taken every shot.
    bool fireArmed()
    {
        const QList<int> lanes = state().armedLanes;
        if (!lanesIn(lanes, training::MatchPhase::match)) {
            return false;
        }
        QHash<int, int> before;
        for (int lane : lanes) {
            before[lane] = shotsOf(lane);
            fire(lane, laneScore(lane));
        }
        const bool taken = test::waitUntil([this, &lanes, &before] {
            return std::all_of(lanes.begin(), lanes.end(),
                [this, &before](int lane) { return shotsOf(lane) == before[lane] + 1; });
        });
        // A closed window has put the targets back to sighters before anything else happens.
        return taken && (!state().armedLanes.isEmpty() || lanesIn(lanes, training::MatchPhase::sighting));
    }

    std::shared_ptr<finals::test::ManualFinalsClock> clock
        = std::make_shared<finals::test::ManualFinalsClock>();
    test::TestHome home;
    std::shared_ptr<ControllerService> controller;
    ControllerDisplayLink* link = nullptr;
    finals::Final final;
    std::shared_ptr<finals::FinalsRepository> repository;
    std::shared_ptr<finals::FinalsSessionService> session;
    std::map<int, std::unique_ptr<test::FakeTarget>> targets;
    std::map<int, std::unique_ptr<test::LaneTabletClient>> tablets;
    int shotsSent = 0;
};

// Started, through the sighting and into Series 1.
inline bool intoSeriesOne(RangeRig& rig)
{
    if (!QCoro::waitFor(rig.session->startFinal(rig.final.id)).isEmpty()) {
        return false;
    }
    rig.session->sendFinalsCommand(finals::FinalsCommand::start);
    rig.clock->advance(300);
    rig.session->sendFinalsCommand(finals::FinalsCommand::beginShooting);
    return rig.state().stage == finals::FinalsStage::series1 && rig.state().armedLanes.size() == kFinalists;
}

// Series 1 shot and confirmed, and the first shot of series 2 taken on every lane.
inline bool intoSeriesTwo(RangeRig& rig)
{
    if (!intoSeriesOne(rig)) {
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        if (!rig.fireArmed()) {
            return false;
        }
    }
    rig.session->confirmWindow();
    rig.session->sendFinalsCommand(finals::FinalsCommand::nextStage);
    return rig.fireArmed();
}

inline QList<int> activeLanes(const finals::FinalsEngineState& state)
{
    QList<int> lanes;
    for (const finals::FinalsLaneState& entry : state.entries) {
        if (!entry.eliminated) {
            lanes.append(entry.lane);
        }
    }
    return lanes;
}

inline bool opsEventSays(const ControllerService& controller, const QString& message)
{
    const QList<OpsEvent> events = const_cast<ControllerService&>(controller).opsLog().allOpsEvents();
    return std::any_of(
        events.begin(), events.end(), [&message](const OpsEvent& event) { return event.message == message; });
}

} // namespace tarvex::range::finals_test
