// The performance report of a player's sessions (buildAnalysisPdf) over 50 and over 500 sessions of
// 60 shots, pictures rendered and pages laid out. Beside it two references, each writing through the
// libharu C API alone, its pictures compressed as the application's are:
// - BM_BareLibharuReport writes what the application's own document holds, read from it once before
//   the timing: its pages, each page's strings, and its pictures, rendered in the timing by the
//   application's calls and scaled to the pixels it embeds. It leaves out the layout (rules, boxes,
//   fills, the measuring of text) and reports the application's pages, strings, pictures and bytes
//   beside its own, same_output 1 when they agree (bench/pdf_contents.h says how);
// - BM_BareReportWithPictures paints its eight pictures inside the timing with a bare QPainter at the
//   same pixel sizes (the face's ten rings, every shot as a filled and outlined disc, the group
//   circles, the clock and trend lines) and hands their pixels straight to the writer: the bound of
//   the whole report, pictures included. It leaves out the face's ring numbers and the charts' labels.
// Each reports its pages and bytes; BM_BareLibharuReport also where its time went (render_ms, draw_ms,
// save_ms): the pictures, rendered by the same calls as the report's, are most of it, so the report
// and this reference sit near 1 and a ratio a little below it is the run's noise, not less work.
#include "analysis/chart_images.h"
#include "bench/pdf_contents.h"
#include "bench/pdf_size.h"
#include "bench/silent_bench_main.h"
#include "reports/session/analysis_report_images.h"
#include "reports/session/session_analysis_documents.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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
    QByteArray pdf;
    for (auto _ : state) {
        pdf = documents.buildAnalysisPdf(inputs);
        benchmark::DoNotOptimize(pdf.size());
    }
    bench::reportPdfSize(state, pdf, QStringLiteral("analysis_%1_sessions.pdf").arg(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 60);
}
// Each case is about a second of one pass, which a loaded machine moves by a third either way: the
// pair is read from the medians of its repetitions.
BENCHMARK(BM_BuildAnalysisPdf)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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

