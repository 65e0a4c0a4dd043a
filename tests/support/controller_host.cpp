// A headless range controller for process tests, benchmarks and a manual try:
// the real ControllerService and its display link over the home it is started
// with (its tarvex.db), the targets of its command line registered on their
// lanes and each lane shooting with an open training session.
//   tarvex_controller_host [--ws-port N] [--discovery-port N] [--db PATH]
//       [--session unlimited|match60] [--max-tablets N] [--target HOST:PORT:LANE]...
//       [--relay RELAY_ID] [--resume --scan-port N [--scan-budget-ms N]] [--echo-window-ms N]
//       [--usb-volumes DIR] [--rtdb URL] [--auto-reconnect-ms N]
// It prints "ws-port N", "discovery-port N" and, once every target is
// registered, "ready N" (the lanes that shoot), each on its own line.
// --relay loads that relay of the home's competition rows onto the targets
// instead and prints "live L1,L2,..." with the lanes that went live; the
// lines "start" (every live lane's session in sighting), "match" (the
// relay's targets and lanes to match) and "sync" (the range officer's sync of every
// relay lane with its target's Black Box) on standard input then drive it, each
// answered with "done <line>". --resume runs the crash recovery of the active
// relay, finding its targets by a discovery round on the scan port, and
// prints "resumed N" (the targets found), or "not resumed". --usb-volumes runs
// the drive backup over that volumes folder (a loaded relay backs up to its
// "PEN" drive) and --rtdb publishes live results to that database.
// --auto-reconnect-ms turns on the reconnection of dropped lane targets at that interval.
// --wait-resume starts as the application does after a stop in a relay: the stored lanes of the
// active relay shown to their tablets ("waiting L1,L2,..."), and the crash recovery run (as --resume)
// only when the line "resume" comes on standard input.
// --practice sighting|match starts each lane's 60-shot practice match as the dashboard's start does
// (its Black Box on the target included) in that phase; the lines "skip L" (the lane's sighters
// skipped) and "shots L" (the lane's shots printed as "shots L S x,y ... M x,y ...") then drive it.
// The line "scan" runs one network scan and prints "devices KEY ..." with what it found.
#include "competition/competition_repository.h"
#include "competition/publishing/firebase_push_service.h"
#include "host/allocator_tuning.h"
#include "host/time_zone_once.h"
#include "platform/descriptor_limit.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/crash_recovery.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_resume.h"
#include "range/controller/stored_lane_preview.h"
#include "range/display_link/controller_display_link.h"
#include "range/live_publishing/controller_live_publishing.h"
#include "range/ops/ops_log.h"
#include "range/usb_backup/usb_backup_service.h"
#include "range/usb_resume/usb_resume_service.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/connection_health.h"
#include "target/discovered_device.h"
#include "target/network_scan.h"
#include "training/session_player_access.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include "tests/support/controller_host_io.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <QCoroTask>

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

using test::HostTarget;
using training::MatchPhase;

