// Two costs of the firmware and burn-in paths, each beside its bare reference in the same run.
// 1. The solo update's cost per chunk over a 1 MB image: the service encodes a chunk, writes its
//    line, and handles the acknowledgement of a peer that answers at once (in process, so that the
//    figure is the service's own work). Reference: the same Base64 lines built and written bare.
// 2. The router's cost per lane message while a stress test counts 256 lanes (phantom shots,
//    rejects, RSSI reports), beside the same router with the idle stress seam.
#include "bench/silent_bench_main.h"
#include "range/controller/controller_seams.h"
#include "range/controller/lane_manager.h"
#include "range/controller/stress_counting.h"
#include "range/controller/target_message_router.h"
#include "range/ops/ops_log.h"
#include "range/stress/stress_test_service.h"
#include "target/firmware/ota_service.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace tarvex;
using namespace std::chrono_literals;

namespace
{

// 1024 * 1024 is 1048576 bytes, which splits into exactly 256 chunks of the 4096 bytes that both
// chunk benchmarks count with.
constexpr qsizetype kImageSize = 1024 * 1024;
constexpr int kLanes = 256;

QByteArray image()
{
    QByteArray bytes(kImageSize, Qt::Uninitialized);
    // The buffer starts uninitialised, so the loop has to write it to the end. Byte 0 is 7, byte 1
    // is 138 and byte 2 is 269 & 0xFF = 13. As 131 is odd, the pattern runs through the 256 byte
    // values before it repeats, and both sides encode the same content on each run.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    }
    return bytes;
}

void BM_OtaChunk(benchmark::State& state)
{
    // The image loader below holds a reference to these bytes, so they are declared before the
    // service and outlive it.
    const QByteArray bytes = image();
    const QString digest
        = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    target::firmware::OtaTimings timings;
    // Both configured pauses are zero, so that no deliberate wait enters the time per chunk.
    timings.abortPause = 0ms;
    timings.endPause = 0ms;
    target::firmware::OtaService service(timings);
    // Size and MD5 digest are taken from the same bytes that the loader returns, so the manifest
    // matches the image. A change to image() needs no change here.
    service.setManifest(target::firmware::FirmwareManifest::fromJson(Json { { "version", 20501 },
        { "versionString", "2.5.1" }, { "filename", "bench.bin" }, { "size", bytes.size() },
        { "checksum", digest.toStdString() }, { "compatibleModels", Json::array({ 1 }) } }));
    // The requested name is ignored. QByteArray shares its data, so returning it costs a reference
    // count and not a copy of 1 MB.
    service.setImageLoader([&bytes](const QString&) { return std::optional<QByteArray>(bytes); });
    qint64 written = 0;
    target::firmware::OtaService* answering = &service;
    // The answer goes back through handleResponse before this call returns, so the service
    // receives each acknowledgement while it is still inside its own write. A chunk's index is
    // echoed: OTA_CHUNK 5 is answered with OTA_ACK 5.
    const auto peer = [&written, answering](const QString& line) {
        written += line.size();
        const Json command = Json::parse(line.toStdString());
        if (command.contains("OTA_CHUNK")) {
            answering->handleResponse(Json { { "OTA_ACK", command["OTA_CHUNK"] } });
        } else if (command.contains("OTA_START")) {
            answering->handleResponse(Json { { "OTA_READY", true } });
        } else if (command.contains("OTA_END")) {
            answering->handleResponse(Json { { "OTA_COMPLETE", true }, { "CHECKSUM_OK", true } });
        } else if (command.contains("OTA_ABORT")) {
            answering->handleResponse(Json { { "OTA_ABORTED", true } });
        }
    };
    // Rounds up, so that a short last chunk counts too: 1048576 bytes give 256, one byte more
    // would give 257.
    const int chunks = static_cast<int>((bytes.size() + 4095) / 4096);
    for (auto _ : state) {
        const bool done = QCoro::waitFor(service.startUpdate(peer));
        if (!done) {
            // SkipWithError marks the run as failed but does not leave the loop, hence the break.
            state.SkipWithError("update failed");
            break;
        }
        // The next iteration starts from the idle state and not from the update that has just
        // finished.
        service.resetToIdle();
    }
    state.SetItemsProcessed(state.iterations() * chunks);
    state.counters["chunks"] = chunks;
    benchmark::DoNotOptimize(written);
}

void BM_BareChunkLines(benchmark::State& state)
{
    const QByteArray bytes = image();
    qint64 written = 0;
    const int chunks = static_cast<int>((bytes.size() + 4095) / 4096);
    for (auto _ : state) {
        for (int index = 0; index < chunks; ++index) {
            const qsizetype from = static_cast<qsizetype>(index) * 4096;
            // fromRawData wraps the image without copying it, which holds because bytes outlives
            // data. The minimum keeps a short last chunk inside the image. A full chunk of 4096
            // bytes becomes 5464 Base64 characters.
            const QByteArray data = QByteArray::fromRawData(
                bytes.constData() + from, std::min<qsizetype>(4096, bytes.size() - from))
                                        .toBase64();
            const std::string line = Json { { "OTA_CHUNK", index }, { "DATA", data.toStdString() } }.dump();
            written += static_cast<qint64>(line.size());
            // The acknowledgement is written out and parsed again, so the reference also pays for
            // one small JSON round trip per chunk.
            const Json ack = Json::parse(Json { { "OTA_ACK", index } }.dump());
            benchmark::DoNotOptimize(ack);
        }
    }
    state.SetItemsProcessed(state.iterations() * chunks);
    benchmark::DoNotOptimize(written);
}

// A quarter each: phantom shot lines of the three classes, a reject, an RSSI report.
Json laneMessage(int n)
{
    switch (n % 4) {
    case 0:
        return Json { { "x", 0.1 * (n % 17) }, { "y", -0.2 }, { "decimal", 10.9 } };
    case 1:
        // Of the messages in this case, one in three is a zero: n = 1 and n = 5 give 7.3, n = 9
        // gives 0.0. With the 10.9 above, that makes the three classes.
        return Json { { "x", 1.1 }, { "y", 0.4 }, { "decimal", (n % 3) == 0 ? 0.0 : 7.3 } };
    case 2:
        return Json { { "REJECT", true }, { "SENSORS", 2 }, { "MISSING", "N, E" } };
    default:
        // Here n % 4 is 3, so the values run from -63 (n = 3) to -79 (n = 19).
        return Json { { "type", "status" }, { "wifi", { { "rssi", -60 - n % 20 } } } };
    }
}

// Both router benchmarks come through here with the same handlers and messages, so their
// difference lies in the stress object passed in. The handlers capture the locals by reference and
// must not outlive this call.
void runRouter(benchmark::State& state, range::StressTestService& stress, range::OpsLog& opsLog)
{
    range::LaneManager lanes;
    range::TargetMessageRouter router;
    range::TargetRouteHandlers handlers;
    handlers.phantomGate = [&](int lane, const Json& shot) {
        return range::isStressPhantom(stress, opsLog, lanes, lane, shot);
    };
    handlers.shot = [](const QString&, int, const Json& shot) { benchmark::DoNotOptimize(shot); };
    handlers.sensorReject = [&](int lane, const Json& reject) {
        range::countStressSensorReject(stress, opsLog, lane, range::readSensorReject(reject).missing);
    };
    handlers.rssi = [&](int lane, int dbm) { range::countStressRssi(stress, lane, dbm); };
    router.setHandlers(handlers);
    std::vector<Json> messages;
    // Built ahead, so that creating the JSON is not timed. 1024 is a multiple of 4, which keeps
    // the four kinds in equal shares when the list wraps.
    for (int n = 0; n < 1024; ++n) {
        messages.push_back(laneMessage(n));
    }
    const QString key = QStringLiteral("127.0.0.2:43649");
    std::size_t n = 0;
    for (auto _ : state) {
        // Lanes run from 1 to 256. As 256 is a multiple of 4, a lane keeps its kind of message:
        // lane 1 gets messages 0, 256, 512 and 768, all of them shots, and lane 3 gets rejects.
        const int lane = static_cast<int>(n % kLanes) + 1;
        router.route(key, lane, messages[n % messages.size()], false);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RouterStressCounting(benchmark::State& state)
{
    range::OpsLog opsLog(nullptr);
    range::stress::StressTestService stress(opsLog);
    QList<int> all;
    // The same numbers 1 to 256 that runRouter hands to the router, so each routed message belongs
    // to a lane under test.
    for (int lane = 1; lane <= kLanes; ++lane) {
        all << lane;
    }
    stress.setLanes(all);
    stress.setInterval(60s);
    range::stress::StressTestRange range;
    // Reports success without sending, so no socket work mixes with the counting.
    range.sendToLane = [](int, const Json&) { return true; };
    // A result that tests true means the start was refused, so the benchmark ends before it routes
    // a message.
    if (stress.start(range)) {
        state.SkipWithError("stress test did not start");
        return;
    }
    runRouter(state, stress, opsLog);
}

void BM_RouterIdleSeam(benchmark::State& state)
{
    range::OpsLog opsLog(nullptr);
    range::IdleStressTest idle;
    runRouter(state, idle, opsLog);
}

} // namespace

// A fixed 20 iterations on both sides means 20 whole images, or 5120 chunks, each. The router
// benchmarks below leave the count to the library.
BENCHMARK(BM_OtaChunk)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareChunkLines)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RouterStressCounting);
BENCHMARK(BM_RouterIdleSeam);

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
