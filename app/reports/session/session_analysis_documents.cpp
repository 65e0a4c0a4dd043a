/*
 * Builds the two PDF exports of the analysis screens, a session comparison and a performance
 * report, and returns the bytes of the saved document. Both fill an inputs struct first, with the
 * header from a shared helper, and then pass it to the page builders. In the performance report
 * the filled fields decide which optional pages follow, so pictures and lists must be ready before
 * the pages are added. A photo or logo that cannot be loaded becomes a missing value, not an
 * error.
 */
#include "reports/session/session_analysis_documents.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_files.h"
#include "reports/session/analysis_report_images.h"
#include "reports/session/analysis_report_pages.h"
#include "reports/session/focus_score_report_chart.h"
#include "shell/service_locator.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarvex::reports::session
{

namespace
{

// A null picture and a failed encoding both give no value, so callers are not handed empty bytes.
std::optional<QByteArray> pngOf(const QImage& image)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

// The list is taken by value, so the caller's order is untouched; the stable sort keeps sessions
// with equal start times in their given order.
QList<analysis::SessionAnalysis> oldestFirst(QList<analysis::SessionAnalysis> sessions)
{
    std::stable_sort(sessions.begin(), sessions.end(),
        [](const analysis::SessionAnalysis& a, const analysis::SessionAnalysis& b) { return a.startTime < b.startTime; });
    return sessions;
}

// A missing club becomes an empty string here, while a missing coach stays a missing value.
AnalysisHeaderInputs headerInputs(const QString& title, const QString& playerName, const std::optional<QString>& club,
    const QString& eventName, const std::optional<QString>& coachName, const std::optional<QString>& photoPath,
    const QList<analysis::SessionAnalysis>& sessions)
{
    AnalysisHeaderInputs header;
    header.photo = loadPlayerPhoto(photoPath);
    header.title = title;
    header.playerName = playerName;
    header.club = club.value_or(QString());
    header.eventName = eventName;
    header.coachName = coachName;
    header.logo = loadReportLogo();
    header.sessions = sessions;
    return header;
}

} // namespace

std::optional<QByteArray> loadPlayerPhoto(const std::optional<QString>& path)
{
    if (!path || path->isEmpty() || !QFileInfo(*path).isFile()) {
        return std::nullopt;
    }
    // The reader reports UnknownError until something goes wrong, so in the test below that value
    // means no error was recorded.
    QImageReader reader(*path);
    QImage image;
    // A truncated file may decode in part; only a picture read to its end is shown.
    if (!reader.read(&image) || reader.error() != QImageReader::UnknownError || image.isNull()) {
        return std::nullopt;
    }
    // The header shows the photo filling a round frame: the centre square, outside the circle clear.
    constexpr int kSide = 160;
    // A 400 x 300 photo gives a side of 300 and a crop starting at x = 50, y = 0. The crop is
    // already square, so ignoring the aspect ratio when scaling distorts nothing.
    const int side = std::min(image.width(), image.height());
    const QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side)
                              .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage round(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this fill the corners outside the circle
    // would show garbage.
    round.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is encoded.
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, kSide, kSide));
        painter.setClipPath(circle);
        painter.drawImage(0, 0, square);
    }
    return pngOf(round);
}

std::optional<QByteArray> loadReportLogo()
{
    pdf::pdfLogoAsset();
    const std::optional<QImage>& logo = pdf::pdfLogoPicture();
    return logo ? pngOf(*logo) : std::nullopt;
}

QByteArray SessionAnalysisDocuments::buildComparisonPdf(const analysis::ComparisonPdfInputs& inputs)
{
    pdf::PdfDocument document;
    ComparisonPageInputs page;
    page.header = headerInputs(QStringLiteral("Tarvex - Session Comparison"), inputs.playerName, inputs.club,
        inputs.eventLabel, inputs.coachName, inputs.photoPath, inputs.sessions);
    page.useDecimal = inputs.useDecimal;
    // The overlay takes at most the first kMaxTableSessions sessions in the caller's order, while
    // the header gets the whole list.
    page.overlay = renderSessionOverlayImage(inputs.sessions.mid(0, kMaxTableSessions), inputs.eventType, 1.0);
    page.footerText = analysisFooterText();
    buildComparisonPage(document, page);
    return document.save();
}

SessionAnalysisDocuments::SessionAnalysisDocuments()
    : SessionAnalysisDocuments(focusScoreReportAnalysis)
{
}

SessionAnalysisDocuments::SessionAnalysisDocuments(FocusScoreSource focusScore)
    : m_focusScore(std::move(focusScore))
{
}

