// The range LED dialog's apply to every lane over real loopback sockets: N lane targets
// registered with the controller, the dialog's "High" button pressed, timed until the last
// target has received its line. Beside it, in the same run, the bare reference: the same
// line sent with one system call on a plain socket to each target, timed until the last target has it.
#include "bench/silent_bench_main.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/ops/ops_log.h"
#include "range/setup/ui/range_led_dialog.h"
#include "storage/database_helper.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <sys/socket.h>

using namespace tarvex;
using namespace tarvex::range;

namespace
{

template <typename T> T finish(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// N connected lane targets and the dialog over them, reused by every benchmark of that size.
class LedRange
{
public:
    explicit LedRange(int lanes)
        : m_lanes(lanes)
        , m_helper(storage::StorageSettings { m_home.filePath(QStringLiteral("tarvex.db")) })
        , m_opsLog(nullptr)
    {
        finish(m_helper.database());
        ControllerTiming timing;
        timing.links.echoWindowMs = 30;
        timing.links.autoReconnectIntervalMs = 3600000;
        timing.links.livenessIntervalMs = 3600000;
        timing.syncIntervalMs = 3600000;
        ControllerParts parts;
        parts.lanes = &m_laneManager;
        parts.opsLog = &m_opsLog;
        parts.database = &m_helper;
        m_controller = std::make_unique<ControllerService>(parts, timing);
        for (int lane = 1; lane <= lanes; ++lane) {
            auto target = std::make_unique<test::FakeTarget>();
            const QString host = QStringLiteral("127.0.%1.%2").arg(1 + lane / 250).arg(1 + lane % 250);
            if (!target->listen(0, host)) {
                std::fprintf(stderr, "cannot listen on %s\n", qPrintable(host));
                std::abort();
            }
            target->setIdentity(QStringLiteral("Lane %1").arg(lane),
                QStringLiteral("AA:BB:CC:02:%1:%2")
                    .arg(lane / 256, 2, 16, QLatin1Char('0'))
                    .arg(lane % 256, 2, 16, QLatin1Char('0')));
            target->setLockMode(test::FakeTarget::LockMode::grant);
            target::DiscoveredDevice device;
            device.ip = target->host();
            device.port = target->port();
            if (!finish(m_controller->links().registerTargetSocket(device, lane))) {
                std::fprintf(stderr, "lane %d did not register\n", lane);
                std::abort();
            }
            m_targets.push_back(std::move(target));
        }
        RangeLedDialog::Inputs inputs;
        inputs.lanes = &m_laneManager;
        inputs.configuredLanes = m_laneManager.laneNumbers();
        inputs.thisLane = 1;
        inputs.scope = ApplyScope::all;
        ControllerService* controller = m_controller.get();
        inputs.send = [controller](int lane, const Json& command) {
            return controller->links().sendToLane(lane, command);
        };
        m_dialog = std::make_unique<RangeLedDialog>(std::move(inputs));
        m_high = m_dialog->findChild<QAbstractButton*>(QStringLiteral("ledLevelHigh"));
        // Both runs poll the same sockets: the bare ones are open from the start.
        connectBareSockets();
    }

    // Every target's lines forgotten, before a pass's clock starts: a target counts a line by
    // reading all it holds, so the side timed second waited on longer lists than the first.
    void forgetLines()
    {
        for (const auto& target : m_targets) {
            target->clearReceived();
        }
    }

    // Until every target holds the pass's line.
    void awaitLines()
    {
        for (const auto& target : m_targets) {
            while (target->countReceived(QString::fromLatin1(kLine)) < 1) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            }
        }
    }

    void pressHigh()
    {
        m_high->click();
        awaitLines();
    }

    void bareWrites()
    {
        const QByteArray line = QByteArray(kLine) + '\n';
        // One send(2) per target on the connected socket, as the controller writes a target's
        // command: a socket object's write() queues the line and turns its write notice on and off
        // again, toolkit work per target that put this reference behind the dialog it stands beside.
        for (const auto& socket : m_bare) {
            ::send(static_cast<int>(socket->socketDescriptor()), line.constData(),
                static_cast<size_t>(line.size()), MSG_NOSIGNAL);
        }
        awaitLines();
    }

    int lanes() const { return m_lanes; }

    static constexpr const char* kLine = "{\"LED_BRIGHT\":75}";

private:
    void connectBareSockets()
    {
        for (const auto& target : m_targets) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            socket->connectToHost(target->host(), target->port());
            QElapsedTimer clock;
            clock.start();
            while (socket->state() != QAbstractSocket::ConnectedState && clock.elapsed() < 5000) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            }
            m_bare.push_back(std::move(socket));
        }
    }

    int m_lanes;
    test::TestHome m_home;
    storage::DatabaseHelper m_helper;
    LaneManager m_laneManager;
    OpsLog m_opsLog;
    std::unique_ptr<ControllerService> m_controller;
    std::vector<std::unique_ptr<test::FakeTarget>> m_targets;
    std::vector<std::unique_ptr<QTcpSocket>> m_bare;
    std::unique_ptr<RangeLedDialog> m_dialog;
    QAbstractButton* m_high = nullptr;
};

std::map<int, std::unique_ptr<LedRange>>& ledRanges()
{
    static std::map<int, std::unique_ptr<LedRange>> all;
    return all;
}

LedRange& ledRangeOf(int lanes)
{
    auto& range = ledRanges()[lanes];
    if (!range) {
        range = std::make_unique<LedRange>(lanes);
    }
    return *range;
}

struct LedFigures {
    double dialogNs = 0;
    double bareNs = 0;
};
std::map<int, LedFigures>& ledFigures()
{
    static std::map<int, LedFigures> all;
    return all;
}

template <typename Pass> double timePasses(benchmark::State& state, LedRange& range, Pass pass)
{
    double total = 0;
    qint64 passes = 0;
    for (auto _ : state) {
        range.forgetLines();
        QElapsedTimer clock;
        clock.start();
        pass();
        total += double(clock.nsecsElapsed());
        ++passes;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    return passes > 0 ? total / double(passes) : 0.0;
}

void BM_RangeLedDialogApply(benchmark::State& state)
{
    LedRange& range = ledRangeOf(static_cast<int>(state.range(0)));
    ledFigures()[range.lanes()].dialogNs = timePasses(state, range, [&range] { range.pressHigh(); });
}
BENCHMARK(BM_RangeLedDialogApply)->Arg(256)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Bare reference: the same line on plain sockets, one write each.
void BM_BareLedWrites(benchmark::State& state)
{
    LedRange& range = ledRangeOf(static_cast<int>(state.range(0)));
    ledFigures()[range.lanes()].bareNs = timePasses(state, range, [&range] { range.bareWrites(); });
}
BENCHMARK(BM_BareLedWrites)->Arg(256)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void closingNote()
{
    std::printf("\nRange LED dialog, \"High\" to every lane (button to the last line received):\n");
    for (const auto& [lanes, f] : ledFigures()) {
        std::printf("  %3d lanes: dialog %8.2f ms, bare socket writes %8.2f ms, %.2fx\n", lanes,
            f.dialogNs / 1e6, f.bareNs / 1e6, f.bareNs > 0 ? f.dialogNs / f.bareNs : 0.0);
    }
    std::printf(
        "  Both passes end when the last of the targets, served in this process, has read its line: that\n"
        "  reading is in both times, so the ratio is smaller than that of the writing alone.\n");
}

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSocketBenchmarks<QApplication>(argc, argv, [] {
        closingNote();
        ledRanges().clear();
    });
}
