/*
 * Draws the pictures of the session documents: the two progression charts, the clock radar, the
 * heatmap and the target faces. Each render function first settles its scale and layout, then
 * hands a drawing lambda to renderPicture, which returns the image bytes, or nothing when drawing
 * throws. A missing value is therefore the one sign of "no picture", and callers need no exception
 * handling for drawing errors. The generation number selects between two layouts, with 2 and above
 * taking the newer one. Within a picture, later strokes cover earlier ones, so the order of the
 * drawing calls matters.
 */
#include "reports/session/session_report_images.h"

#include "analysis/chart_images.h"
#include "analysis/painters/shot_heatmap.h"
#include "solo/views/shot_clock.h"
#include "target/ui/faces/auto_zoom.h"
#include "target/ui/faces/painter_factory.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::reports::session
{

namespace
{

const QColor kChartGrid(0xE5, 0xE7, 0xEB);
const QColor kChartAxis(0x9C, 0xA3, 0xAF);
const QColor kImageSeparator(0xD1, 0xD5, 0xDB);
const QColor kScoreBlue(0x3B, 0x82, 0xF6);
const QColor kClockTeal(0x0F, 0x76, 0x6E);
const QColor kLabelGrey(0x6B, 0x72, 0x80);

// Text sizes, in pixels, and placing of the chart labels; the defaults are the layout of
// generation 1. chartLabels fills the fields by position, so a new or moved field must be matched
// there.
struct ChartLabels {
    int value = 9;
    int series = 8;
    QColor seriesColour = kImageSeparator;
    double seriesTop = 286.0;
    int average = 8;
    double gridStroke = 0.5;
};

ChartLabels chartLabels(int generation)
{
    if (generation >= 2) {
        return { 20, 18, kLabelGrey, 266.0, 18, 1.0 };
    }
    return {};
}

QFont pixelFont(int pixels, bool bold = false)
{
    QFont font;
    // A pixel size keeps the text in proportion to the fixed chart coordinates, whereas a point
    // size would change with the resolution of the image.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Spreads the shots from edge to edge: of five shots, the one at index 2 stands at 2 / 4, the
// middle. A single shot lands on the left edge, because the divisor is at least 1. It is a double
// so that index / divisor keeps its fraction.
double shotX(const ProgressionGeometry& plot, int index, int count)
{
    const double divisor = std::clamp(count - 1, 1, 9999);
    return plot.left + index / divisor * plot.width();
}

// The grid value's label: generation 1 right-aligned 4 px left of the plot with its top 5 px above the
// line, generation 2 right-aligned 8 px left of the plot and centred on the line.
void drawValueLabel(QPainter& painter, const ProgressionGeometry& plot, const ChartLabels& labels, double y,
    const QString& text, int generation)
{
    painter.setFont(pixelFont(labels.value));
    painter.setPen(kChartAxis);
    const double height = labels.value + 4.0;
    if (generation >= 2) {
        painter.drawText(QRectF(0.0, y - height / 2.0, plot.left - 8.0, height), Qt::AlignRight | Qt::AlignVCenter, text);
    } else {
        painter.drawText(QRectF(0.0, y - 5.0, plot.left - 4.0, height), Qt::AlignRight | Qt::AlignTop, text);
    }
}

// Marks where series begin and writes S1, S2 and so on below them, by each series' share of the
// shots. The series must hold the charted shots in the same order, otherwise the marks drift away
// from the points.
void drawSeriesMarks(QPainter& painter, const ProgressionGeometry& plot, const ChartLabels& labels,
    const QList<training::Series>& series, int shotCount)
{
    if (shotCount <= 0) {
        return;
    }
    int before = 0;
    painter.setFont(pixelFont(labels.series));
    for (qsizetype k = 0; k < series.size(); ++k) {
        const int own = static_cast<int>(series[k].shots.size());
        if (k > 0) {
            // Divides by the count, where shotX divides by one less, so the line falls between two
            // shots. With two series of 10 it stands at 10 / 20 = 0.5, between the shots at 9 / 19
            // = 0.474 and 10 / 19 = 0.526. The first series needs no line, as it begins at the
            // axis.
            const double x = plot.left + static_cast<double>(before) / shotCount * plot.width();
            painter.setPen(QPen(kImageSeparator, 0.8));
            painter.drawLine(QPointF(x, plot.top), QPointF(x, plot.bottom));
        }
        // The middle of the series' own stretch: for the second of two series of 10 this is (10 +
        // 5) / 20 = 0.75 of the width.
        const double centre = plot.left + (before + own / 2.0) / shotCount * plot.width();
        painter.setPen(labels.seriesColour);
        painter.drawText(QRectF(centre - 40.0, labels.seriesTop, 80.0, labels.series + 4.0),
            Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("S") + QString::number(k + 1));
        before += own;
    }
}

void drawAxes(QPainter& painter, const ProgressionGeometry& plot)
{
    painter.setPen(QPen(kChartAxis, 1.0));
    painter.drawLine(QPointF(plot.left, plot.top), QPointF(plot.left, plot.bottom));
    painter.drawLine(QPointF(plot.left, plot.bottom), QPointF(plot.right, plot.bottom));
}

// The single place where an error while drawing becomes a missing picture. The image is complete
// on return, so the lambdas of the callers can refer to their locals.
std::optional<QByteArray> renderPicture(const std::function<void(QPainter&, QSizeF)>& paint, int width, int height)
{
    try {
        return analysis::renderChartImage(paint, height, width);
    } catch (...) {
        return std::nullopt;
    }
}

QPointF radarPoint(int hour, double radius)
{
    // An hour is 30 degrees, and the 90 subtracted turns the zero direction from the right to the
    // top. As y grows downwards, the hours run clockwise: at radius 220, hour 12 is at (250, 30)
    // and hour 3 at (470, 250).
    const double angle = (30.0 * hour - 90.0) * std::numbers::pi / 180.0;
    return { 250.0 + radius * std::cos(angle), 250.0 + radius * std::sin(angle) };
}

} // namespace

ProgressionGeometry progressionGeometry(int generation)
{
    if (generation >= 2) {
        // These edges belong together with the label positions of generation 2, the 266 in
        // chartLabels and the text box from 992 in renderScoreProgressionChart, so a change here
        // has to be carried over to those.
        return { 64.0, 986.0, 22.0, 252.0 };
    }
    return {};
}

// Leaves 15 percent of the spread free above and below the scores, held within 0 to 10.9. Scores
// from 9.0 to 10.0 give 8.85 to 10.15; scores from 8.0 to 10.8 give 7.58 to 10.9, as 11.22 is cut.
ScoreRange scoreChartRange(const QList<training::Shot>& shots)
{
    if (shots.isEmpty()) {
        return {};
    }
    double lowest = shots.first().decimalScore;
    double highest = lowest;
    for (const training::Shot& shot : shots) {
        lowest = std::min(lowest, shot.decimalScore);
        highest = std::max(highest, shot.decimalScore);
    }
    const double spread = highest - lowest;
    ScoreRange range;
    range.low = std::clamp(lowest - 0.15 * spread, 0.0, 10.9);
    range.high = std::min(highest + 0.15 * spread, 10.9);
    // Equal scores leave no height, and the chart divides by it. Half a point on each side opens
    // the range: 10.9 throughout gives 10.4 to 10.9, and 0 throughout gives 0 to 0.5.
    if (range.high - range.low <= 0.0) {
        range.low = std::clamp(lowest - 0.5, 0.0, 10.9);
        range.high = std::clamp(highest + 0.5, 0.0, 10.9);
    }
    return range;
}

std::optional<QByteArray> renderScoreProgressionChart(
    const QList<training::Shot>& shots, const QList<training::Series>& series, int generation)
{
    if (shots.isEmpty()) {
        return std::nullopt;
    }
    const ProgressionGeometry plot = progressionGeometry(generation);
    const ChartLabels labels = chartLabels(generation);
    const ScoreRange range = scoreChartRange(shots);
    const int n = static_cast<int>(shots.size());
    // Image y grows downwards, so the low end of the range lies at the bottom of the plot and the
    // high end at the top. scoreChartRange must return a range with some height for this division.
    const auto yOf = [&](double value) {
        return plot.bottom - (value - range.low) / (range.high - range.low) * plot.height();
    };
    return renderPicture(
        [&](QPainter& painter, QSizeF size) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
            // Five lines at the quarters of the range. The labels need two decimals because the
            // steps can be small: a range of 10.4 to 10.9 has steps of 0.125.
            for (int l = 0; l <= 4; ++l) {
                const double value = range.low + (range.high - range.low) * l / 4.0;
                const double y = yOf(value);
                painter.setPen(QPen(kChartGrid, labels.gridStroke));
                painter.drawLine(QPointF(plot.left, y), QPointF(plot.right, y));
                drawValueLabel(painter, plot, labels, y, QString::number(value, 'f', 2), generation);
            }
            drawSeriesMarks(painter, plot, labels, series, n);
            double sum = 0.0;
            for (const training::Shot& shot : shots) {
                sum += shot.decimalScore;
            }
            const double average = sum / n;
            const double averageY = yOf(average);
            QColor averageColour = kScoreBlue;
            // The line is see-through and drawn before the scores, so the data stays readable
            // where they cross; the text beside it uses the full colour.
            averageColour.setAlphaF(0.6);
            painter.setPen(QPen(averageColour, 1.0));
            painter.drawLine(QPointF(plot.left, averageY), QPointF(plot.right, averageY));
            painter.setFont(pixelFont(labels.average));
            painter.setPen(kScoreBlue);
            const QString averageText = QStringLiteral("Avg ") + QString::number(average, 'f', 1);
            const double labelHeight = labels.average + 4.0;
            // Generation 2 centres the text on the line, in the strip right of the plot. The older
            // layout sets it just above the line.
            if (generation >= 2) {
                painter.drawText(QRectF(992.0, averageY - labelHeight / 2.0, 1070.0 - 992.0, labelHeight),
                    Qt::AlignLeft | Qt::AlignVCenter, averageText);
            } else {
                // Right of the plot's end there is no room for the text, so it ends inside the image.
                painter.drawText(QRectF(0.0, averageY - labelHeight - 1.0, 1066.0, labelHeight),
                    Qt::AlignRight | Qt::AlignBottom, averageText);
            }
            QPolygonF line;
            for (int t = 0; t < n; ++t) {
                line << QPointF(shotX(plot, t, n), yOf(shots[t].decimalScore));
            }
            QPen dataPen(kScoreBlue, 1.5);
            dataPen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(dataPen);
            painter.drawPolyline(line);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kScoreBlue);
            // Dots go over the line. A session of one shot has no line to draw, so its dot is the
            // only mark.
            for (const QPointF& point : line) {
                painter.drawEllipse(point, 2.5, 2.5);
            }
            painter.setBrush(Qt::NoBrush);
            // Drawn last so that neither the grid nor the data covers the axes.
            drawAxes(painter, plot);
        },
        kProgressionChartWidth, kProgressionChartHeight);
}

