// The session report of one session (buildSessionReportPdf) of 60 and of 120 shots, every picture
// rendered and every page laid out. Beside it the bare reference, written with the libharu C API
// alone from what the application's own document holds (read once, before the timing): its pages,
// each page's text-showing strings drawn in Helvetica, and its pictures, each rendered in the timing
// by the same calls, decoded and scaled to the pixels the application embeds, with an alpha mask
// where the application's has one, compressed as the application's are. What it leaves out is the
// layout: no rules, boxes or fills, and no measuring of text. Each side reports its pages and bytes;
// the reference also reports the application's, and same_output is 1 when pages, strings and
// pictures are the same in number and its bytes are within a quarter of the application's.
#include "bench/pdf_size.h"
#include "bench/silent_bench_main.h"
#include "reports/session/session_documents.h"
#include "reports/session/session_report_figures.h"
#include "reports/session/session_report_images.h"
#include "target/ui/faces/auto_zoom.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <hpdf.h>

#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <vector>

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

// What the application's document holds, read from its bytes: each page's strings (the content
// streams are written plain) and pictures drawn, and each picture's embedded size.
struct DocumentContents {
    struct Picture {
        int width = 0;
        int height = 0;
        bool masked = false;
    };
    QList<QList<QByteArray>> pageTexts;
    QList<int> pagePictures;
    QList<Picture> pictures;
    int strings = 0;
};

DocumentContents contentsOf(const QByteArray& pdf)
{
    DocumentContents contents;
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression image(QStringLiteral(
        "/Subtype /Image\\s*/ColorSpace /(\\w+)\\s*/Width (\\d+)\\s*/Height (\\d+)([^>]*)>>"));
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == QLatin1String("DeviceRGB")) {
            contents.pictures.append(DocumentContents::Picture {
                m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).contains(QLatin1String("/SMask")) });
        }
    }
    static const QRegularExpression shown(QStringLiteral("\\(((?:\\\\.|[^\\\\)])*)\\)\\s*Tj"));
    // Each page's content stream, by the object its dictionary names; libharu opens a stream's data
    // with a carriage return and a line feed.
    static const QRegularExpression page(QStringLiteral("/Type /Page\\s[^>]*?/Contents (\\d+) 0 R"));
    for (auto it = page.globalMatch(text); it.hasNext();) {
        const QByteArray object = "\n" + it.next().captured(1).toLatin1() + " 0 obj";
        const qsizetype at = pdf.indexOf(object);
        const qsizetype start = at < 0 ? -1 : pdf.indexOf("stream\r\n", at);
        const qsizetype end = start < 0 ? -1 : pdf.indexOf("endstream", start);
        if (end < 0) {
            continue;
        }
        const QByteArray body = pdf.mid(start + 8, end - start - 8);
        QList<QByteArray> strings;
        for (auto shownAt = shown.globalMatch(QString::fromLatin1(body)); shownAt.hasNext();) {
            strings.append(shownAt.next().captured(1).toLatin1());
        }
        contents.strings += static_cast<int>(strings.size());
        contents.pageTexts.append(strings);
        contents.pagePictures.append(static_cast<int>(body.count(" Do")));
    }
    return contents;
}

// A rendered picture as the application embeds it: decoded, scaled, its colour and alpha apart.
HPDF_Image embedPicture(HPDF_Doc doc, const QByteArray& png, const DocumentContents::Picture& size)
{
    QImage picture = QImage::fromData(png);
    if (picture.size() != QSize(size.width, size.height)) {
        picture = picture.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = straight.width();
    const int h = straight.height();
    std::vector<HPDF_BYTE> colour(static_cast<std::size_t>(w) * h * 3);
    std::vector<HPDF_BYTE> alpha(size.masked ? static_cast<std::size_t>(w) * h : 0);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            colour[3 * at] = static_cast<HPDF_BYTE>(qRed(line[x]));
            colour[3 * at + 1] = static_cast<HPDF_BYTE>(qGreen(line[x]));
            colour[3 * at + 2] = static_cast<HPDF_BYTE>(qBlue(line[x]));
            if (size.masked) {
                alpha[at] = static_cast<HPDF_BYTE>(qAlpha(line[x]));
            }
        }
    }
    HPDF_Image image = HPDF_LoadRawImageFromMem(doc, colour.data(), w, h, HPDF_CS_DEVICE_RGB, 8);
    if (size.masked && image != nullptr) {
        HPDF_Image mask = HPDF_LoadRawImageFromMem(doc, alpha.data(), w, h, HPDF_CS_DEVICE_GRAY, 8);
        HPDF_Image_AddSMask(image, mask);
    }
    return image;
}

