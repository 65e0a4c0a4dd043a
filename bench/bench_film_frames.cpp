// One match film frame at 1920 x 1080 and one Velorin series card (focus chart with its heart and
// trigger strips), each beside the bare target face painted at the same size in the same run.
#include "bench/recorded_film.h"
#include "bench/silent_bench_main.h"
#include "biometrics/painters/film_frame_painter.h"
#include "biometrics/painters/focus_timeline_painter.h"
#include "biometrics/painters/signal_strip_painter.h"
#include "shell/ui/bundled_fonts.h"
#include "target/ui/faces/painter_factory.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace tarvex::biometrics;
using tarvex::training::EventType;

namespace
{

constexpr QSize kFilmSize(1920, 1080);
// A series card at 800 wide: the 200-high chart and two 64-high strips.
constexpr QSize kCardSize(800, 328);
constexpr qint64 kSeriesMs = 600000;

void BM_FilmFrame(benchmark::State& state)
{
    const auto film = tarvex::bench::recordedFilm(60);
    QImage image(kFilmSize, QImage::Format_RGBA8888);
    FrameSpec frame;
    frame.shot = 13;
    frame.onTarget = 13;
    for (auto _ : state) {
        frame.reveal = frame.reveal >= 5 ? -10 : frame.reveal + 0.5;
        QPainter p(&image);
        FilmFramePainter(film, frame).paint(p, QSizeF(kFilmSize));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SeriesCard(benchmark::State& state)
{
    QList<FocusSample> points;
    QList<TimeValue> beats;
    QList<TimeValue> envelope;
    QList<qint64> blinks;
    for (qint64 t = 0; t < kSeriesMs; t += 100) {
        points.append({ t, 60 + 20 * std::sin(t / 9000.0), (t % 7000) == 0, 25 });
        envelope.append({ t, t % 60000 < 2000 ? 1.0 : 0.05 });
        if (t % 7000 == 0) {
            blinks.append(t);
        }
    }
    for (qint64 t = 0; t < kSeriesMs; t += 820) {
        beats.append({ t, 73 + 4 * std::sin(t / 30000.0) });
    }
    QList<ShotTick> markers;
    QList<qint64> shots;
    for (int i = 0; i < 10; ++i) {
        markers.append({ 30000 + i * 55000, 10, i % 3 == 0 });
        shots.append(30000 + i * 55000);
    }
    QImage image(kCardSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        FocusTimelinePainter(points, markers, blinks, 0, kSeriesMs, 70, 10).paint(p, QSizeF(800, 200));
        p.translate(0, 200);
        SignalStripPainter(QStringLiteral("HEART"), QColor(0xE5, 0x73, 0x73), beats, 0, kSeriesMs, 10,
            QStringLiteral("avg 73 bpm"), shots, true)
            .paint(p, QSizeF(800, 64));
        p.translate(0, 64);
        SignalStripPainter(QStringLiteral("TRIGGER"), QColor(0xFF, 0xB3, 0x00), envelope, 0, kSeriesMs, 10,
            QString(), shots, false)
            .paint(p, QSizeF(800, 64));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_BareFace(benchmark::State& state)
{
    const QSize size = state.range(0) == 0 ? kFilmSize : kCardSize;
    const auto face = tarvex::target::targetFaceFor(EventType::airRifle10m, {}, 1.0);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        face->paint(p, QSizeF(size));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_FilmFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFace)->ArgName("film0_card1")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tarvex::shell::registerBundledFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