std::optional<QByteArray> renderClockProgressionChart(
    const QList<training::Shot>& shots, const QList<training::Series>& series, int generation)
{
    if (shots.isEmpty()) {
        return std::nullopt;
    }
    const ProgressionGeometry plot = progressionGeometry(generation);
    const ChartLabels labels = chartLabels(generation);
    const int n = static_cast<int>(shots.size());
    return renderPicture(
        [&](QPainter& painter, QSizeF size) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
            for (int hour = 1; hour <= 12; ++hour) {
                // The scale is fixed at 0 to 12, with 12 on the top edge and 6 halfway up; the
                // bottom edge stands for 0 and gets no grid line. Hours 12 and 1 are neighbours on
                // a clock but far apart here, so a small move between them shows as a long stroke.
                const double y = plot.bottom - hour / 12.0 * plot.height();
                painter.setPen(QPen(kChartGrid, labels.gridStroke));
                painter.drawLine(QPointF(plot.left, y), QPointF(plot.right, y));
                drawValueLabel(painter, plot, labels, y, QString::number(hour), generation);
            }
            drawSeriesMarks(painter, plot, labels, series, n);
            QPolygonF line;
            for (int t = 0; t < n; ++t) {
                const int hour = solo::shotClockHour(shots[t].x, shots[t].y);
                line << QPointF(shotX(plot, t, n), plot.bottom - hour / 12.0 * plot.height());
            }
            if (n >= 2) {
                QColor faint = kClockTeal;
                faint.setAlphaF(0.2);
                painter.setPen(QPen(faint, 1.0));
                painter.drawPolyline(line);
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(kClockTeal);
            for (const QPointF& point : line) {
                painter.drawEllipse(point, 3.5, 3.5);
            }
            painter.setBrush(Qt::NoBrush);
            drawAxes(painter, plot);
        },
        kProgressionChartWidth, kProgressionChartHeight);
}