struct Host {
    Host(const QString& dbPath, WsServerSettings settings, quint16 scanPort, int scanBudgetMs,
        int echoWindowMs, const QString& usbVolumes, const QString& rtdb, int autoReconnectMs)
        : helper(storage::StorageSettings { dbPath })
        , store(helper)
        , repository(store, players)
        , competitions(helper)
        , opsLog(&helper)
        , health(&helper)
        , scan(nullptr, scanPort, target::kProbePort, scanTiming())
        , link(lanes, opsLog, &helper, std::move(settings))
    {
        ControllerParts parts;
        if (!usbVolumes.isEmpty()) {
            volumes = usbVolumes;
            usb = std::make_unique<range::usb_backup::UsbBackupService>(usbVolumes, usbSources());
            parts.usbBackup = usb.get();
        }
        if (!rtdb.isEmpty()) {
            push.configureFromDeployment(rtdb);
            live = std::make_unique<range::contest::ControllerLivePublishing>(push);
            range::contest::reportPublishingFailures(push, opsLog);
            parts.livePublishing = live.get();
        }
        parts.lanes = &lanes;
        parts.opsLog = &opsLog;
        parts.sessions = &repository;
        parts.database = &helper;
        parts.health = &health;
        parts.scan = &scan;
        parts.competition = &competitions;
        parts.displays = &link;
        ControllerTiming timing;
        timing.links.autoReconnectIntervalMs = autoReconnectMs > 0 ? autoReconnectMs : 3600000;
        timing.links.livenessIntervalMs = 3600000;
        timing.links.echoWindowMs = echoWindowMs;
        controller = std::make_unique<ControllerService>(parts, timing);
        link.attach(*controller);
        session = std::make_unique<CompSession>(*controller, &competitions, &helper);
        resume = std::make_unique<RelayResume>(*controller, *session, &competitions);
        CrashRecoveryTiming recoveryTiming;
        recoveryTiming.scanBudgetMs = scanBudgetMs;
        recovery
            = std::make_unique<CrashRecovery>(*controller, *resume, &scan, &competitions, recoveryTiming);
    }

    range::usb_backup::UsbBackupSources usbSources()
    {
        range::usb_backup::UsbBackupSources sources = competitionBackupSources(competitions);
        sources.laneCount = [this] { return static_cast<int>(lanes.laneNumbers().size()); };
        return sources;
    }

    // Discovery only: the announces of the targets, no sweep of the loopback range.
    static target::NetworkScanTiming scanTiming()
    {
        target::NetworkScanTiming timing;
        timing.broadcastIntervalMs = 100;
        timing.scanLimitMs = 3000;
        timing.resultDelayMs = 3000;
        timing.publishDelayMs = 20;
        return timing;
    }

    QCoro::Task<bool> registerTarget(const HostTarget& target)
    {
        target::DiscoveredDevice device;
        device.ip = target.host;
        device.port = target.port;
        const bool registered = co_await controller->links().registerTargetSocket(device, target.lane);
        if (!registered) {
            test::hostLine(QStringLiteral("failed %1").arg(target.lane));
        }
        co_return registered;
    }

    // The relay and its context from the home's competition rows, loaded onto the registered targets.
    QCoro::Task<QList<int>> loadRelay(QString relayId)
    {
        QList<int> none;
        storage::Database* db = co_await helper.database();
        const QList<Json> rows
            = db->query(QStringLiteral("relays"), QStringLiteral("id = ?"), { Json(relayId) });
        if (rows.isEmpty()) {
            co_return none;
        }
        const competition::Relay relay = competition::relayFromMap(rows.first());
        const std::optional<competition::RelayGroup> group
            = co_await competitions.getRelayGroup(relay.relayGroupId);
        if (!group) {
            co_return none;
        }
        const std::optional<competition::Competition> competition
            = co_await competitions.getCompetition(group->competitionId);
        if (!competition) {
            co_return none;
        }
        std::optional<competition::CompEvent> event;
        for (const competition::CompEvent& candidate : co_await competitions.getCompEvents(competition->id)) {
            if (training::valueName(candidate.eventType) == group->eventType) {
                event = candidate;
                break;
            }
        }
        if (!event) {
            co_return none;
        }
        if (usb) {
            const bool backedUp = co_await usb->selectUsbDrive(volumes + QStringLiteral("/PEN"))
                && co_await usb->startCompetitionBackup(*competition);
            if (!backedUp) {
                test::hostLine(QStringLiteral("usb-failed"));
            }
        }
        const QList<competition::Assignment> assignments
            = co_await competitions.getAssignmentsForRelay(relay.id);
        const QList<competition::Relay> relays = co_await competitions.getRelaysForGroup(relay.relayGroupId);
        const QHash<QString, competition::CompEvent> playerEvents
            = co_await session->resolveMixedWeapon(assignments, competition->id, event->eventType);
        const RelayLoadResult result = co_await session->loadRelayIntoLanes(
            assignments, *event, *competition, playerEvents, relay, static_cast<int>(relays.size()));
        for (auto failure = result.failures.cbegin(); failure != result.failures.cend(); ++failure) {
            test::hostLine(QStringLiteral("lane-failed %1 %2").arg(failure.key()).arg(failure.value()));
        }
        co_return result.liveLanes;
    }

