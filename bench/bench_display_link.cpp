// Shots per second from N fake lane targets through the headless controller
// host (its own process, as on a range) to one WebSocket tablet per lane,
// beside the physical reference in the same run: a bare relay process that
// reads the targets' lines and forwards each as one text frame. Shots go in
// waves (one per lane); a wave ends when every tablet holds its lane's shot.
// Reported per lane count: shots/s of both, the ratio of cost per shot, p50
// and p99 latency (target write to tablet receipt) and the host's resident
// memory.
//   bench_display_link [--lanes 8,80,256] [--waves 30]
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace tarvex;

namespace
{

qint64 shotTs(int lane, int wave)
{
    return qint64(1767000000000) + qint64(lane) * 1000000 + qint64(wave) * 1000;
}

QByteArray benchShotLine(int lane, int wave)
{
    return QByteArray::fromStdString(Json { { "x", ((wave * 7 + lane) % 13) * 0.31 - 1.9 },
                                            { "y", ((wave * 5 + lane) % 11) * 0.27 - 1.4 },
                                            { "ts", shotTs(lane, wave) } }
                                         .dump())
        + '\n';
}

// The reference: one socket per target, each line forwarded as a text frame to the lane's client.
int runBareRelay(const QStringList& targets)
{
    QWebSocketServer server(QStringLiteral("bare"), QWebSocketServer::NonSecureMode);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        return 1;
    }
    std::map<int, QWebSocket*> clients;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::map<QTcpSocket*, QByteArray> buffers;
    QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&] {
        while (server.hasPendingConnections()) {
            QWebSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [&clients, socket](const QString& text) {
                clients[text.toInt()] = socket;
            });
        }
    });
    for (const QString& targetArg : targets) {
        const QStringList parts = targetArg.split(QLatin1Char(':'));
        const int lane = parts[2].toInt();
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket* raw = socket.get();
        QObject::connect(raw, &QTcpSocket::readyRead, raw, [raw, lane, &clients, &buffers] {
            QByteArray& buffer = buffers[raw];
            buffer += raw->readAll();
            qsizetype end = 0;
            while ((end = buffer.indexOf('\n')) >= 0) {
                const QByteArray line = buffer.left(end);
                buffer.remove(0, end + 1);
                const auto client = clients.find(lane);
                if (client != clients.end()) {
                    client->second->sendTextMessage(QString::fromUtf8(line));
                }
            }
        });
        socket->connectToHost(parts[0], static_cast<quint16>(parts[1].toUInt()));
        sockets.push_back(std::move(socket));
    }
    std::printf("ws-port %d\nready %lld\n", server.serverPort(), static_cast<long long>(sockets.size()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

struct Child {
    QProcess process;
    quint16 port = 0;
    int ready = -1;
    bool start(const QString& program, const QStringList& args)
    {
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, args);
        QByteArray output;
        return test::waitUntil(
                   [&] {
                       output += process.readAllStandardOutput();
                       for (const QByteArray& line : output.split('\n')) {
                           if (line.startsWith("ws-port ")) {
                               port = static_cast<quint16>(line.mid(8).toUInt());
                           } else if (line.startsWith("ready ")) {
                               ready = line.mid(6).toInt();
                           }
                       }
                       return ready >= 0 || process.state() == QProcess::NotRunning;
                   },
                   900000)
            && ready >= 0;
    }
    long rssKb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly)) {
            return -1;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) {
                return line.mid(6).trimmed().split(' ').first().toLong();
            }
        }
        return -1;
    }
    ~Child()
    {
        process.kill();
        process.waitForFinished(3000);
    }
};

struct Result {
    double shotsPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long rssKb = -1;
    bool complete = false;
};

