// A headless range controller for process tests, benchmarks and a manual try:
// the real ControllerService and its display link over the home it is started
// with (its tarvex.db), the targets of its command line registered on their
// lanes and each lane shooting with an open training session.
//   tarvex_controller_host [--ws-port N] [--discovery-port N] [--db PATH]
//       [--session unlimited|match60] [--max-tablets N] [--target HOST:PORT:LANE]...
// It prints "ws-port N", "discovery-port N" and, once every target is
// registered, "ready N" (the lanes that shoot), each on its own line.
#include "platform/network_environment.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/controller_display_link.h"
#include "range/ops/ops_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/connection_health.h"
#include "target/discovered_device.h"
#include "training/session_player_access.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <QCoroTask>

#include <cstdio>
#include <memory>

using namespace tarvex;
using namespace tarvex::range;

namespace
{

class HostPlayerAccess : public training::SessionPlayerAccess
{
public:
    QCoro::Task<std::optional<int>> addCompletedSession(QString) override { co_return std::nullopt; }
};

struct HostTarget {
    QString host;
    quint16 port = 0;
    int lane = 0;
};

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

struct Host {
    Host(const QString& dbPath, WsServerSettings settings)
        : helper(storage::StorageSettings { dbPath })
        , store(helper)
        , repository(store, players)
        , opsLog(&helper)
        , health(&helper)
        , link(lanes, opsLog, &helper, std::move(settings))
    {
        ControllerParts parts;
        parts.lanes = &lanes;
        parts.opsLog = &opsLog;
        parts.sessions = &repository;
        parts.database = &helper;
        parts.health = &health;
        parts.displays = &link;
        ControllerTiming timing;
        timing.links.autoReconnectIntervalMs = 3600000;
        timing.links.livenessIntervalMs = 3600000;
        controller = std::make_unique<ControllerService>(parts, timing);
        link.attach(*controller);
    }

    QCoro::Task<int> start(QList<HostTarget> targets, SessionType type)
    {
        storage::Database* db = co_await helper.database();
        int shooting = 0;
        for (const HostTarget& target : targets) {
            target::DiscoveredDevice device;
            device.ip = target.host;
            device.port = target.port;
            const bool registered = co_await controller->links().registerTargetSocket(device, target.lane);
            if (!registered) {
                say(QStringLiteral("failed %1").arg(target.lane));
                continue;
            }
            const QString playerId = QStringLiteral("host-player-%1").arg(target.lane);
            if (db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { Json(playerId) }).isEmpty()) {
                db->insert(QStringLiteral("players"),
                    Json { { "id", playerId }, { "name", QStringLiteral("Shooter %1").arg(target.lane) },
                        { "createdAt", "t" }, { "updatedAt", "t" }, { "pin", "1" } });
            }
            players::Player shooter;
            shooter.id = playerId;
            shooter.name = QStringLiteral("Shooter %1").arg(target.lane);
            lanes.configureLane(target.lane, shooter, training::EventType::airRifle10m, type, RuleSet::issf, true);
            lanes.startLaneSession(target.lane, training::MatchPhase::match);
            co_await repository.startLaneSession(training::EventType::airRifle10m, target.lane,
                type == SessionType::match60 ? training::MatchMode::match60 : training::MatchMode::practice, playerId);
            ++shooting;
        }
        co_return shooting;
    }

    storage::DatabaseHelper helper;
    training::SessionStore store;
    HostPlayerAccess players;
    training::SessionRepository repository;
    LaneManager lanes;
    OpsLog opsLog;
    target::ConnectionHealth health;
    ControllerDisplayLink link;
    std::unique_ptr<ControllerService> controller;
};

QCoro::Task<> run(Host& host, QList<HostTarget> targets, SessionType type)
{
    const int shooting = co_await host.start(std::move(targets), type);
    say(QStringLiteral("ready %1").arg(shooting));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ QStringLiteral("ws-port"), QStringLiteral("WebSocket and HTTP port"), QStringLiteral("port"), QStringLiteral("11090") });
    parser.addOption({ QStringLiteral("discovery-port"), QStringLiteral("UDP discovery port"), QStringLiteral("port"), QStringLiteral("11091") });
    parser.addOption({ QStringLiteral("db"), QStringLiteral("database file"), QStringLiteral("path"),
        QDir::home().filePath(QStringLiteral("tarvex.db")) });
    parser.addOption({ QStringLiteral("session"), QStringLiteral("unlimited or match60"), QStringLiteral("type"), QStringLiteral("unlimited") });
    parser.addOption({ QStringLiteral("max-tablets"), QStringLiteral("registered lane tablets at most"), QStringLiteral("count"), QStringLiteral("150") });
    parser.addOption({ QStringLiteral("target"), QStringLiteral("a lane target"), QStringLiteral("host:port:lane") });
    parser.process(app);
    QList<HostTarget> targets;
    for (const QString& targetArg : parser.values(QStringLiteral("target"))) {
        const QStringList parts = targetArg.split(QLatin1Char(':'));
        HostTarget target;
        if (parts.size() == 3) {
            target.host = parts[0];
            target.port = static_cast<quint16>(parts[1].toUInt());
            target.lane = parts[2].toInt();
        }
        if (target.port == 0 || target.lane < 1 || !NetworkEnvironment::isAllowedPeer(QHostAddress(target.host))) {
            std::fprintf(stderr, "bad target %s\n", qPrintable(targetArg));
            return 2;
        }
        targets.append(target);
    }
    WsServerSettings settings;
    settings.port = static_cast<quint16>(parser.value(QStringLiteral("ws-port")).toUInt());
    settings.discoveryPort = static_cast<quint16>(parser.value(QStringLiteral("discovery-port")).toUInt());
    settings.maxLaneDisplays = parser.value(QStringLiteral("max-tablets")).toInt();
    const SessionType type
        = parser.value(QStringLiteral("session")) == QLatin1String("match60") ? SessionType::match60 : SessionType::unlimited;
    Host host(parser.value(QStringLiteral("db")), settings);
    say(QStringLiteral("ws-port %1").arg(host.link.server().port()));
    say(QStringLiteral("discovery-port %1").arg(host.link.server().discoveryPort()));
    QTimer::singleShot(0, &app, [&host, targets, type] { run(host, targets, type); });
    return app.exec();
}
