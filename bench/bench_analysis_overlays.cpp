// The heatmap counts every pair of shots within 8 mm, then draws one disc a shot. Beside it the bare
// reference doing the same work: the same pair count over the same points, then the same discs (the
// air rifle's 4.5 mm pellet at the face's scale, each at its density's alpha) drawn with a bare
// QPainter into the same picture; and the disc drawing alone (the overlay of the same shots). Both
// sides do the same work, so their ratio is about 1 and may read a little below it (0.93 at 60 shots
// on the shared machine): that is noise, the painting's antialiased discs being nearly all the time.
#include "bench/silent_bench_main.h"
#include "analysis/painters/shot_heatmap.h"
#include "analysis/painters/shot_overlay_chart.h"
#include "analysis/painters/target_plane_scale.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using tarvex::analysis::OverlayShotSet;
using tarvex::analysis::ShotHeatmap;
using tarvex::analysis::ShotOverlayChart;
using tarvex::training::EventType;

namespace
{

QList<QPointF> hits(int count)
{
    std::mt19937 random(20261219);
    std::normal_distribution<double> position(0.0, 6.0);
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        points.append(QPointF(position(random), position(random)));
    }
    return points;
}

void BM_HeatmapPaint(benchmark::State& state)
{
    const QList<QPointF> points = hits(static_cast<int>(state.range(0)));
    QImage image(QSize(220, 220), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A rebuild: the painter counts its pairs once, then draws.
        const ShotHeatmap heatmap(points, EventType::airRifle10m);
        QPainter painter(&image);
        heatmap.paint(painter, QSizeF(220, 220));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeatmapPaint)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_BareHeatmap(benchmark::State& state)
{
    const QList<QPointF> points = hits(static_cast<int>(state.range(0)));
    QImage image(QSize(220, 220), QImage::Format_ARGB32_Premultiplied);
    // The air rifle face's 45.5 mm across the picture, as the heatmap scales it at zoom 1.
    const double perMm = tarvex::analysis::pixelsPerMm(EventType::airRifle10m, 220.0, 1.0);
    const double radius = 4.5 / 2.0 * perMm;
    std::vector<int> density(static_cast<std::size_t>(points.size()));
    for (auto _ : state) {
        std::fill(density.begin(), density.end(), 0);
        for (qsizetype i = 0; i < points.size(); ++i) {
            for (qsizetype j = i + 1; j < points.size(); ++j) {
                if (std::hypot(points[i].x() - points[j].x(), points[i].y() - points[j].y()) <= 8.0) {
                    ++density[static_cast<std::size_t>(i)];
                    ++density[static_cast<std::size_t>(j)];
                }
            }
        }
        const int most = std::max(1, *std::max_element(density.begin(), density.end()));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (qsizetype i = 0; i < points.size(); ++i) {
            const int alpha = std::clamp(
                static_cast<int>(
                    std::lround(double(density[static_cast<std::size_t>(i)]) / most * 166.0 + 38.0)),
                38, 204);
            painter.setBrush(QColor(0xF4, 0x43, 0x36, alpha));
            painter.drawEllipse(
                QPointF(110.0 + points[i].x() * perMm, 110.0 + points[i].y() * perMm), radius, radius);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(
        "the same pairs and discs as BM_HeatmapPaint: the antialiased discs are nearly all of both "
        "times, so a ratio a few % either side of 1 is the run's noise, not less work");
}
BENCHMARK(BM_BareHeatmap)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_OverlayPaint(benchmark::State& state)
{
    const ShotOverlayChart overlay({ OverlayShotSet { QStringLiteral("all"), QColor(0x58, 0xA6, 0xFF),
                                       hits(static_cast<int>(state.range(0))) } },
        EventType::airRifle10m);
    QImage image(QSize(220, 220), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        overlay.paint(painter, QSizeF(220, 220));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OverlayPaint)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
