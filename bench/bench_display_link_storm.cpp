// The display link through a storm of connections. The headless controller host (its own process, as
// on a range) serves one lane; storm clients (tarvex_storm_client, each a process of its own) hold
// their connections open from eight loopback addresses, each opened again as soon as it closes, in
// one way of misbehaving a process; a real tablet of lane 1 connects every half second and waits for
// its lane's snapshot. Reported per storm: the connections the clients opened a second, the tablets
// served within 2 s during the storm, their median and slowest time to the snapshot, the tablet 2 s
// after the storm, the host's resident memory before, at most during and 2 s after the storm, and
// the share of a core the host took.
//   bench_display_link_storm [--seconds 10] [--per-address 64] [--processes 3]
// Rows: each mode from --processes processes (the addresses shared out among them), then "mixed":
// one process of every mode, each from all eight addresses.
#include "bench/controller_host_child.h"
#include "platform/descriptor_limit.h"
#include "platform/json.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace tarvex;
using tarvex::bench::Child;

namespace
{

const char* const kModes[]
    = { "idle", "partial head", "silent WebSocket", "keep-alive head", "lane hellos", "TV hellos" };
constexpr int kModeCount = 6;

QStringList stormAddresses()
{
    QStringList addresses;
    for (int host = 2; host <= 9; ++host) {
        addresses.append(QStringLiteral("127.0.0.%1").arg(host));
    }
    return addresses;
}

// One storm client: it tells how many connections it has opened every 100 ms.
class StormClient
{
public:
    StormClient(quint16 port, const QStringList& from, int perAddress, int mode)
    {
        QStringList args { QString::number(port), QString::number(perAddress), QString::number(mode) };
        args += from;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            while (m_process.canReadLine()) {
                const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
                if (words.size() == 2) {
                    m_opened = std::max(m_opened, words[1].toLongLong());
                }
            }
        });
        m_process.start(QStringLiteral(TARVEX_STORM_CLIENT_PATH), args);
    }
    ~StormClient()
    {
        stop();
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    StormClient(const StormClient&) = delete;
    StormClient& operator=(const StormClient&) = delete;

    bool started()
    {
        return test::waitUntil([this] { return m_opened > 0; }, 30000);
    }
    void stop()
    {
        if (m_process.state() == QProcess::Running) {
            m_process.write("stop\n");
            test::waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 10000);
        }
    }
    qint64 opened() const { return m_opened; }

private:
    QProcess m_process;
    qint64 m_opened = 0;
};

// A real tablet of lane 1: milliseconds from its connection to its lane's snapshot, -1 past the wait.
qint64 probeTablet(quint16 port, int serial, int waitMs)
{
    QWebSocket tablet;
    bool snapshot = false;
    QObject::connect(&tablet, &QWebSocket::textMessageReceived, &tablet, [&snapshot](const QString& text) {
        snapshot = snapshot || text.contains(QLatin1String("\"lane_snapshot\""));
    });
    QObject::connect(&tablet, &QWebSocket::connected, &tablet, [&tablet, serial] {
        tablet.sendTextMessage(QString::fromStdString(Json { { "type", "hello" }, { "role", "laneDisplay" },
            { "lane", 1 }, { "tablet_id", QStringLiteral("probe-%1").arg(serial).toStdString() },
            { "resume_from_seq", 0 } }.dump()));
    });
    QElapsedTimer clock;
    clock.start();
    tablet.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    const bool got = test::waitUntil([&] { return snapshot; }, waitMs);
    const qint64 took = clock.elapsed();
    tablet.abort();
    return got ? took : -1;
}

qint64 cpuTicksOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime: the 14th and 15th fields, the 12th and 13th after the name.
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : 0;
}

struct StormRow {
    QString name;
    double openedPerSecond = 0;
    int probes = 0;
    int served = 0;
    qint64 p50Ms = -1;
    qint64 slowestMs = -1;
    qint64 afterMs = -1;
    long rssBeforeKb = 0;
    long rssMostKb = 0;
    long rssAfterKb = 0;
    double corePercent = 0;
};

