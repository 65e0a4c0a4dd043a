// One frame of each floating headband panel's painting beside the bare target face of the same size:
// the live panel with its three moving pictures, and a Shot Review replay frame with five ghosts.
#include "bench/silent_bench_main.h"
#include "biometrics/painters/ecg_trace_painter.h"
#include "biometrics/painters/emg_trace_painter.h"
#include "biometrics/painters/focus_level_bars_painter.h"
#include "biometrics/painters/shot_window_card_painter.h"
#include "target/ui/faces/painter_factory.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>

using namespace tarvex::biometrics;
using tarvex::training::EventType;

namespace
{

// The live panel's drawn areas at 320 wide: bars 180 high, ECG 46, EMG 40.
constexpr QSize kLiveSize(320, 570);
constexpr QSize kBarsSize(296, 180);
constexpr QSize kEcgSize(200, 46);
constexpr QSize kEmgSize(280, 40);
// The replay area of a 320 x 340 Shot Review panel.
constexpr QSize kCardSize(304, 230);

std::deque<double> liveEcg()
{
    // The newest 2 s at 500 samples a second.
    std::deque<double> values;
    for (int i = 0; i < 1000; ++i) {
        values.push_back(i % 500 < 10 ? 1.5 : 0.1 * std::sin(i / 20.0));
    }
    return values;
}

std::deque<double> liveEmg()
{
    // The newest 3 s at 50 values a second.
    std::deque<double> values;
    for (int i = 0; i < 150; ++i) {
        values.push_back(i > 100 && i < 120 ? 40.0 : 2.0 + std::sin(i / 3.0));
    }
    return values;
}

ShotWindowCardPainter::Inputs fiveGhosts(double playhead)
{
    ShotWindowCardPainter::Inputs inputs;
    for (int w = 0; w < 5; ++w) {
        FocusShotWindow focus;
        focus.shotTs = w;
        focus.breakIndex = 100;
        for (int k = 0; k < 150; ++k) {
            focus.curve.append(60 + 20 * std::sin(k / 9.0 + w));
            focus.alphaCurve.append(20 + 10 * std::cos(k / 7.0));
        }
        focus.blinksRel = { -6.0, -1.2 };
        inputs.focusWindows.append(focus);
        // The service keeps every tenth filtered ECG sample: 50 a second.
        EcgShotWindow ecg;
        ecg.shotTs = w;
        ecg.fs = 50;
        ecg.breakIndex = 500;
        for (int k = 0; k < 750; ++k) {
            ecg.samples.append(k % 50 < 2 ? 1.5 : 0.1 * std::sin(k / 2.0));
        }
        for (int b = -10; b <= 5; ++b) {
            ecg.beatsRel.append(b + 0.2 * w);
        }
        inputs.heartWindows.append(ecg);
        EmgShotWindow emg;
        emg.shotTs = w;
        emg.breakIndex = 500;
        for (int k = 0; k < 750; ++k) {
            emg.envelope.append(k > 480 && k < 520 ? 30.0 + w : 2.0 + std::sin(k / 5.0));
        }
        inputs.triggerWindows.append(emg);
    }
    inputs.overlay = true;
    inputs.fontSize = 10;
    inputs.playhead = playhead;
    inputs.heartRateText = QStringLiteral("68 bpm");
    return inputs;
}

template <typename Painter> void paintInto(QImage& image, const Painter& painter, QSize size)
{
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    p.end();
    benchmark::DoNotOptimize(image.constBits());
}

void frameCounters(benchmark::State& state)
{
    state.counters["frames_per_second"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LivePanelFrame(benchmark::State& state)
{
    const std::deque<double> ecg = liveEcg();
    const std::deque<double> emg = liveEmg();
    const EcgTracePainter ecgTrace(ecg);
    const EmgTracePainter emgTrace(emg, false);
    QImage bars(kBarsSize, QImage::Format_ARGB32_Premultiplied);
    QImage ecgImage(kEcgSize, QImage::Format_ARGB32_Premultiplied);
    QImage emgImage(kEmgSize, QImage::Format_ARGB32_Premultiplied);
    double focus = 40;
    for (auto _ : state) {
        // Every frame of a moving value rebuilds the bars; the traces repaint every frame.
        focus = focus > 90 ? 40 : focus + 0.5;
        paintInto(bars, FocusLevelBarsPainter(focus, 100 - focus, 20, 11, 13, 14), kBarsSize);
        paintInto(ecgImage, ecgTrace, kEcgSize);
        paintInto(emgImage, emgTrace, kEmgSize);
    }
    frameCounters(state);
}

void BM_ShotReviewFrame(benchmark::State& state)
{
    const ShotWindowCardPainter::Inputs inputs = fiveGhosts(-2);
    QImage image(kCardSize, QImage::Format_ARGB32_Premultiplied);
    // The smoothing is cached on the windows after the first frame, as in a replay.
    paintInto(image, ShotWindowCardPainter(inputs), kCardSize);
    double playhead = -10;
    for (auto _ : state) {
        ShotWindowCardPainter::Inputs frame = inputs;
        playhead = playhead >= 5 ? -10 : playhead + 0.125;
        frame.playhead = playhead;
        paintInto(image, ShotWindowCardPainter(std::move(frame)), kCardSize);
    }
    frameCounters(state);
}

void BM_BareFace(benchmark::State& state)
{
    const QSize size = state.range(0) == 0 ? kLiveSize : kCardSize;
    const auto face = tarvex::target::targetFaceFor(EventType::airRifle10m, {}, 1.0);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        face->paint(p, QSizeF(size));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    frameCounters(state);
}

} // namespace

BENCHMARK(BM_LivePanelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotReviewFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFace)->ArgName("live0_card1")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    // Text needs a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