    QCoro::Task<> command(QString line)
    {
        if (line == QLatin1String("resume")) {
            runResume();
        } else if (line == QLatin1String("start")) {
            for (const Assignment& assignment : controller->competitionContext().assignments) {
                if (lanes.hasLane(assignment.laneNumber)) {
                    lanes.startLaneSession(assignment.laneNumber, training::MatchPhase::sighting);
                }
            }
        } else if (line == QLatin1String("match")) {
            co_await session->setTargetPhase(QStringLiteral("MATCH"));
        } else if (line == QLatin1String("sync")) {
            co_await session->manualSyncLanes();
        } else if (line.startsWith(QLatin1String("skip "))) {
            co_await controller->skipSightingOnLane(line.mid(5).toInt());
        } else if (line.startsWith(QLatin1String("shots "))) {
            printShots(line.mid(6).toInt());
        } else if (line == QLatin1String("scan")) {
            QStringList found { QStringLiteral("devices") };
            for (const target::DiscoveredDevice& device : co_await scan.startScan()) {
                found << target::hostPortLabel(device.ip, device.port);
            }
            test::hostLine(found.join(QLatin1Char(' ')));
        }
        test::hostLine(QStringLiteral("done ") + line);
    }

    void printShots(int lane) const
    {
        const LaneState* state = lanes.lanePointer(lane);
        QStringList parts { QStringLiteral("shots %1").arg(lane) };
        if (state != nullptr) {
            parts << QStringLiteral("S");
            for (const training::Shot& shot : state->sightingShots) {
                parts << QStringLiteral("%1,%2").arg(shot.x).arg(shot.y);
            }
            parts << QStringLiteral("M");
            for (const training::Shot& shot : state->matchShots) {
                parts << QStringLiteral("%1,%2").arg(shot.x).arg(shot.y);
            }
        }
        test::hostLine(parts.join(QLatin1Char(' ')));
    }

    QCoro::Task<int> start(QList<HostTarget> targets, SessionType type, std::optional<MatchPhase> practice)
    {
        storage::Database* db = co_await helper.database();
        int shooting = 0;
        for (const HostTarget& target : targets) {
            if (!co_await registerTarget(target)) {
                continue;
            }
            const QString playerId = QStringLiteral("host-player-%1").arg(target.lane);
            if (db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { Json(playerId) })
                    .isEmpty()) {
                db->insert(QStringLiteral("players"),
                    Json { { "id", playerId }, { "name", QStringLiteral("Shooter %1").arg(target.lane) },
                        { "createdAt", "t" }, { "updatedAt", "t" }, { "pin", "1" } });
            }
            players::Player shooter;
            shooter.id = playerId;
            shooter.name = QStringLiteral("Shooter %1").arg(target.lane);
            lanes.configureLane(
                target.lane, shooter, training::EventType::airRifle10m, type, RuleSet::issf, true);
            if (practice) {
                co_await repository.startLaneSession(
                    training::EventType::airRifle10m, target.lane, training::MatchMode::match60, playerId);
                co_await controller->laneCommands().startLaneWithAck(target.lane, *practice);
                ++shooting;
                continue;
            }
            lanes.startLaneSession(target.lane, training::MatchPhase::match);
            co_await repository.startLaneSession(training::EventType::airRifle10m, target.lane,
                type == SessionType::match60 ? training::MatchMode::match60 : training::MatchMode::practice,
                playerId);
            ++shooting;
        }
        co_return shooting;
    }

    void runResume()
    {
        QObject::connect(recovery.get(), &CrashRecovery::dashboardRequested, recovery.get(),
            [this] { test::hostLine(QStringLiteral("resumed %1").arg(recovery->foundCount())); });
        QObject::connect(recovery.get(), &CrashRecovery::competitionListRequested, recovery.get(),
            [] { test::hostLine(QStringLiteral("not resumed")); });
        recovery->recoverCrashedRelay();
    }

    QString volumes;
    std::unique_ptr<range::usb_backup::UsbBackupService> usb;
    competition::FirebasePushService push;
    std::unique_ptr<range::contest::ControllerLivePublishing> live;
    storage::DatabaseHelper helper;
    training::SessionStore store;
    HostPlayerAccess players;
    training::SessionRepository repository;
    competition::CompetitionRepository competitions;
    LaneManager lanes;
    OpsLog opsLog;
    target::ConnectionHealth health;
    target::NetworkScan scan;
    ControllerDisplayLink link;
    std::unique_ptr<ControllerService> controller;
    std::unique_ptr<CompSession> session;
    std::unique_ptr<RelayResume> resume;
    std::unique_ptr<CrashRecovery> recovery;
};

