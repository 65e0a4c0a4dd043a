// The performance report of a player's sessions (buildAnalysisPdf) over 50 and over 500 sessions of
// 60 shots, pictures rendered and pages laid out. Beside it the bare reference: a libharu document of
// the same page count with the same rows of text and the same PNG pictures (rendered once, outside the
// timing), written with the libharu C API alone.
#include "analysis/chart_images.h"
#include "bench/silent_bench_main.h"
#include "reports/session/analysis_report_images.h"
#include "reports/session/session_analysis_documents.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <hpdf.h>

#include <cmath>

using namespace tarvex;
using analysis::SessionAnalysis;

namespace
{

const QDateTime kBenchStart(QDate(2024, 1, 1), QTime(8, 0));

QList<SessionAnalysis> benchSessions(int count)
{
    QList<SessionAnalysis> sessions;
    for (int s = 0; s < count; ++s) {
        SessionAnalysis session;
        session.sessionId = QString::number(s);
        session.startTime = kBenchStart.addDays(s);
        session.status = s % 10 == 9 ? analysis::AnalysisSessionStatus::practice : analysis::AnalysisSessionStatus::completed;
        session.matchType = training::MatchMode::match60;
        session.expectedShots = 60;
        for (int i = 0; i < 60; ++i) {
            analysis::ShotPoint shot;
            shot.x = 6.0 * std::cos(i * 2.3 + s);
            shot.y = 6.0 * std::sin(i * 1.7 + s);
            shot.score = 9 + (i % 2);
            shot.decimalScore = shot.score + 0.4;
            shot.innerTen = i % 3 == 0;
            shot.clockHour = 1 + (i % 12);
            session.shots << shot;
            session.totalScore += shot.score;
            session.totalDecimalScore += shot.decimalScore;
        }
        session.shotsFired = 60;
        session.shotCount = 60;
        session.meanRadius = 5.0;
        session.avgInterval = 30.0;
        for (int k = 0; k < 6; ++k) {
            session.series << analysis::SeriesAnalysis { k, session.totalDecimalScore / 6.0, 95, 10, false };
        }
        sessions << session;
    }
    return sessions;
}

analysis::AnalysisPdfInputs benchInputs(int count)
{
    analysis::AnalysisPdfInputs inputs;
    inputs.playerName = QStringLiteral("Bench Shooter");
    inputs.club = QStringLiteral("Bench Club");
    inputs.coachName = QStringLiteral("Bench Coach");
    inputs.eventCode = QStringLiteral("AP 10m");
    inputs.analyses = benchSessions(count);
    inputs.summary.sessionCount = count;
    for (const SessionAnalysis& session : std::as_const(inputs.analyses)) {
        for (const analysis::ShotPoint& shot : session.shots) {
            inputs.clock.counts[shot.clockHour] += 1;
            inputs.clock.total += 1;
            inputs.rings.counts[shot.score] += 1;
            inputs.rings.total += 1;
        }
    }
    inputs.clockImage = analysis::clockChartImage(inputs.clock);
    inputs.groupSizeTrendImage = analysis::groupSizeTrendImage(inputs.analyses);
    return inputs;
}

void BM_BuildAnalysisPdf(benchmark::State& state)
{
    const analysis::AnalysisPdfInputs inputs = benchInputs(static_cast<int>(state.range(0)));
    reports::session::SessionAnalysisDocuments documents;
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes += documents.buildAnalysisPdf(inputs).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 60);
}
BENCHMARK(BM_BuildAnalysisPdf)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// The six target pictures alone, to show what share of the report they take.
void BM_RenderReportPictures(benchmark::State& state)
{
    const analysis::AnalysisPdfInputs inputs = benchInputs(static_cast<int>(state.range(0)));
    QList<QPointF> points;
    for (const SessionAnalysis& session : std::as_const(inputs.analyses)) {
        points.append(reports::session::scoredPoints(session));
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const double zoom : { 1.0, 2.0 }) {
            bytes += reports::session::renderShotHeatmapImage(points, inputs.eventType, zoom).value_or(QByteArray()).size();
            bytes += reports::session::renderSessionOverlayImage(inputs.analyses, inputs.eventType, zoom).value_or(QByteArray()).size();
            bytes += reports::session::renderGroupCirclesImage(inputs.analyses, inputs.eventType, zoom).value_or(QByteArray()).size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 60);
}
BENCHMARK(BM_RenderReportPictures)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void ignoreError(HPDF_STATUS, HPDF_STATUS, void*) { }

// Nine pages with the report's rows of text and its eight pictures, through libharu alone.
void BM_BareLibharuReport(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const analysis::AnalysisPdfInputs inputs = benchInputs(count);
    QList<QPointF> points;
    for (const SessionAnalysis& session : std::as_const(inputs.analyses)) {
        points.append(reports::session::scoredPoints(session));
    }
    const training::EventType event = inputs.eventType;
    QList<QByteArray> pictures;
    for (const auto& picture : { reports::session::renderShotHeatmapImage(points, event, 1.0),
             reports::session::renderShotHeatmapImage(points, event, 2.0),
             reports::session::renderSessionOverlayImage(inputs.analyses, event, 1.0),
             reports::session::renderSessionOverlayImage(inputs.analyses, event, 2.0),
             reports::session::renderGroupCirclesImage(inputs.analyses, event, 1.0),
             reports::session::renderGroupCirclesImage(inputs.analyses, event, 2.0), inputs.clockImage,
             inputs.groupSizeTrendImage }) {
        if (picture) {
            pictures << *picture;
        }
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        HPDF_Doc doc = HPDF_New(ignoreError, nullptr);
        HPDF_SetCompressionMode(doc, HPDF_COMP_NONE);
        HPDF_Font font = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
        for (int page = 0; page < 9; ++page) {
            HPDF_Page p = HPDF_AddPage(doc);
            HPDF_Page_SetWidth(p, 595.28f);
            HPDF_Page_SetHeight(p, 841.89f);
            HPDF_Page_BeginText(p);
            HPDF_Page_SetFontAndSize(p, font, 9);
            for (int row = 0; row < 40; ++row) {
                HPDF_Page_TextOut(p, 32, 800 - row * 18.0f, "Mar 5, 2025  60 Shot Match  571.3  Complete");
            }
            HPDF_Page_EndText(p);
            if (page >= 2 && page - 2 < pictures.size()) {
                const QByteArray& png = pictures[page - 2];
                HPDF_Image image = HPDF_LoadPngImageFromMem(
                    doc, reinterpret_cast<const HPDF_BYTE*>(png.constData()), static_cast<HPDF_UINT>(png.size()));
                HPDF_Page_DrawImage(p, image, 137, 300, 320, 320);
            }
        }
        HPDF_SaveToStream(doc);
        bytes += HPDF_GetStreamSize(doc);
        HPDF_Free(doc);
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * count * 60);
}
BENCHMARK(BM_BareLibharuReport)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QGuiApplication>(argc, argv);
}