// Draws the counts of the twelve hours as a polygon around a clock. The radius is relative to the
// fullest hour, so the shape shows the balance of directions and not the number of shots.
// shotCount only decides whether there is a picture at all.
std::optional<QByteArray> renderClockRadar(const QMap<int, int>& clockCounts, int shotCount, int generation)
{
    if (shotCount <= 0) {
        return std::nullopt;
    }
    int largest = 0;
    for (int hour = 1; hour <= 12; ++hour) {
        largest = std::max(largest, clockCounts.value(hour));
    }
    // Can happen when the map has no counts although shots were reported. Dividing by 1 then puts
    // the polygon in the centre instead of dividing by zero.
    if (largest == 0) {
        largest = 1;
    }
    return renderPicture(
        [&](QPainter& painter, QSizeF size) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
            const QPointF centre(250.0, 250.0);
            painter.setPen(QPen(kChartGrid, 0.8));
            // Four rings 55 apart, so each stands for another quarter of the fullest hour's count.
            for (double radius : { 55.0, 110.0, 165.0, 220.0 }) {
                painter.drawEllipse(centre, radius, radius);
            }
            painter.setFont(pixelFont(generation >= 2 ? 18 : 12, true));
            for (int hour = 1; hour <= 12; ++hour) {
                painter.setPen(QPen(kChartGrid, 0.5));
                painter.drawLine(centre, radarPoint(hour, 220.0));
                painter.setPen(kLabelGrey);
                // The numbers sit 16 outside the outer ring, each centred in its own 40 x 24 box.
                const QPointF at = radarPoint(hour, 236.0);
                painter.drawText(QRectF(at.x() - 20.0, at.y() - 12.0, 40.0, 24.0), Qt::AlignCenter, QString::number(hour));
            }
            QPolygonF polygon;
            for (int hour = 1; hour <= 12; ++hour) {
                // The cast prevents a whole-number division, which would turn every hour below the
                // largest into 0. With 5 as the largest count, an hour with 2 reaches 2 / 5 x 220
                // = 88.
                polygon << radarPoint(hour, static_cast<double>(clockCounts.value(hour)) / largest * 220.0);
            }
            QColor fill = kScoreBlue;
            fill.setAlphaF(0.2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPolygon(polygon);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(kScoreBlue, 2.0));
            painter.drawPolygon(polygon);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kScoreBlue);
            for (const QPointF& vertex : polygon) {
                painter.drawEllipse(vertex, 4.0, 4.0);
            }
        },
        kRadarSide, kRadarSide);
}