StormRow runStorm(const QString& hostPath, const QString& name,
    const std::vector<std::pair<QStringList, int>>& clients, int perAddress, int seconds)
{
    StormRow row;
    row.name = name;
    test::TestHome home;
    auto target = std::make_unique<test::FakeTarget>();
    if (!target->listen(0, QStringLiteral("127.0.3.1"))) {
        return row;
    }
    target->setIdentity(QStringLiteral("Lane 1"), QStringLiteral("AA:BB:CC:01:00:01"));
    target->setLockMode(test::FakeTarget::LockMode::grant);
    Child host;
    const QStringList args { QStringLiteral("--ws-port"), QStringLiteral("0"),
        QStringLiteral("--discovery-port"), QStringLiteral("0"), QStringLiteral("--db"),
        home.filePath(QStringLiteral("tarvex.db")), QStringLiteral("--target"),
        QStringLiteral("127.0.3.1:%1:1").arg(target->port()) };
    if (!host.start(hostPath, args) || host.ready != 1) {
        std::fprintf(stderr, "controller host did not start\n");
        return row;
    }
    const quint16 port = host.port;
    test::spinFor(500);
    row.rssBeforeKb = host.rssKb();
    std::vector<std::unique_ptr<StormClient>> storm;
    for (const auto& [from, mode] : clients) {
        storm.push_back(std::make_unique<StormClient>(port, from, perAddress, mode));
    }
    for (const std::unique_ptr<StormClient>& client : storm) {
        if (!client->started()) {
            std::fprintf(stderr, "a storm client did not start\n");
            return row;
        }
    }
    const qint64 pid = host.process.processId();
    const qint64 ticksBefore = cpuTicksOf(pid);
    qint64 openedBefore = 0;
    for (const std::unique_ptr<StormClient>& client : storm) {
        openedBefore += client->opened();
    }
    QTimer sampler;
    sampler.setInterval(100);
    QObject::connect(
        &sampler, &QTimer::timeout, &sampler, [&] { row.rssMostKb = std::max(row.rssMostKb, host.rssKb()); });
    sampler.start();
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> times;
    while (clock.elapsed() < qint64(seconds) * 1000) {
        const qint64 started = clock.elapsed();
        const qint64 took = probeTablet(port, row.probes, 2000);
        ++row.probes;
        if (took >= 0) {
            ++row.served;
            times.push_back(took);
        }
        test::spinFor(static_cast<int>(std::max<qint64>(0, 500 - (clock.elapsed() - started))));
    }
    const double elapsedS = static_cast<double>(clock.elapsed()) / 1000.0;
    qint64 openedAfter = 0;
    for (const std::unique_ptr<StormClient>& client : storm) {
        openedAfter += client->opened();
    }
    const qint64 ticks = cpuTicksOf(pid) - ticksBefore;
    sampler.stop();
    for (const std::unique_ptr<StormClient>& client : storm) {
        client->stop();
    }
    row.openedPerSecond = static_cast<double>(openedAfter - openedBefore) / elapsedS;
    row.corePercent
        = 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsedS;
    test::spinFor(2000);
    row.afterMs = probeTablet(port, row.probes + 1, 2000);
    row.rssAfterKb = host.rssKb();
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        row.p50Ms = times[times.size() / 2];
        row.slowestMs = times.back();
    }
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCommandLineParser parser;
    parser.addOption({ QStringLiteral("seconds"), QStringLiteral("length of each storm"), QStringLiteral("s"),
        QStringLiteral("10") });
    parser.addOption(
        { QStringLiteral("per-address"), QStringLiteral("connections each client holds from an address"),
            QStringLiteral("n"), QStringLiteral("64") });
    parser.addOption({ QStringLiteral("processes"), QStringLiteral("storm clients of each one-mode storm"),
        QStringLiteral("n"), QStringLiteral("3") });
    parser.process(app);
    raiseDescriptorLimit();
    const int seconds = parser.value(QStringLiteral("seconds")).toInt();
    const int perAddress = parser.value(QStringLiteral("per-address")).toInt();
    const int processes = std::max(1, parser.value(QStringLiteral("processes")).toInt());
    const QString hostPath = QStringLiteral(TARVEX_CONTROLLER_HOST_PATH);
    const QStringList addresses = stormAddresses();

    std::printf("%-18s %10s %9s %8s %8s %9s %9s %10s %10s %10s %7s\n", "storm", "conn/s", "served", "p50 ms",
        "max ms", "after ms", "RSS MB", "most MB", "after MB", "growth MB", "core %");
    bool allServed = true;
    const auto report = [&](const StormRow& row) {
        std::printf("%-18s %10.0f %4d/%-4d %8lld %8lld %9lld %9.1f %10.1f %10.1f %10.1f %7.0f\n",
            qPrintable(row.name), row.openedPerSecond, row.served, row.probes,
            static_cast<long long>(row.p50Ms), static_cast<long long>(row.slowestMs),
            static_cast<long long>(row.afterMs), row.rssBeforeKb / 1024.0, row.rssMostKb / 1024.0,
            row.rssAfterKb / 1024.0, (row.rssMostKb - row.rssBeforeKb) / 1024.0, row.corePercent);
        std::fflush(stdout);
        allServed = allServed && row.probes > 0 && row.served == row.probes && row.afterMs >= 0;
    };
    for (int mode = 0; mode < kModeCount; ++mode) {
        std::vector<std::pair<QStringList, int>> clients;
        const int share = (static_cast<int>(addresses.size()) + processes - 1) / processes;
        for (int i = 0; i < processes; ++i) {
            const QStringList from = addresses.mid(i * share, share);
            if (!from.isEmpty()) {
                clients.emplace_back(from, mode);
            }
        }
        report(runStorm(hostPath, QString::fromLatin1(kModes[mode]), clients, perAddress, seconds));
    }
    std::vector<std::pair<QStringList, int>> mixed;
    for (int mode = 0; mode < kModeCount; ++mode) {
        mixed.emplace_back(addresses, mode);
    }
    report(runStorm(hostPath, QStringLiteral("mixed"), mixed, std::max(1, perAddress / kModeCount), seconds));
    return allServed ? 0 : 1;
}
