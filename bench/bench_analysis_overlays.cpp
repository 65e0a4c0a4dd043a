// The heatmap counts every pair of shots within 8 mm, then draws one disc a shot. Beside it: the bare
// pair count over the same points, and the disc drawing alone (the overlay of the same shots).
#include "analysis/painters/shot_heatmap.h"
#include "analysis/painters/shot_overlay_chart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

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

void BM_BarePairCount(benchmark::State& state)
{
    const QList<QPointF> points = hits(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int near = 0;
        for (qsizetype i = 0; i < points.size(); ++i) {
            for (qsizetype j = i + 1; j < points.size(); ++j) {
                near += std::hypot(points[i].x() - points[j].x(), points[i].y() - points[j].y()) <= 8.0 ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(near);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BarePairCount)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_OverlayPaint(benchmark::State& state)
{
    const ShotOverlayChart overlay(
        { OverlayShotSet { QStringLiteral("all"), QColor(0x58, 0xA6, 0xFF), hits(static_cast<int>(state.range(0))) } },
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