// The pages, strings and pictures of the application's own report (read from its document once,
// before the timing), through libharu alone: the six target pictures rendered in the timing by the
// application's calls (the logo among them, over the sessions it shows), the clock and trend charts
// taken from the inputs as the report takes them,
// each decoded and scaled to the pixels the application embeds.
void BM_BareLibharuReport(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const analysis::AnalysisPdfInputs inputs = benchInputs(count);
    QList<QPointF> points;
    for (const SessionAnalysis& session : std::as_const(inputs.analyses)) {
        points.append(reports::session::scoredPoints(session));
    }
    const training::EventType event = inputs.eventType;
    // The sessions the report's overlay and group circles show: all but practice.
    QList<SessionAnalysis> competition;
    for (const SessionAnalysis& session : std::as_const(inputs.analyses)) {
        if (session.status != analysis::AnalysisSessionStatus::practice) {
            competition << session;
        }
    }
    const auto render = [&] {
        const double zoom = reports::session::magnifiedZoomFactor(points, event);
        QList<QByteArray> pictures;
        for (const auto& picture : { reports::session::loadReportLogo(),
                 reports::session::renderShotHeatmapImage(points, event, 1.0),
                 reports::session::renderShotHeatmapImage(points, event, zoom),
                 reports::session::renderSessionOverlayImage(competition, event, 1.0),
                 reports::session::renderSessionOverlayImage(competition, event, zoom),
                 reports::session::renderGroupCirclesImage(competition, event, 1.0),
                 reports::session::renderGroupCirclesImage(competition, event, zoom), inputs.clockImage,
                 inputs.groupSizeTrendImage }) {
            if (picture) {
                pictures << *picture;
            }
        }
        return pictures;
    };
    reports::session::SessionAnalysisDocuments documents;
    const QByteArray application = documents.buildAnalysisPdf(inputs);
    const bench::DocumentContents contents = bench::contentsOf(application);
    const QList<int> pairs = bench::pairPictures(render(), contents);
    QByteArray written;
    bench::DrawnContents drawn;
    QElapsedTimer split;
    qint64 renderNs = 0;
    qint64 drawNs = 0;
    qint64 saveNs = 0;
    for (auto _ : state) {
        split.start();
        const QList<QByteArray> rendered = render();
        renderNs += split.nsecsElapsed();
        split.start();
        HPDF_Doc doc = HPDF_New(ignoreError, nullptr);
        HPDF_SetCompressionMode(doc, HPDF_COMP_IMAGE);
        drawn = bench::drawContents(doc, contents, rendered, pairs);
        drawNs += split.nsecsElapsed();
        split.start();
        written = bench::savedDocument(doc);
        HPDF_Free(doc);
        saveNs += split.nsecsElapsed();
    }
    // The pictures are most of either side's time, made by the same calls: the two times differ by
    // the rest alone, so their ratio sits near 1 and the run's noise can put it either side.
    state.counters["render_ms"] = renderNs / 1e6 / state.iterations();
    state.counters["draw_ms"] = drawNs / 1e6 / state.iterations();
    state.counters["save_ms"] = saveNs / 1e6 / state.iterations();
    bench::reportAgainst(state, drawn, written, application, contents, bench::pdfPageCount(application));
    state.SetItemsProcessed(state.iterations() * count * 60);
}
BENCHMARK(BM_BareLibharuReport)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A picture's pixels as the writer takes them: colour, and a soft mask where it is not opaque.
HPDF_Image bareImage(HPDF_Doc doc, const QImage& painted)
{
    const QImage straight = painted.convertToFormat(QImage::Format_ARGB32);
    const int w = straight.width();
    const int h = straight.height();
    QByteArray rgb(qsizetype(w) * h * 3, Qt::Uninitialized);
    QByteArray alpha(qsizetype(w) * h, Qt::Uninitialized);
    auto* c = reinterpret_cast<uchar*>(rgb.data());
    auto* a = reinterpret_cast<uchar*>(alpha.data());
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            *c++ = uchar(qRed(line[x]));
            *c++ = uchar(qGreen(line[x]));
            *c++ = uchar(qBlue(line[x]));
            *a++ = uchar(qAlpha(line[x]));
        }
    }
    HPDF_Image image = HPDF_LoadRawImageFromMem(
        doc, reinterpret_cast<const HPDF_BYTE*>(rgb.constData()), HPDF_UINT(w), HPDF_UINT(h), HPDF_CS_DEVICE_RGB, 8);
    HPDF_Image mask = HPDF_LoadRawImageFromMem(
        doc, reinterpret_cast<const HPDF_BYTE*>(alpha.constData()), HPDF_UINT(w), HPDF_UINT(h), HPDF_CS_DEVICE_GRAY, 8);
    HPDF_Image_AddSMask(image, mask);
    return image;
}

// The face: ten rings 8 mm apart around the 11.5 mm ten (the air pistol's), the black from the seventh.
void bareFace(QPainter& p, double pixelsPerMm)
{
    const QPointF centre(300, 300);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 300, 300);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 59.5 * pixelsPerMm / 2.0, 59.5 * pixelsPerMm / 2.0);
    for (int ring = 1; ring <= 10; ++ring) {
        const double r = (11.5 + 16.0 * (10 - ring)) / 2.0 * pixelsPerMm;
        p.setPen(QPen(ring >= 7 ? Qt::white : Qt::black, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, r, r);
    }
}

