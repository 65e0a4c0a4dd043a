// 1920 × 1080 RGBA frames into an H.264 MP4 through the host's frame encoder channel (the codec, the
// encoder thread, the answer posted back) beside the bare reference: the same frames converted with
// swscale and encoded with libx264's own API at the same settings, written nowhere. Both count the CPU
// time of the whole process: the channel encodes on a thread of its own (and libx264 may use threads
// in either), which the benchmark thread's own clock would leave out.
#include "bench/bare_x264.h"
#include "bench/silent_bench_main.h"
#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "host/frame_encoder_channel.h"
#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using tarvex::channel::MethodChannel;
using tarvex::channel::MethodResult;
using tarvex::channel::Value;
using namespace tarvex::bench;

namespace
{

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 30;
constexpr int kFrames = 60;

QByteArray benchFrame(int n)
{
    QByteArray bytes(kWidth * kHeight * 4, Qt::Uninitialized);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        bytes[i * 4] = static_cast<char>((i % kWidth + n * 8) & 0xff);
        bytes[i * 4 + 1] = static_cast<char>((i / kWidth) & 0xff);
        bytes[i * 4 + 2] = static_cast<char>(n * 4);
        bytes[i * 4 + 3] = static_cast<char>(255);
    }
    return bytes;
}

MethodResult callEncoder(const MethodChannel& channel, const QString& method, const Value& arguments)
{
    std::optional<MethodResult> result;
    channel.invokeMethod(method, arguments, [&](const MethodResult& r) { result = r; });
    tarvex::test::waitUntil([&] { return result.has_value(); }, 60000);
    return result.value_or(MethodResult::error(QStringLiteral("no_answer")));
}

void BM_FramesThroughTheChannel(benchmark::State& state)
{
    const QList<QByteArray> frames { benchFrame(0), benchFrame(1), benchFrame(2) };
    QTemporaryDir dir;
    tarvex::channel::MessengerLink link;
    tarvex::host::FrameEncoderChannel encoder;
    encoder.registerOn(link.hostSide());
    const MethodChannel channel(QString::fromLatin1(tarvex::channel::kFrameEncoderChannel), link.appSide());
    for (auto _ : state) {
        Value start = Value(Value::Map {});
        start.insert(Value(QStringLiteral("outputPath")), Value(dir.filePath(QStringLiteral("bench.mp4"))));
        start.insert(Value(QStringLiteral("width")), Value(kWidth));
        start.insert(Value(QStringLiteral("height")), Value(kHeight));
        start.insert(Value(QStringLiteral("fps")), Value(kFps));
        callEncoder(channel, QStringLiteral("start"), start);
        for (int i = 0; i < kFrames; ++i) {
            Value frame = Value(Value::Map {});
            frame.insert(Value(QStringLiteral("bytes")), Value(frames[i % frames.size()]));
            callEncoder(channel, QStringLiteral("addFrame"), frame);
        }
        benchmark::DoNotOptimize(callEncoder(channel, QStringLiteral("finish"), Value()));
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FramesThroughTheChannel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_BareX264(benchmark::State& state)
{
    const QList<QByteArray> frames { benchFrame(0), benchFrame(1), benchFrame(2) };
    for (auto _ : state) {
        BareX264 encoder(kWidth, kHeight, kFps);
        for (int i = 0; i < kFrames; ++i) {
            encoder.encode(reinterpret_cast<const uint8_t*>(frames[i % frames.size()].constData()));
        }
        benchmark::DoNotOptimize(encoder.finish());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_BareX264)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runSilentBenchmarks<QCoreApplication>(argc, argv);
}