// Each embedded picture paired with the first rendered one of its proportions not yet taken.
QList<int> pairPictures(const QList<QByteArray>& rendered, const DocumentContents& contents)
{
    QList<QSize> sizes;
    for (const QByteArray& png : rendered) {
        sizes.append(QImage::fromData(png).size());
    }
    QList<bool> taken(rendered.size(), false);
    QList<int> pairs;
    for (const DocumentContents::Picture& picture : contents.pictures) {
        int chosen = -1;
        for (int i = 0; i < sizes.size() && chosen < 0; ++i) {
            const double ratio = double(sizes[i].width()) / sizes[i].height();
            if (!taken[i] && std::abs(ratio - double(picture.width) / picture.height) < 0.02 * ratio) {
                chosen = i;
            }
        }
        if (chosen >= 0) {
            taken[chosen] = true;
        }
        pairs.append(chosen);
    }
    return pairs;
}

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
    const DocumentContents contents = contentsOf(application);
    const QList<int> pairs = pairPictures(renderPictures(input, shots), contents);
    qint64 bytes = 0;
    int pages = 0;
    int strings = 0;
    int pictures = 0;
    for (auto _ : state) {
        const QList<QByteArray> rendered = renderPictures(input, shots);
        HPDF_Doc doc = HPDF_New(ignoreError, nullptr);
        // Pictures compressed, page contents plain: as the application writes its documents.
        HPDF_SetCompressionMode(doc, HPDF_COMP_IMAGE);
        HPDF_Font font = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
        pages = 0;
        strings = 0;
        pictures = 0;
        int next = 0;
        for (qsizetype page = 0; page < contents.pageTexts.size(); ++page, ++pages) {
            HPDF_Page p = HPDF_AddPage(doc);
            HPDF_Page_SetWidth(p, 595.28f);
            HPDF_Page_SetHeight(p, 841.89f);
            HPDF_Page_BeginText(p);
            HPDF_Page_SetFontAndSize(p, font, 7);
            const QList<QByteArray>& texts = contents.pageTexts[page];
            for (qsizetype row = 0; row < texts.size(); ++row, ++strings) {
                HPDF_Page_TextOut(p, 40 + 180 * (row % 3), 800 - (row / 3) * 9.0f, texts[row].constData());
            }
            HPDF_Page_EndText(p);
            for (int i = 0; i < contents.pagePictures[page] && next < pairs.size(); ++i, ++next) {
                if (pairs[next] < 0 || pairs[next] >= rendered.size()) {
                    continue;
                }
                const DocumentContents::Picture& size = contents.pictures[next];
                if (HPDF_Image image = embedPicture(doc, rendered[pairs[next]], size)) {
                    HPDF_Page_DrawImage(p, image, 30, 560 - i * 150.0f, size.width / 3.0f, size.height / 3.0f);
                    ++pictures;
                }
            }
        }
        HPDF_SaveToStream(doc);
        bytes = HPDF_GetStreamSize(doc);
        HPDF_Free(doc);
    }
    const int applicationPages = bench::pdfPageCount(application);
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["strings"] = strings;
    state.counters["pictures"] = pictures;
    state.counters["app_pages"] = applicationPages;
    state.counters["app_bytes"] = static_cast<double>(application.size());
    state.counters["app_strings"] = contents.strings;
    state.counters["app_pictures"] = static_cast<double>(contents.pictures.size());
    state.counters["same_output"] = pages == applicationPages && strings == contents.strings
            && pictures == contents.pictures.size() && std::abs(bytes - application.size()) <= application.size() / 4
        ? 1
        : 0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareLibharuSessionReport)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QGuiApplication>(argc, argv);
}
