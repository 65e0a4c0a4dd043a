// The session report of one session (buildSessionReportPdf) of 60 and of 120 shots, every picture
// rendered and every page laid out. Beside it the bare reference, written with the libharu C API
// alone from what the application's own document holds (read once, before the timing): its pages,
// each page's text-showing strings drawn in Helvetica, and its pictures, each rendered in the timing
// by the same calls, decoded and scaled to the pixels the application embeds, with an alpha mask
// where the application's has one, compressed as the application's are. What it leaves out is the
// layout: no rules, boxes or fills, and no measuring of text. Each side reports its pages and bytes;
// the reference also reports the application's, and same_output is 1 when they agree
// (bench/pdf_contents.h says how). The reference reports the time its pictures took (render_ms): the
// bulk of both sides' time, so a ratio a little either side of 1 is the shared rendering, not less work.
#include "bench/pdf_contents.h"
#include "bench/pdf_size.h"
#include "bench/silent_bench_main.h"
#include "reports/session/session_documents.h"
#include "reports/session/session_report_figures.h"
#include "reports/session/session_report_images.h"
#include "target/ui/faces/auto_zoom.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <hpdf.h>

#include <cmath>

using namespace tarvex;
using tarvex::bench::DocumentContents;
using reports::session::SessionReportInput;

namespace
{

const QDateTime kBenchStart(QDate(2025, 3, 5), QTime(9, 0));

SessionReportInput benchInput(int shots)
{
    SessionReportInput input;
    input.generation = 2;
    players::Player player;
    player.name = QStringLiteral("Bench Shooter");
    input.player = player;
    input.eventType = training::EventType::airRifle10m;
    input.targetType = training::TargetType::airRifle;
    input.matchMode = training::MatchMode::match60;
    input.modeLabel = QStringLiteral("60 Shot Match");
    input.date = kBenchStart;
    input.plannedShots = shots;
    input.paceReference = analysis::ShotIntervalReference { 20, 28, 35, 45, 60 };
    for (int k = 0; k < shots / 10; ++k) {
        training::Series series;
        series.index = k;
        for (int i = 0; i < 10; ++i) {
            const int n = 10 * k + i;
            training::Shot shot;
            shot.x = 1.8 * std::cos(n * 2.3);
            shot.y = 1.8 * std::sin(n * 1.7);
            shot.decimalScore = 9.0 + 0.1 * ((n * 7) % 20);
            shot.score = static_cast<int>(shot.decimalScore);
            shot.isInnerTen = shot.decimalScore >= 10.3;
            shot.timestamp = kBenchStart.addSecs(35 * n + (n % 5));
            series.shots << shot;
            series.totalScore += shot.score;
            series.decimalTotalScore += shot.decimalScore;
        }
        input.integerTotal += series.totalScore;
        input.decimalTotal += series.decimalTotalScore;
        input.series << series;
    }
    return input;
}

void BM_BuildSessionReport(benchmark::State& state)
{
    const SessionReportInput input = benchInput(static_cast<int>(state.range(0)));
    QByteArray pdf;
    for (auto _ : state) {
        pdf = reports::session::buildSessionReportPdf(input);
        benchmark::DoNotOptimize(pdf.size());
    }
    bench::reportPdfSize(state, pdf, QStringLiteral("session_report_%1_shots.pdf").arg(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildSessionReport)
    ->Arg(60)
    ->Arg(120)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void ignoreError(HPDF_STATUS, HPDF_STATUS, void*) { }

// The report's pictures, by the calls the application makes for them.
QList<QByteArray> renderPictures(const SessionReportInput& input, const QList<training::Shot>& shots)
{
    using namespace reports::session;
    QList<QByteArray> pictures;
    const auto keep = [&pictures](const std::optional<QByteArray>& png) {
        if (png) {
            pictures << *png;
        }
    };
    keep(renderScoreProgressionChart(shots, input.series, 2));
    keep(renderClockProgressionChart(shots, input.series, 2));
    keep(renderSessionTargetImage(shots, input.eventType, input.targetType, 500, 2));
    const double zoom = target::autoZoomFor(shots, *input.eventType, 4.0);
    for (const training::Series& series : input.series) {
        keep(renderSessionTargetImage(series.shots, input.eventType, input.targetType, 300, 2, zoom));
    }
    keep(renderShotHeatmap(shots, input.eventType, input.targetType, 2));
    keep(renderClockRadar(clockPositionCounts(shots), static_cast<int>(shots.size()), 2));
    return pictures;
}

// The same pages, strings and pictures, through libharu alone.
void BM_BareLibharuSessionReport(benchmark::State& state)
{
    const SessionReportInput input = benchInput(static_cast<int>(state.range(0)));
    QList<training::Shot> shots;
    for (const training::Series& series : input.series) {
        shots.append(series.shots);
    }
    const QByteArray application = reports::session::buildSessionReportPdf(input);
    const DocumentContents contents = bench::contentsOf(application);
    const QList<int> pairs = bench::pairPictures(renderPictures(input, shots), contents);
    QByteArray written;
    bench::DrawnContents drawn;
    QElapsedTimer split;
    qint64 renderNs = 0;
    for (auto _ : state) {
        split.start();
        const QList<QByteArray> rendered = renderPictures(input, shots);
        renderNs += split.nsecsElapsed();
        HPDF_Doc doc = HPDF_New(ignoreError, nullptr);
        // Pictures compressed, page contents plain: as the application writes its documents.
        HPDF_SetCompressionMode(doc, HPDF_COMP_IMAGE);
        drawn = bench::drawContents(doc, contents, rendered, pairs);
        written = bench::savedDocument(doc);
        HPDF_Free(doc);
    }
    // Most of either side's time is these pictures, made by the same calls: the two times differ
    // by the rest alone, so their ratio sits near 1 and the run's noise can put it either side.
    state.counters["render_ms"]
        = static_cast<double>(renderNs) / 1e6 / static_cast<double>(state.iterations());
    bench::reportAgainst(state, drawn, written, application, contents, bench::pdfPageCount(application));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareLibharuSessionReport)
    ->Arg(60)
    ->Arg(120)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QGuiApplication>(argc, argv);
}
