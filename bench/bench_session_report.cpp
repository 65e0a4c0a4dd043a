// The session report of one session (buildSessionReportPdf) of 60 and of 120 shots, every picture
// rendered and every page laid out. Beside it the bare reference: a libharu document with the same
// page count, the same rows of text and the same PNG pictures (rendered once, outside the timing),
// written with the libharu C API alone, pictures compressed as the application's are. Each side
// reports its pages and bytes.
#include "bench/pdf_size.h"
#include "bench/silent_bench_main.h"
#include "reports/session/session_documents.h"
#include "reports/session/session_report_figures.h"
#include "reports/session/session_report_images.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <hpdf.h>

#include <cmath>

using namespace tarvex;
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
BENCHMARK(BM_BuildSessionReport)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

void ignoreError(HPDF_STATUS, HPDF_STATUS, void*) { }

// The same pages with the report's rows of text and its pictures, through libharu alone.
void BM_BareLibharuSessionReport(benchmark::State& state)
{
    const SessionReportInput input = benchInput(static_cast<int>(state.range(0)));
    QList<training::Shot> shots;
    for (const training::Series& series : input.series) {
        shots.append(series.shots);
    }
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
    for (const training::Series& series : input.series) {
        keep(renderSessionTargetImage(series.shots, input.eventType, input.targetType, 300, 2, 2.0));
    }
    keep(renderShotHeatmap(shots, input.eventType, input.targetType, 2));
    keep(renderClockRadar(clockPositionCounts(shots), static_cast<int>(shots.size()), 2));
    const int seriesPages = (static_cast<int>(input.series.size()) + 2) / 3;
    const int pages = 2 + seriesPages;
    qint64 bytes = 0;
    for (auto _ : state) {
        HPDF_Doc doc = HPDF_New(ignoreError, nullptr);
        // Pictures compressed, page contents plain: as the application writes its documents.
        HPDF_SetCompressionMode(doc, HPDF_COMP_IMAGE);
        HPDF_Font font = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
        int picture = 0;
        for (int page = 0; page < pages; ++page) {
            HPDF_Page p = HPDF_AddPage(doc);
            HPDF_Page_SetWidth(p, 595.28f);
            HPDF_Page_SetHeight(p, 841.89f);
            HPDF_Page_BeginText(p);
            HPDF_Page_SetFontAndSize(p, font, 7);
            for (int row = 0; row < 36; ++row) {
                HPDF_Page_TextOut(p, 250, 800 - row * 20.0f, "3   10   10.4   *   3'o   35s");
            }
            HPDF_Page_EndText(p);
            // The summary's three pictures, three series targets a series page, two on the analysis page.
            const int here = page == 0 ? 3 : (page == pages - 1 ? 2 : 3);
            for (int i = 0; i < here && picture < pictures.size(); ++i, ++picture) {
                const QByteArray& png = pictures[picture];
                HPDF_Image image = HPDF_LoadPngImageFromMem(
                    doc, reinterpret_cast<const HPDF_BYTE*>(png.constData()), static_cast<HPDF_UINT>(png.size()));
                HPDF_Page_DrawImage(p, image, 30, 560 - i * 250.0f, 190, 190);
            }
        }
        HPDF_SaveToStream(doc);
        bytes = HPDF_GetStreamSize(doc);
        HPDF_Free(doc);
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareLibharuSessionReport)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QGuiApplication>(argc, argv);
}