QByteArray SessionAnalysisDocuments::buildAnalysisPdf(const analysis::AnalysisPdfInputs& inputs)
{
    pdf::PdfDocument document;
    AnalysisReportInputs report;
    // Sorted first, because the header, the points and the competition sessions take their order
    // from this list.
    report.sessions = oldestFirst(inputs.analyses);
    report.header = headerInputs(QStringLiteral("Tarvex - Performance Report"), inputs.playerName, inputs.club,
        inputs.eventCode, inputs.coachName, inputs.photoPath, report.sessions);
    report.useDecimal = inputs.useDecimal;
    report.summary = inputs.summary;
    report.rings = inputs.rings;
    report.fatigue = inputs.positions;
    report.notable = inputs.extremes;
    report.clock = inputs.clock;
    report.coach = inputs.coach;
    report.subtitle = analysisSubtitle(inputs.playerName, report.header.club, inputs.eventCode);
    report.coachLine = analysisCoachLine(inputs.coachName);
    report.footerText = analysisFooterText();

    // One pass fills three lists under different rules: points and scored series include practice
    // sessions, competitionSessions leaves them out.
    QList<QPointF> points;
    for (const analysis::SessionAnalysis& session : std::as_const(report.sessions)) {
        points.append(scoredPoints(session));
        if (session.status != analysis::AnalysisSessionStatus::practice) {
            report.competitionSessions.append(session);
        }
        for (const analysis::SeriesAnalysis& series : session.series) {
            if (series.shotCount > 0 && !series.sightingOnly) {
                report.scoredSeries.append(series);
            }
        }
    }
    // One magnification, worked out from the points of all sessions, serves the heatmap, the
    // overlay and the group circles, so their enlarged pictures share a scale.
    const double zoom = magnifiedZoomFactor(points, inputs.eventType);
    report.heatmap = renderShotHeatmapImage(points, inputs.eventType, 1.0);
    if (report.heatmap) {
        report.heatmapMagnified = renderShotHeatmapImage(points, inputs.eventType, zoom);
    }
    // The printed size is the diameter of the enclosing circle: a radius of 12.34 gives 24.7mm.
    // Fewer than two points have no spread, so the text stays empty.
    if (points.size() >= 2) {
        report.spreadText = QStringLiteral("Group size: ")
            + QString::number(2.0 * pdfEnclosingCircle(points, {}).radius, 'f', 1) + QStringLiteral("mm");
    }
    report.groupSizeTrend = inputs.groupSizeTrendImage;
    if (inputs.clock.total > 0) {
        report.clockChart = inputs.clockImage;
    }
    report.overlay = renderSessionOverlayImage(report.competitionSessions, inputs.eventType, 1.0);
    if (report.overlay) {
        report.overlayMagnified = renderSessionOverlayImage(report.competitionSessions, inputs.eventType, zoom);
    }
    report.spread = renderGroupCirclesImage(report.competitionSessions, inputs.eventType, 1.0);
    if (report.spread) {
        report.spreadMagnified = renderGroupCirclesImage(report.competitionSessions, inputs.eventType, zoom);
    }

    QList<FocusScorePoint> focusPoints;
    for (const analysis::SessionAnalysis& session : std::as_const(report.sessions)) {
        for (const analysis::ShotPoint& shot : session.shots) {
            if (shot.focus) {
                focusPoints.append({ *shot.focus, shot.decimalScore, shot.innerTen });
            }
        }
    }
    // The source may return nothing; report.focus then stays unset and the focus page is left out.
    if (!focusPoints.isEmpty() && m_focusScore) {
        if (std::optional<FocusScoreAnalysis> analysis = m_focusScore(focusPoints)) {
            report.focus = FocusPageInputs { focusPoints, std::move(*analysis), inputs.biometricSummary };
        }
    }

    // The order of these calls is the page order. The first two pages do not depend on the data;
    // the later ones need what was filled above.
    buildPerformanceSummaryPage(document, report);
    buildDetailedAnalysisPage(document, report);
    if (report.heatmap) {
        buildShotHeatmapPage(document, report);
    }
    if (report.clockChart || report.groupSizeTrend) {
        buildVisualAnalysisPage(document, report);
    }
    if (report.competitionSessions.size() >= 2) {
        buildAllSessionsComparisonPage(document, report);
    }
    if (!report.scoredSeries.isEmpty() || hasClockData(report)) {
        buildDistributionAnalysisPage(document, report);
    }
    if (report.overlay) {
        buildShotOverlayPage(document, report);
    }
    if (report.spread) {
        buildSessionSpreadPage(document, report);
    }
    // An analysis can come back without a chart, so having focus data is not enough for this page.
    if (report.focus && !report.focus->analysis.chart.isEmpty()) {
        buildFocusAnalysisPage(document, *report.focus, report.subtitle, report.coachLine, report.footerText);
    }
    if (analysis::hasBiometricContent(inputs.biometricRows)) {
        BiometricSectionInputs biometrics;
        biometrics.sessions = inputs.biometricRows;
        biometrics.trendCharts = biometricTrendCharts(inputs.biometricRows);
        biometrics.verdicts = inputs.biometricVerdicts;
        biometrics.subtitle = report.subtitle;
        biometrics.coachLine = report.coachLine;
        biometrics.footerText = report.footerText;
        buildBiometricsSection(document, biometrics);
    }
    if (report.coach) {
        buildCoachInsightPage(document, report);
    }
    return document.save();
}

void registerAnalysisDocuments(shell::ServiceLocator& locator)
{
    // The default constructor is used, so focusScoreReportAnalysis becomes the focus source.
    locator.registerLazySingleton<analysis::AnalysisDocuments>(
        [] { return std::make_shared<SessionAnalysisDocuments>(); });
}

} // namespace tarvex::reports::session