QCoro::Task<> run(Host& host, QList<HostTarget> targets, SessionType type, std::optional<MatchPhase> practice)
{
    const int shooting = co_await host.start(std::move(targets), type, practice);
    test::hostLine(QStringLiteral("ready %1").arg(shooting));
}

QCoro::Task<> runRelay(Host& host, QList<HostTarget> targets, QString relayId)
{
    for (const HostTarget& target : targets) {
        co_await host.registerTarget(target);
    }
    QStringList live;
    for (int lane : co_await host.loadRelay(relayId)) {
        live << QString::number(lane);
    }
    test::hostLine(QStringLiteral("live ") + live.join(QLatin1Char(',')));
}

void runResume(Host& host)
{
    host.runResume();
}

// What the application's start does with a relay it stopped in.
QCoro::Task<> showStoredRelay(Host& host)
{
    const std::shared_ptr<StoredLanePreview> preview = co_await host.resume->previewStoredRelay();
    QStringList lanes;
    if (preview) {
        host.link.showStoredLanes(preview, preview->lanes().laneNumbers());
        for (const int lane : host.link.storedLanesOf(preview->source())) {
            lanes << QString::number(lane);
        }
    }
    test::hostLine(QStringLiteral("waiting ") + lanes.join(QLatin1Char(',')));
}

} // namespace