// Connects one client per lane to the relay (bare or controller) and runs the waves.
Result runWaves(std::vector<std::unique_ptr<test::FakeTarget>>& targets, quint16 port, bool controller, int waves)
{
    const int lanes = static_cast<int>(targets.size());
    std::vector<std::unique_ptr<QWebSocket>> clients;
    std::map<qint64, qint64> writtenAtNs;
    std::vector<double> latenciesMs;
    QElapsedTimer clock;
    clock.start();
    int receivedThisWave = 0;
    for (int lane = 1; lane <= lanes; ++lane) {
        auto client = std::make_unique<QWebSocket>();
        QWebSocket* raw = client.get();
        QObject::connect(raw, &QWebSocket::textMessageReceived, raw, [&, controller](const QString& text) {
            const qint64 now = clock.nsecsElapsed();
            Json frame;
            try {
                frame = Json::parse(text.toStdString());
            } catch (const std::exception&) {
                return;
            }
            qint64 ts = 0;
            if (controller) {
                if (frame.value("type", std::string()) != "lane_shot") {
                    return;
                }
                ts = frame["shot"].value("timestamp", qint64(0));
            } else {
                ts = frame.value("ts", qint64(0));
            }
            const auto written = writtenAtNs.find(ts);
            if (written != writtenAtNs.end()) {
                latenciesMs.push_back(static_cast<double>(now - written->second) / 1e6);
                ++receivedThisWave;
            }
        });
        raw->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
        clients.push_back(std::move(client));
    }
    if (!test::waitUntil(
            [&] {
                return std::all_of(clients.begin(), clients.end(),
                    [](const auto& c) { return c->state() == QAbstractSocket::ConnectedState; });
            },
            60000)) {
        return {};
    }
    for (int lane = 1; lane <= lanes; ++lane) {
        QWebSocket& client = *clients[static_cast<std::size_t>(lane - 1)];
        if (controller) {
            client.sendTextMessage(QString::fromStdString(Json { { "type", "hello" }, { "role", "laneDisplay" },
                { "lane", lane }, { "tablet_id", QStringLiteral("bench-%1").arg(lane) }, { "resume_from_seq", 0 } }
                                                               .dump()));
        } else {
            client.sendTextMessage(QString::number(lane));
        }
    }
    test::spinFor(500);
    qint64 busyNs = 0;
    Result result;
    for (int wave = 0; wave < waves; ++wave) {
        receivedThisWave = 0;
        const qint64 start = clock.nsecsElapsed();
        for (int lane = 1; lane <= lanes; ++lane) {
            writtenAtNs[shotTs(lane, wave)] = clock.nsecsElapsed();
            targets[static_cast<std::size_t>(lane - 1)]->sendRaw(benchShotLine(lane, wave));
        }
        if (!test::waitUntil([&] { return receivedThisWave >= lanes; }, 30000)) {
            return result;
        }
        busyNs += clock.nsecsElapsed() - start;
    }
    std::sort(latenciesMs.begin(), latenciesMs.end());
    result.shotsPerSecond = static_cast<double>(lanes) * waves / (static_cast<double>(busyNs) / 1e9);
    result.p50Ms = latenciesMs[latenciesMs.size() / 2];
    result.p99Ms = latenciesMs[std::min(latenciesMs.size() - 1, latenciesMs.size() * 99 / 100)];
    result.complete = true;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCommandLineParser parser;
    parser.addOption({ QStringLiteral("bare-relay"), QStringLiteral("run as the reference relay") });
    parser.addOption({ QStringLiteral("target"), QStringLiteral("target"), QStringLiteral("host:port:lane") });
    parser.addOption({ QStringLiteral("lanes"), QStringLiteral("lane counts"), QStringLiteral("list"), QStringLiteral("8,80,256") });
    parser.addOption({ QStringLiteral("waves"), QStringLiteral("shots per lane"), QStringLiteral("n"), QStringLiteral("30") });
    parser.addOption({ QStringLiteral("host"), QStringLiteral("controller host"), QStringLiteral("path"), QString() });
    parser.process(app);
    if (parser.isSet(QStringLiteral("bare-relay"))) {
        return runBareRelay(parser.values(QStringLiteral("target")));
    }
    QString hostPath = parser.value(QStringLiteral("host"));
    if (hostPath.isEmpty()) {
        hostPath = QString::fromLocal8Bit(qgetenv("TARVEX_CONTROLLER_HOST"));
    }
#ifdef TARVEX_CONTROLLER_HOST_PATH
    if (hostPath.isEmpty()) {
        hostPath = QStringLiteral(TARVEX_CONTROLLER_HOST_PATH);
    }
#endif
    const int waves = parser.value(QStringLiteral("waves")).toInt();
    std::printf("%-6s %14s %14s %8s %10s %10s %10s %10s %10s\n", "lanes", "bare shots/s", "ctrl shots/s", "ratio",
        "bare p50", "bare p99", "ctrl p50", "ctrl p99", "ctrl RSS");
    for (const QString& count : parser.value(QStringLiteral("lanes")).split(QLatin1Char(','))) {
        const int lanes = count.toInt();
        test::TestHome home;
        std::vector<std::unique_ptr<test::FakeTarget>> targets;
        QStringList targetArgs;
        for (int lane = 1; lane <= lanes; ++lane) {
            auto target = std::make_unique<test::FakeTarget>();
            const QString host = QStringLiteral("127.0.%1.%2").arg(3 + lane / 250).arg(1 + lane % 250);
            if (!target->listen(0, host)) {
                std::fprintf(stderr, "cannot listen on %s\n", qPrintable(host));
                return 1;
            }
            target->setIdentity(QStringLiteral("Lane %1").arg(lane),
                QStringLiteral("AA:BB:CC:01:%1:%2").arg(lane / 256, 2, 16, QLatin1Char('0')).arg(lane % 256, 2, 16, QLatin1Char('0')));
            target->setLockMode(test::FakeTarget::LockMode::grant);
            targetArgs << QStringLiteral("%1:%2:%3").arg(host).arg(target->port()).arg(lane);
            targets.push_back(std::move(target));
        }
        QStringList bareArgs { QStringLiteral("--bare-relay") };
        QStringList hostArgs { QStringLiteral("--ws-port"), QStringLiteral("0"), QStringLiteral("--discovery-port"),
            QStringLiteral("0"), QStringLiteral("--db"), home.filePath(QStringLiteral("tarvex.db")),
            QStringLiteral("--max-tablets"), QString::number(std::max(150, lanes)) };
        for (const QString& targetArg : targetArgs) {
            bareArgs << QStringLiteral("--target") << targetArg;
            hostArgs << QStringLiteral("--target") << targetArg;
        }
        Result bare;
        {
            Child relay;
            if (!relay.start(QCoreApplication::applicationFilePath(), bareArgs)) {
                std::fprintf(stderr, "bare relay did not start\n");
                return 1;
            }
            bare = runWaves(targets, relay.port, false, waves);
        }
        Result ctrl;
        {
            Child host;
            if (!host.start(hostPath, hostArgs) || host.ready != lanes) {
                std::fprintf(stderr, "controller host did not start (%d lanes)\n", host.ready);
                return 1;
            }
            ctrl = runWaves(targets, host.port, true, waves);
            ctrl.rssKb = host.rssKb();
        }
        if (!bare.complete || !ctrl.complete) {
            std::fprintf(stderr, "%d lanes: a wave did not complete (bare %d, controller %d)\n", lanes, bare.complete, ctrl.complete);
            return 1;
        }
        std::printf("%-6d %14.0f %14.0f %7.2fx %8.2fms %8.2fms %8.2fms %8.2fms %8ldKB\n", lanes, bare.shotsPerSecond,
            ctrl.shotsPerSecond, bare.shotsPerSecond / ctrl.shotsPerSecond, bare.p50Ms, bare.p99Ms, ctrl.p50Ms, ctrl.p99Ms,
            ctrl.rssKb);
        std::fflush(stdout);
    }
    return 0;
}