training::EventType heatmapEventFor(std::optional<training::EventType> event, training::TargetType targetType)
{
    if (event) {
        return *event;
    }
    switch (targetType) {
    case training::TargetType::airRifle:
        return training::EventType::airRifle10m;
    case training::TargetType::smallbore:
        return training::EventType::rifleProne50m;
    default:
        return training::EventType::airPistol10m;
    }
}

std::optional<QByteArray> renderShotHeatmap(const QList<training::Shot>& shots,
    std::optional<training::EventType> event, training::TargetType targetType, int generation)
{
    if (shots.isEmpty()) {
        return std::nullopt;
    }
    // Choosing the zoom and building the face happen before renderPicture and its own catch, so
    // they need this one.
    try {
        const training::EventType face = heatmapEventFor(event, targetType);
        const double zoom = target::autoZoomFor(shots, face, 3.0);
        // The face is built with an empty shot list, because the density map shows the shots here.
        std::unique_ptr<target::TargetPainter> painter = generation >= 2
            ? target::buildTargetPainter(face, {}, zoom, target::OverlayFaceOptions { .paperTint = true })
            : target::targetFaceFor(face, {}, zoom, target::BasicFaceOptions { .paperTint = true });
        if (!painter) {
            return std::nullopt;
        }
        QList<QPointF> points;
        points.reserve(shots.size());
        for (const training::Shot& shot : shots) {
            points.append(QPointF(shot.x, shot.y));
        }
        // Must get the same face and zoom as the painter above, otherwise the density would not
        // lie on the matching rings.
        const analysis::ShotHeatmap density(points, face, zoom);
        return renderPicture(
            [&](QPainter& p, QSizeF size) {
                painter->paint(p, size);
                // Saving and restoring keeps the pen, brush or transform changes of the density
                // map out of the painter's later state.
                p.save();
                density.paint(p, size);
                p.restore();
            },
            kHeatmapSide, kHeatmapSide);
    } catch (...) {
        return std::nullopt;
    }
}

