/*
 * Turns chart painters into PNG bytes without a window. The chart functions first reject data too
 * thin to draw, then wrap a chart's paint in a lambda for the shared renderer, which records the
 * drawing, rasterises it and encodes it. The lambda borrows the chart by reference, which holds
 * because the renderer calls it before returning.
 */
#include "analysis/chart_images.h"

#include "analysis/clock_position_chart.h"
#include "analysis/trend_line_chart.h"

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPicture>

namespace tarvex::analysis
{

std::optional<QByteArray> renderChartImage(
    const std::function<void(QPainter&, QSizeF)>& paint, double height, double width)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Sizes truncate to whole pixels, so a width of 0.6 becomes 0 and gives none.
    if (w <= 0 || h <= 0 || !paint) {
        return std::nullopt;
    }
    QPicture picture;
    {
        // The scope ends the recorder before the picture is replayed; the raster painter likewise
        // ends before the image is saved.
        QPainter recorder(&picture);
        paint(recorder, QSizeF(width, height));
    }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so they are cleared before drawing.
    image.fill(Qt::transparent);
    {
        QPainter raster(&image);
        raster.drawPicture(0, 0, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> clockChartImage(const ClockDistribution& distribution)
{
    if (distribution.total == 0) {
        return std::nullopt;
    }
    const ClockPositionChart chart(distribution.counts, distribution.total, 10);
    return renderChartImage([&chart](QPainter& painter, QSizeF size) { chart.paint(painter, size); }, 400, 400);
}

std::optional<QByteArray> groupSizeTrendImage(const QList<SessionAnalysis>& analyses)
{
    QList<double> values;
    QStringList labels;
    const QLocale english(QLocale::English);
    for (const SessionAnalysis& analysis : analyses) {
        if (analysis.status == AnalysisSessionStatus::practice) {
            continue;
        }
        // Value and label are appended together, so both lists keep matching indices.
        values.append(analysis.meanRadius);
        labels.append(english.toString(analysis.startTime.date(), QStringLiteral("MMM d")));
    }
    if (values.size() < 2) {
        return std::nullopt;
    }
    const TrendLineChart chart(values, labels, 10);
    return renderChartImage([&chart](QPainter& painter, QSizeF size) { chart.paint(painter, size); }, 300, 800);
}

} // namespace tarvex::analysis