int main(int argc, char** argv)
{
    // What the application's host does first in its main, before any thread starts: the process
    // measured and tested here converts local times and keeps its heap as the user's does.
    tarvex::host::keepLargeBuffersInHeap();
    tarvex::host::readSystemTimeZoneOnce();
    QCoreApplication app(argc, argv);
    // As the application does at its start.
    tarvex::raiseDescriptorLimit();
    QCommandLineParser parser;
    test::addHostPortOptions(parser);
    parser.addOption({ QStringLiteral("db"), QStringLiteral("database file"), QStringLiteral("path"),
        QDir::home().filePath(QStringLiteral("tarvex.db")) });
    parser.addOption({ QStringLiteral("session"), QStringLiteral("unlimited or match60"),
        QStringLiteral("type"), QStringLiteral("unlimited") });
    parser.addOption({ QStringLiteral("max-tablets"), QStringLiteral("registered lane tablets at most"),
        QStringLiteral("count"), QStringLiteral("150") });
    parser.addOption(
        { QStringLiteral("target"), QStringLiteral("a lane target"), QStringLiteral("host:port:lane") });
    parser.addOption(
        { QStringLiteral("relay"), QStringLiteral("a relay of the home to load"), QStringLiteral("id") });
    parser.addOption({ QStringLiteral("resume"), QStringLiteral("resume the active relay") });
    parser.addOption({ QStringLiteral("wait-resume"),
        QStringLiteral("show the active relay's stored lanes, resume it on the line \"resume\"") });
    parser.addOption({ QStringLiteral("scan-port"), QStringLiteral("target discovery port"),
        QStringLiteral("port"), QStringLiteral("10902") });
    parser.addOption({ QStringLiteral("scan-budget-ms"), QStringLiteral("time to find the relay's targets"),
        QStringLiteral("ms"), QStringLiteral("15000") });
    parser.addOption({ QStringLiteral("echo-window-ms"), QStringLiteral("wait for a new target's ECHO"),
        QStringLiteral("ms"), QStringLiteral("500") });
    parser.addOption({ QStringLiteral("usb-volumes"),
        QStringLiteral("removable volumes folder of the drive backup"), QStringLiteral("dir") });
    parser.addOption(
        { QStringLiteral("rtdb"), QStringLiteral("live results database"), QStringLiteral("url") });
    parser.addOption({ QStringLiteral("auto-reconnect-ms"),
        QStringLiteral("reconnect dropped lane targets at this interval"), QStringLiteral("ms"),
        QStringLiteral("0") });
    parser.addOption({ QStringLiteral("practice"),
        QStringLiteral("start a 60-shot practice match on every lane in this phase"),
        QStringLiteral("sighting|match") });
    parser.process(app);
    const std::optional<QList<test::HostTarget>> parsed
        = test::hostTargets(parser.values(QStringLiteral("target")));
    if (!parsed) {
        return 2;
    }
    const QList<HostTarget> targets = *parsed;
    WsServerSettings settings;
    settings.port = static_cast<quint16>(parser.value(QStringLiteral("ws-port")).toUInt());
    settings.discoveryPort = static_cast<quint16>(parser.value(QStringLiteral("discovery-port")).toUInt());
    settings.maxLaneDisplays = parser.value(QStringLiteral("max-tablets")).toInt();
    std::optional<MatchPhase> practice;
    if (parser.isSet(QStringLiteral("practice"))) {
        practice = parser.value(QStringLiteral("practice")) == QLatin1String("sighting")
            ? MatchPhase::sighting
            : MatchPhase::match;
    }
    const SessionType type = practice || parser.value(QStringLiteral("session")) == QLatin1String("match60")
        ? SessionType::match60
        : SessionType::unlimited;
    Host host(parser.value(QStringLiteral("db")), settings,
        static_cast<quint16>(parser.value(QStringLiteral("scan-port")).toUInt()),
        parser.value(QStringLiteral("scan-budget-ms")).toInt(),
        parser.value(QStringLiteral("echo-window-ms")).toInt(), parser.value(QStringLiteral("usb-volumes")),
        parser.value(QStringLiteral("rtdb")), parser.value(QStringLiteral("auto-reconnect-ms")).toInt());
    test::hostLine(QStringLiteral("ws-port %1").arg(host.link.server().port()));
    test::hostLine(QStringLiteral("discovery-port %1").arg(host.link.server().discoveryPort()));
    const QString relayId = parser.value(QStringLiteral("relay"));
    if (parser.isSet(QStringLiteral("resume"))) {
        QTimer::singleShot(0, &app, [&host] { runResume(host); });
    } else if (parser.isSet(QStringLiteral("wait-resume"))) {
        QTimer::singleShot(0, &app, [&host] { showStoredRelay(host); });
    } else if (!relayId.isEmpty()) {
        QTimer::singleShot(0, &app, [&host, targets, relayId] { runRelay(host, targets, relayId); });
    } else {
        QTimer::singleShot(0, &app, [&host, targets, type, practice] { run(host, targets, type, practice); });
    }
    const auto input = test::readHostCommands(&app, [&host](QString line) { host.command(std::move(line)); });
    return app.exec();
}
