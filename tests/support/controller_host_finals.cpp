// A headless range controller that runs a final, for the kill soak and a manual try: the
// application's own service registry over the home it is started in (HOME), so the range
// controller, its display link, the finals session and its hooks are the ones the application
// builds. The targets of the command line are registered on their lanes, then the final is
// started, or resumed as the finals list offers it after a crash.
//   tarvex_finals_host [--ws-port N] [--discovery-port N] [--db PATH] --target HOST:PORT:LANE...
//       (--final FINAL_ID | --resume | --wait-resume)
// It prints "ws-port N", "db PATH", then "started N" (the lanes that went live) or "resumed ID"
// (the final the finals list offered), or "refused REASON". Lines on standard input are range
// officer steps, each answered with "done <line>": "start", "begin", "next", "eliminate",
// "confirm", and "state K", which first prints "state-K " and the session's state as JSON.
// --wait-resume connects the targets and prints "waiting" (the range as it starts after a crash, its
// final not reopened yet); the line "resume" then resumes the final as --resume does.
// --db is taken for the other host's command line: the database is the home's.
#include "competition/finals/finals_enums.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "composition/service_registry.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/display_link/controller_display_link.h"
#include "range/registry/range_registry.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"
#include "target/discovered_device.h"
#include "training/stored_names.h"

#include "tests/support/controller_host_io.h"
#include "tests/support/test_registry.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <QCoroTask>

using namespace tarvex;

