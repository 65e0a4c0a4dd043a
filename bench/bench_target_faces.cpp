/*
 * Times the painting of target faces into an offscreen image, once with a plain face per event and
 * once with overlays on the 10 m events. Each benchmark builds its shots and painter first and
 * then hands the painter to one shared loop, so only painting is timed. The event travels as an
 * integer benchmark argument and is cast back to the enum.
 */
#include "bench/silent_bench_main.h"
#include "target/ui/faces/painter_factory.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

using tarvex::target::TargetPainter;
using tarvex::training::EventType;
using tarvex::training::Shot;

namespace
{

// A full 60-shot match, grouped about the centre as a good shooter fires it.
QList<Shot> sixtyShots(double spreadMm)
{
    // The constant seed restarts the sequence on each call, so a given spread yields the same
    // group in every run and timings stay comparable.
    std::mt19937 random(20261216);
    std::normal_distribution<double> position(0.0, spreadMm);
    QList<Shot> shots;
    for (int i = 0; i < 60; ++i) {
        Shot shot;
        shot.x = position(random);
        shot.y = position(random);
        shot.score = 9;
        shots.append(shot);
    }
    return shots;
}

void paintFrames(benchmark::State& state, const TargetPainter& painter)
{
    QImage image(QSize(408, 408), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Opening and ending the painter inside the loop counts its setup in each frame's time,
        // while the image is allocated only once.
        QPainter p(&image);
        painter.paint(p, QSizeF(408, 408));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
    // kIsRate divides the count by the measured time: 500 frames in 0.25 s report 2000.
    state.counters["frames_per_second"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BasicFace(benchmark::State& state)
{
    const auto event = static_cast<EventType>(state.range(0));
    const auto painter
        = tarvex::target::targetFaceFor(event, sixtyShots(event == EventType::airRifle10m ? 4 : 15), 1.0,
            { .paperTint = false, .sightingMark = true });
    paintFrames(state, *painter);
}

void BM_OverlayFaceWithGroup(benchmark::State& state)
{
    const auto event = static_cast<EventType>(state.range(0));
    tarvex::target::OverlayFaceOptions options;
    options.tenMetre.groupSize = 10.0;
    options.tenMetre.thresholdDiameter = 12.0;
    // These come on top of the painter's own 60 shots, so 120 are handed over.
    options.tenMetre.opponentShots = sixtyShots(6);
    const auto painter = tarvex::target::buildTargetPainter(event, sixtyShots(4), 2.0, options);
    paintFrames(state, *painter);
}

} // namespace

BENCHMARK(BM_BasicFace)
    ->ArgName("event")
    ->Arg(static_cast<int>(EventType::airPistol10m))
    ->Arg(static_cast<int>(EventType::airRifle10m))
    ->Arg(static_cast<int>(EventType::standardPistol25m))
    ->Arg(static_cast<int>(EventType::rapidFire25m))
    ->Arg(static_cast<int>(EventType::rifleProne50m))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlayFaceWithGroup)
    ->ArgName("event")
    ->Arg(static_cast<int>(EventType::airPistol10m))
    ->Arg(static_cast<int>(EventType::airRifle10m))
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    // Text needs a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable must be set before it.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