QImage barePicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BM_BareReportWithPictures(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const analysis::AnalysisPdfInputs inputs = benchInputs(count);
    QList<QList<QPointF>> sessions;
    for (const SessionAnalysis& session : std::as_const(inputs.analyses)) {
        sessions << reports::session::scoredPoints(session);
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        QList<QImage> pictures;
        for (const double zoom : { 1.0, 2.0 }) {
            const double s = 600.0 / 155.5 * zoom;
            const double radius = 4.5 / 2.0 * s;
            const auto at = [s](QPointF mm) { return QPointF(300 + mm.x() * s, 300 + mm.y() * s); };
            // Every shot in one colour with the group's circle; every session in its colour; the circles.
            QImage heatmap = barePicture(600, 600);
            QImage overlay = barePicture(600, 600);
            QImage circles = barePicture(600, 600);
            QPainter ph(&heatmap);
            QPainter po(&overlay);
            QPainter pc(&circles);
            for (QPainter* p : { &ph, &po, &pc }) {
                p->setRenderHint(QPainter::Antialiasing);
                bareFace(*p, s);
            }
            QRectF all;
            for (qsizetype i = 0; i < sessions.size(); ++i) {
                const QColor colour = reports::session::sessionPdfColour(int(i));
                QRectF bounds;
                for (const QPointF& mm : sessions[i]) {
                    for (auto [p, c] : { std::pair { &ph, QColor(0xE5, 0x39, 0x35) }, std::pair { &po, colour } }) {
                        p->setPen(Qt::NoPen);
                        p->setBrush(QColor(c.red(), c.green(), c.blue(), 140));
                        p->drawEllipse(at(mm), radius, radius);
                        p->setPen(QPen(QColor(c.red(), c.green(), c.blue(), 200), 0.8));
                        p->setBrush(Qt::NoBrush);
                        p->drawEllipse(at(mm), radius, radius);
                    }
                    bounds |= QRectF(at(mm), QSizeF(1, 1));
                }
                pc.setPen(QPen(colour, 2.0));
                pc.drawEllipse(bounds.center(), bounds.width() / 2.0, bounds.height() / 2.0);
                all |= bounds;
            }
            ph.setPen(QPen(QColor(0x4C, 0xAF, 0x50), 2.0));
            ph.drawEllipse(all.center(), all.width() / 2.0, all.height() / 2.0);
            ph.end();
            po.end();
            pc.end();
            pictures << heatmap << overlay << circles;
        }
        QImage clock = barePicture(400, 400);
        {
            QPainter p(&clock);
            p.setRenderHint(QPainter::Antialiasing);
            QPolygonF polygon;
            for (int hour = 1; hour <= 12; ++hour) {
                const double angle = hour * M_PI / 6.0;
                const double r = 40.0 + 150.0 * inputs.clock.counts.value(hour) / std::max(1, inputs.clock.total) * 6.0;
                polygon << QPointF(200 + r * std::sin(angle), 200 - r * std::cos(angle));
                p.setPen(QPen(Qt::lightGray, 1.0));
                p.drawLine(QPointF(200, 200), QPointF(200 + 180 * std::sin(angle), 200 - 180 * std::cos(angle)));
            }
            p.setPen(QPen(QColor(0x25, 0x63, 0xEB), 2.0));
            p.setBrush(QColor(0x25, 0x63, 0xEB, 60));
            p.drawPolygon(polygon);
        }
        QImage trend = barePicture(800, 300);
        {
            QPainter p(&trend);
            p.setRenderHint(QPainter::Antialiasing);
            QPolygonF line;
            for (qsizetype i = 0; i < inputs.analyses.size(); ++i) {
                line << QPointF(40 + 740.0 * i / std::max<qsizetype>(1, inputs.analyses.size() - 1),
                    260 - 20 * inputs.analyses[i].meanRadius);
            }
            p.setPen(QPen(QColor(0x16, 0xA3, 0x4A), 2.0));
            p.drawPolyline(line);
        }
        pictures << clock << trend;

        HPDF_Doc doc = HPDF_New(ignoreError, nullptr);
        HPDF_SetCompressionMode(doc, HPDF_COMP_IMAGE);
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
            if (page >= 1 && page - 1 < pictures.size()) {
                HPDF_Page_DrawImage(p, bareImage(doc, pictures[page - 1]), 137, 300, 320, 320);
            }
        }
        HPDF_SaveToStream(doc);
        bytes = HPDF_GetStreamSize(doc);
        HPDF_Free(doc);
    }
    state.counters["pages"] = 9;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * count * 60);
    state.SetLabel(
        "not the same-work reference (BM_BareLibharuReport is): 9 pages of one repeated line and "
        "pictures without the face's numbers or the charts' labels, a bound for the writing alone");
}
BENCHMARK(BM_BareReportWithPictures)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QGuiApplication>(argc, argv);
}
