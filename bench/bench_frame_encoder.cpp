// 1920 × 1080 RGBA frames into an H.264 MP4 through the host's frame encoder channel (the codec, the
// encoder thread, the answer posted back) beside the bare reference: the same frames converted with
// swscale and encoded with libx264's own API at the same settings, written nowhere.
#include "bench/silent_bench_main.h"
#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "host/frame_encoder_channel.h"
#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

extern "C" {
#include <libswscale/swscale.h>
#include <x264.h>
}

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
BENCHMARK(BM_FramesThroughTheChannel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_BareX264(benchmark::State& state)
{
    const QList<QByteArray> frames { benchFrame(0), benchFrame(1), benchFrame(2) };
    SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGBA, kWidth, kHeight, AV_PIX_FMT_YUV420P,
        SWS_BILINEAR, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        x264_param_t param;
        x264_param_default_preset(&param, "veryfast", nullptr);
        param.i_width = kWidth;
        param.i_height = kHeight;
        param.i_csp = X264_CSP_I420;
        param.i_fps_num = kFps;
        param.i_fps_den = 1;
        param.i_keyint_max = kFps;
        param.rc.i_rc_method = X264_RC_ABR;
        param.rc.i_bitrate = kWidth * kHeight * 6 / 1000;
        param.i_log_level = X264_LOG_NONE;
        x264_param_apply_profile(&param, "high");
        x264_t* encoder = x264_encoder_open(&param);
        x264_picture_t picture;
        x264_picture_alloc(&picture, X264_CSP_I420, kWidth, kHeight);
        x264_picture_t out;
        x264_nal_t* nals = nullptr;
        int count = 0;
        std::size_t bytes = 0;
        for (int i = 0; i < kFrames; ++i) {
            const auto* source = reinterpret_cast<const uint8_t*>(frames[i % frames.size()].constData());
            const uint8_t* planes[1] = { source };
            const int strides[1] = { kWidth * 4 };
            sws_scale(scaler, planes, strides, 0, kHeight, picture.img.plane, picture.img.i_stride);
            picture.i_pts = i;
            const int size = x264_encoder_encode(encoder, &nals, &count, &picture, &out);
            bytes += static_cast<std::size_t>(std::max(size, 0));
        }
        while (x264_encoder_delayed_frames(encoder) > 0) {
            const int size = x264_encoder_encode(encoder, &nals, &count, nullptr, &out);
            bytes += static_cast<std::size_t>(std::max(size, 0));
        }
        benchmark::DoNotOptimize(bytes);
        x264_picture_clean(&picture);
        x264_encoder_close(encoder);
    }
    sws_freeContext(scaler);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_BareX264)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runSilentBenchmarks<QCoreApplication>(argc, argv);
}
