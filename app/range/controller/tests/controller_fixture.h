#pragma once

#include "players/player.h"

#include "platform/preference_store.h"
#include "competition/competition_repository.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/ops/ops_log.h"
#include "storage/tests/fixture_rows.h"
#include "storage/tests/task_runner.h"
#include "target/connection_health.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/network_scan.h"
#include "tests/support/fake_target.h"
#include "tests/support/loopback_hosts.h"
#include "training/session_repository.h"
#include "training/tests/session_fixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarvex::range::test
{

using storage::test::run;
using storage::test::start;

// Waits short enough for tests, in the protocol's order.
inline ControllerTiming fastControllerTiming()
{
    ControllerTiming timing;
    timing.links.connectTimeoutMs = 2000;
    timing.links.echoWindowMs = 150;
    timing.links.ackTimeoutMs = 400;
    timing.links.reconnectConnectTimeoutMs = 500;
    timing.links.releaseWaitMs = 20;
    // The periodic ticks run only when a test starts them by hand or shortens them.
    timing.links.autoReconnectIntervalMs = 3600000;
    timing.links.livenessIntervalMs = 3600000;
    timing.reconcileDelayMs = 10;
    return timing;
}

// An active competition (id "17", relay 2) over the given lanes.
inline CompetitionContext competitionRelayOn(const QList<int>& lanes)
{
    CompetitionContext context;
    context.active = true;
    tarvex::competition::Competition competition;
    competition.id = QStringLiteral("17");
    competition.name = QStringLiteral("Autumn Cup");
    competition.useDecimalScoringForAR = true;
    context.competition = competition;
    tarvex::competition::Relay relay;
    relay.id = QStringLiteral("relay-2");
    relay.relayNumber = 2;
    context.relay = relay;
    for (int lane : lanes) {
        Assignment assignment;
        assignment.laneNumber = lane;
        context.assignments.append(assignment);
    }
    return context;
}

// The relay lines (">" + JSON) of one type the target received, in order.
inline QList<Json> relayLinesOf(const tarvex::test::FakeTarget& target, const QString& type)
{
    QList<Json> out;
    for (const QString& line : target.receivedLines()) {
        if (!line.startsWith(QLatin1Char('>'))) {
            continue;
        }
        const Json message = Json::parse(line.mid(1).toStdString(), nullptr, false);
        if (message.is_object() && message.value("type", std::string()) == type.toStdString()) {
            out.append(message);
        }
    }
    return out;
}

// The shooter a test puts on lane n.
inline tarvex::players::Player laneShooter(int lane)
{
    tarvex::players::Player player;
    player.id = QStringLiteral("player%1").arg(lane);
    player.name = QStringLiteral("Shooter %1").arg(lane);
    return player;
}

inline QString laneMacFor(int n)
{
    return QStringLiteral("AA:BB:CC:00:00:%1").arg(n, 2, 16, QLatin1Char('0')).toUpper();
}

// A home, a database, a training-record repository and a controller over them.
struct ControllerFixture {
    explicit ControllerFixture(ControllerTiming timing = fastControllerTiming(),
        target::NetworkScan* scan = nullptr, bool withCompetition = false)
        : repository(std::make_unique<training::SessionRepository>(*session.store, session.players))
        , competitionRepo(withCompetition
                  ? std::make_unique<tarvex::competition::CompetitionRepository>(*session.helper)
                  : nullptr)
        , opsLog(session.helper.get(), {}, session.home->filePath(QStringLiteral("docs")))
        , health(session.helper.get())
        , preferences(session.home->filePath(QStringLiteral("prefs.ini")))
    {
        rebuild(timing, [scan](ControllerParts& parts) { parts.scan = scan; });
    }

    // Over a loopback scan made beforehand. The controller's guard of its live targets replaces
    // the scan's guard of the other loopback addresses; both are kept, so that another test's
    // target on another loopback address and the same port is never swept in.
    ControllerFixture(ControllerTiming timing, target::test::LoopbackScan& scanHome, bool withCompetition = false)
        : ControllerFixture(timing, scanHome.scan.get(), withCompetition)
    {
        m_otherHosts = [&scanHome] { return tarvex::test::loopbackHostsOtherThan(scanHome.hosts); };
        guardScan(scanHome.scan.get());
    }

    // The controller built again over the same home, with the parts the test adds.
    void rebuild(ControllerTiming timing, const std::function<void(ControllerParts&)>& adjust)
    {
        controller.reset();
        ControllerParts parts;
        parts.lanes = &lanes;
        parts.opsLog = &opsLog;
        parts.sessions = repository.get();
        parts.database = session.helper.get();
        parts.health = &health;
        parts.preferences = &preferences;
        parts.competition = competitionRepo.get();
        adjust(parts);
        controller = std::make_unique<ControllerService>(parts, timing);
        guardScan(parts.scan);
    }

    void guardScan(target::NetworkScan* scan)
    {
        if (scan == nullptr || !m_otherHosts) {
            return;
        }
        scan->setProtectedIpsProvider([this] {
            QSet<QString> guarded = m_otherHosts();
            if (controller) {
                guarded.unite(controller->links().protectedHosts());
            }
            return guarded;
        });
    }
    std::function<QSet<QString>()> m_otherHosts;

    ~ControllerFixture()
    {
        controller.reset();
        targets.clear();
        competitionRepo.reset();
        repository.reset();
    }

    // A target on 127.0.0.<host>, named "Lane NN" and with its own MAC, granting the lock.
    tarvex::test::FakeTarget& addTarget(int lane, int host)
    {
        auto target = std::make_unique<tarvex::test::FakeTarget>();
        const bool listening = target->listen(0, QStringLiteral("127.0.0.%1").arg(host));
        Q_ASSERT(listening);
        Q_UNUSED(listening);
        target->setIdentity(QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')), laneMacFor(lane));
        target->setLockMode(tarvex::test::FakeTarget::LockMode::grant);
        targets.push_back(std::move(target));
        return *targets.back();
    }

    static target::DiscoveredDevice deviceOf(
        const tarvex::test::FakeTarget& target, std::optional<QString> name = {})
    {
        target::DiscoveredDevice device;
        device.ip = target.host();
        device.port = target.port();
        device.name = name;
        return device;
    }

    static QString keyOf(const tarvex::test::FakeTarget& target)
    {
        return target::hostPortLabel(target.host(), target.port());
    }

    bool registerTarget(const tarvex::test::FakeTarget& target, std::optional<QString> name = std::nullopt,
        std::optional<int> lane = std::nullopt, QString* message = nullptr)
    {
        auto onMessage = [message](const QString& text) {
            if (message != nullptr) {
                *message = text;
            }
        };
        const auto done
            = run(controller->links().registerTargetSocket(deviceOf(target, name), lane, onMessage), 10000);
        return done->done && done->value.value_or(false);
    }

    // A shooter row and an open training session for the lane, as the dashboard's start opens them.
    QString openTrainingSession(int lane, training::EventType event, training::MatchMode mode)
    {
        const QString player = QStringLiteral("player%1").arg(lane);
        storage::test::insertPlayer(*session.db, player);
        return run(repository->startLaneSession(event, lane, mode, player))
            ->value.value_or(std::nullopt)
            .value_or(QString());
    }

    training::test::SessionFixture session;
    std::unique_ptr<training::SessionRepository> repository;
    std::unique_ptr<tarvex::competition::CompetitionRepository> competitionRepo;
    LaneManager lanes;
    OpsLog opsLog;
    target::ConnectionHealth health;
    PreferenceStore preferences;
    std::vector<std::unique_ptr<tarvex::test::FakeTarget>> targets;
    std::unique_ptr<ControllerService> controller;
};

} // namespace tarvex::range::test
