#pragma once

#include "platform/preference_store.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/tests/controller_fixture.h"
#include "range/display_link/controller_display_link.h"
#include "range/ops/ops_log.h"
#include "storage/tests/fixture_rows.h"
#include "storage/tests/task_runner.h"
#include "target/connection_health.h"
#include "target/discovered_device.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "training/session_repository.h"
#include "training/tests/session_fixture.h"

#include <memory>
#include <vector>

namespace tarvex::range::test
{

inline WsServerSettings displayLinkSettings()
{
    WsServerSettings settings;
    settings.bindAddress = QHostAddress::LocalHost;
    settings.port = 0;
    settings.discoveryPort = 0;
    return settings;
}

// A home and database, the real controller over them and its display link on loopback port 0.
struct DisplayLinkFixture {
    explicit DisplayLinkFixture(
        ControllerTiming timing = fastControllerTiming(), WsServerSettings settings = displayLinkSettings())
        : repository(std::make_unique<training::SessionRepository>(*session.store, session.players))
        , opsLog(session.helper.get(), {}, session.home->filePath(QStringLiteral("docs")))
        , health(session.helper.get())
        , preferences(session.home->filePath(QStringLiteral("prefs.ini")))
        , link(std::make_unique<ControllerDisplayLink>(
              lanes, opsLog, session.helper.get(), std::move(settings)))
    {
        ControllerParts parts;
        parts.lanes = &lanes;
        parts.opsLog = &opsLog;
        parts.sessions = repository.get();
        parts.database = session.helper.get();
        parts.health = &health;
        parts.preferences = &preferences;
        parts.displays = link.get();
        controller = std::make_unique<ControllerService>(parts, timing);
        link->attach(*controller);
        tarvex::test::waitUntil([this] { return link->isWired(); });
    }

    ~DisplayLinkFixture()
    {
        link->dispose();
        controller.reset();
        link.reset();
        targets.clear();
        repository.reset();
    }

    quint16 port() { return link->server().port(); }

    tarvex::test::FakeTarget& addTarget(int lane, int host)
    {
        auto target = std::make_unique<tarvex::test::FakeTarget>();
        const bool listening = target->listen(0, QStringLiteral("127.0.0.%1").arg(host));
        Q_ASSERT(listening);
        Q_UNUSED(listening);
        target->setIdentity(QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')),
            QStringLiteral("AA:BB:CC:00:01:%1").arg(lane, 2, 16, QLatin1Char('0')).toUpper());
        target->setLockMode(tarvex::test::FakeTarget::LockMode::grant);
        targets.push_back(std::move(target));
        return *targets.back();
    }

    bool registerTarget(const tarvex::test::FakeTarget& target, int lane)
    {
        target::DiscoveredDevice device;
        device.ip = target.host();
        device.port = target.port();
        device.name = QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0'));
        const auto done = storage::test::run(
            controller->links().registerTargetSocket(device, lane, [](const QString&) {}), 10000);
        return done->done && done->value.value_or(false);
    }

    static players::Player shooterFor(int lane)
    {
        players::Player player;
        player.id = QStringLiteral("player%1").arg(lane);
        player.name = QStringLiteral("Shooter %1").arg(lane);
        return player;
    }

    // Lanes 1..count each with a registered target, configured and shooting in the match phase.
    bool startLanes(int count, int hostBase = 100, SessionType type = SessionType::unlimited)
    {
        for (int lane = 1; lane <= count; ++lane) {
            tarvex::test::FakeTarget& target = addTarget(lane, hostBase + lane);
            if (!registerTarget(target, lane)) {
                return false;
            }
            lanes.configureLane(
                lane, shooterFor(lane), training::EventType::airRifle10m, type, RuleSet::issf, true);
            lanes.startLaneSession(lane, training::MatchPhase::match);
        }
        return true;
    }

    tarvex::test::FakeTarget& target(int lane) { return *targets[static_cast<std::size_t>(lane - 1)]; }

    static Json shotFor(int lane, int i)
    {
        return Json { { "x", ((i * 7 + lane) % 13) * 0.31 - 1.9 }, { "y", ((i * 5) % 11) * 0.27 - 1.4 },
            { "ts", qint64(1765000000000) + lane * 1000000 + i * 1000 } };
    }

    void sendShots(int lane, int from, int to)
    {
        QByteArray bytes;
        for (int i = from; i < to; ++i) {
            bytes += QByteArray::fromStdString(shotFor(lane, i).dump()) + '\n';
        }
        target(lane).sendRaw(bytes);
    }

    training::test::SessionFixture session;
    std::unique_ptr<training::SessionRepository> repository;
    LaneManager lanes;
    OpsLog opsLog;
    target::ConnectionHealth health;
    PreferenceStore preferences;
    std::unique_ptr<ControllerDisplayLink> link;
    std::vector<std::unique_ptr<tarvex::test::FakeTarget>> targets;
    std::unique_ptr<ControllerService> controller;
};

} // namespace tarvex::range::test