namespace
{

std::shared_ptr<finals::FinalsSessionService> finalsSession()
{
    return tarvex::test::registry().lookup<finals::FinalsSessionService>();
}

// What the range officer reads off the console: the stage, the armed lanes (whether they fire in the
// match), the pending steps and each finalist's shots.
Json sessionState()
{
    const auto session = finalsSession();
    Json state { { "loaded", session->isLoaded() } };
    if (!session->isLoaded()) {
        return state;
    }
    const finals::FinalsEngineState& engine = session->engine()->state();
    const std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
    state["stage"] = finals::storedName(engine.stage);
    state["shotNumber"] = engine.shotNumber;
    state["pendingEliminationAfter"]
        = engine.pendingEliminationAfter ? Json(*engine.pendingEliminationAfter) : Json(nullptr);
    state["awaitingConfirm"] = session->awaitingConfirm();
    state["awaitingExpiry"] = session->awaitingExpiryDecision();
    // A lane fires in the match once its target has acknowledged match firing, so the target's own
    // record counts the shot as the controller does. The phase kept is the last one acknowledged: while
    // a change is still on its way (a window closed and the next opened before the target answered),
    // the target may already be back in sighters, and a shot then is a sighter.
    const std::shared_ptr<range::CompSession> competition
        = tarvex::test::registry().lookup<range::CompSession>();
    const auto phaseOnItsWay = [&competition](int lane) {
        const std::optional<QString> key = competition->connectedTargetKey(lane);
        return key && competition->hasPendingWait(*key + QStringLiteral("/COMP_PHASE"));
    };
    Json armed = Json::array();
    for (int lane : engine.armedLanes) {
        const std::optional<range::LaneState> lanes
            = controller ? controller->lanes().getLane(lane) : std::nullopt;
        armed.push_back(Json { { "lane", lane },
            { "match",
                lanes && lanes->phase == training::MatchPhase::match
                    && competition->lanePhases().value(lane) == QLatin1String("MATCH")
                    && !phaseOnItsWay(lane) } });
    }
    state["armed"] = armed;
    Json entries = Json::array();
    for (const finals::FinalsLaneState& entry : engine.entries) {
        entries.push_back(Json { { "lane", entry.lane }, { "shots", entry.shots.size() },
            { "cumulative", entry.cumulative }, { "eliminated", entry.eliminated } });
    }
    state["entries"] = entries;
    return state;
}

// What the finals list offers after a restart.
QCoro::Task<> resumeInterrupted()
{
    shell::ServiceLocator& locator = tarvex::test::registry();
    const std::optional<finals::Final> interrupted
        = co_await locator.lookup<finals::FinalsRepository>()->findInterruptedFinal();
    if (!interrupted) {
        test::hostLine(QStringLiteral("refused no interrupted final"));
        co_return;
    }
    const QString refusal = co_await finalsSession()->resumeFinal(interrupted->id);
    test::hostLine(refusal.isEmpty() ? QStringLiteral("resumed ") + interrupted->id
                                     : QStringLiteral("refused ") + refusal);
}

QCoro::Task<> officerStep(QString line)
{
    const auto session = finalsSession();
    if (line == QLatin1String("resume")) {
        co_await resumeInterrupted();
    } else if (line == QLatin1String("start")) {
        session->sendFinalsCommand(finals::FinalsCommand::start);
    } else if (line == QLatin1String("begin")) {
        session->sendFinalsCommand(finals::FinalsCommand::beginShooting);
    } else if (line == QLatin1String("next")) {
        session->sendFinalsCommand(finals::FinalsCommand::nextStage);
    } else if (line == QLatin1String("eliminate")) {
        session->sendFinalsCommand(finals::FinalsCommand::eliminate);
    } else if (line == QLatin1String("confirm")) {
        session->confirmWindow();
    } else if (line.startsWith(QLatin1String("state "))) {
        test::hostLine(QStringLiteral("state-") + line.mid(6) + QLatin1Char(' ')
            + QString::fromStdString(sessionState().dump()));
    }
    test::hostLine(QStringLiteral("done ") + line);
    co_return;
}

QCoro::Task<> runFinal(QList<test::HostTarget> targets, QString finalId, bool resume, bool waitResume)
{
    co_await composition::runServiceLocator(tarvex::test::registry());
    shell::ServiceLocator& locator = tarvex::test::registry();
    range::registerRangeServices(locator);
    const std::shared_ptr<range::ControllerService> controller = range::startControllerService(locator);
    range::ControllerDisplayLink* link = range::runningDisplayLink();
    if (!controller || link == nullptr) {
        test::hostLine(QStringLiteral("refused the controller did not start"));
        co_return;
    }
    test::hostLine(QStringLiteral("ws-port %1").arg(link->server().port()));
    test::hostLine(QStringLiteral("db ")
        + tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath());
    // All at once, as the range connects them: each link waits for its ECHO window.
    std::vector<QCoro::Task<bool>> connecting;
    for (const test::HostTarget& target : targets) {
        target::DiscoveredDevice device;
        device.ip = target.host;
        device.port = target.port;
        connecting.push_back(
            controller->links().registerTargetSocket(device, target.lane, [](const QString&) {}));
    }
    for (std::size_t i = 0; i < connecting.size(); ++i) {
        if (!co_await std::move(connecting[i])) {
            test::hostLine(QStringLiteral("failed %1").arg(targets[static_cast<qsizetype>(i)].lane));
        }
    }
    const auto session = finalsSession();
    if (waitResume) {
        test::hostLine(QStringLiteral("waiting"));
        co_return;
    }
    if (resume) {
        co_await resumeInterrupted();
        co_return;
    }
    const QString refusal = co_await session->startFinal(finalId);
    test::hostLine(refusal.isEmpty()
            ? QStringLiteral("started %1").arg(session->engine()->state().entries.size())
            : QStringLiteral("refused ") + refusal);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    test::addHostPortOptions(parser);
    parser.addOption({ QStringLiteral("db"), QStringLiteral("ignored: the home's database is used"),
        QStringLiteral("path") });
    parser.addOption(
        { QStringLiteral("target"), QStringLiteral("a lane target"), QStringLiteral("host:port:lane") });
    parser.addOption({ QStringLiteral("final"), QStringLiteral("the final to start"), QStringLiteral("id") });
    parser.addOption({ QStringLiteral("resume"), QStringLiteral("resume the interrupted final") });
    parser.addOption({ QStringLiteral("wait-resume"),
        QStringLiteral("connect the targets, resume the interrupted final on the line \"resume\"") });
    parser.process(app);
    const std::optional<QList<test::HostTarget>> targets
        = test::hostTargets(parser.values(QStringLiteral("target")));
    if (!targets) {
        return 2;
    }
    range::WsServerSettings settings;
    settings.port = static_cast<quint16>(parser.value(QStringLiteral("ws-port")).toUInt());
    settings.discoveryPort = static_cast<quint16>(parser.value(QStringLiteral("discovery-port")).toUInt());
    range::setDisplayLinkSettings(settings);
    const QString finalId = parser.value(QStringLiteral("final"));
    const bool resume = parser.isSet(QStringLiteral("resume"));
    const bool waitResume = parser.isSet(QStringLiteral("wait-resume"));
    QTimer::singleShot(
        0, &app, [targets, finalId, resume, waitResume] { runFinal(*targets, finalId, resume, waitResume); });
    const auto input = test::readHostCommands(&app, [](QString line) { officerStep(std::move(line)); });
    return app.exec();
}
