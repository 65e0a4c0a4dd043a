/*
 * Copies the report's focus points into the headband's point type, correlates them, and returns
 * the figures with the chart painted from that same result as PNG bytes.
 */
#include "reports/session/focus_score_report_chart.h"

#include "biometrics/painters/focus_score_chart_painter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace tarvex::reports::session
{

std::optional<reports::session::FocusScoreAnalysis> focusScoreReportAnalysis(
    const QList<reports::session::FocusScorePoint>& reportPoints)
{
    if (reportPoints.isEmpty()) {
        return std::nullopt;
    }
    QList<biometrics::FocusScorePoint> points;
    for (const reports::session::FocusScorePoint& point : reportPoints) {
        points.append({ point.focus, point.decimalScore, point.innerTen });
    }
    const biometrics::CorrelationResult correlation = biometrics::correlateFocusWithScore(points);
    // At a pixel ratio of 2 the 1200 x 600 image is 600 x 300 to the painter, the size passed to
    // paint.
    QImage image(QSize(1200, 600), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        biometrics::FocusScoreChartPainter(points, correlation, 10).paint(painter, QSizeF(600, 300));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return reports::session::FocusScoreAnalysis {
        { correlation.r, correlation.slope, correlation.intercept, correlation.label }, png };
}

} // namespace tarvex::reports::session