// Draws the face with the shots on it. Unlike the heatmap it accepts an empty list and then shows
// the bare face. A zoom from the caller is used by generation 2 only; generation 1 works out its
// own scale.
std::optional<QByteArray> renderSessionTargetImage(const QList<training::Shot>& shots,
    std::optional<training::EventType> event, training::TargetType targetType, int size, int generation,
    std::optional<double> zoom)
{
    try {
        std::unique_ptr<target::TargetPainter> painter;
        if (generation >= 2) {
            double scale = 1.0;
            // The caller's zoom comes first, then the automatic one, which needs both an event and
            // shots. Failing these, the scale stays 1.0.
            if (zoom) {
                scale = *zoom;
            } else if (event && !shots.isEmpty()) {
                scale = target::autoZoomFor(shots, *event, 4.0);
            }
            // Without an event there is no exact face to build, so the fallback painter works from
            // the target type.
            painter = event
                ? target::buildTargetPainter(*event, shots, scale, target::OverlayFaceOptions { .paperTint = true })
                : target::fallbackFacePainter(true, shots, targetType, scale);
        } else {
            const training::EventType face = heatmapEventFor(event, targetType);
            // No shots means nothing to zoom in on, so the full face is shown.
            const double scale = shots.isEmpty() ? 1.0 : target::autoZoomFor(shots, face, 4.0);
            painter = target::targetFaceFor(face, shots, scale, target::BasicFaceOptions { .paperTint = true });
        }
        if (!painter) {
            return std::nullopt;
        }
        return renderPicture([&](QPainter& p, QSizeF area) { painter->paint(p, area); }, size, size);
    } catch (...) {
        return std::nullopt;
    }
}

// Works from the target type alone and at a fixed scale of 1.0, so pictures of different sessions
// on the same type of target can be compared in size.
std::optional<QByteArray> renderReportTargetImage(
    const QList<training::Shot>& shots, training::TargetType targetType, int size)
{
    try {
        const auto painter = target::fallbackFacePainter(false, shots, targetType, 1.0);
        if (!painter) {
            return std::nullopt;
        }
        return renderPicture([&](QPainter& p, QSizeF area) { painter->paint(p, area); }, size, size);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace tarvex::reports::session
