/*
 * Draws one series' focus as a line over time, with the alpha trace on its own 0 to 40 scale, a
 * dashed mean, shot and blink marks, and both axes' labels. The constructor only stores its
 * arguments; paint works out the focus scale, the gap limit and the label step from them on each
 * call, through static helpers that need no painter. Samples, shots and blinks share one time-to-x
 * mapping, so all times must count from the same zero as the start and end. Later steps of paint
 * land on top of earlier ones.
 */
#include "biometrics/painters/focus_timeline_painter.h"

#include "shell/readable_ink.h"

#include "biometrics/painters/chart_drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

const QColor kSeriesFocusLine(0x8B, 0x87, 0xF7);
const QColor kSeriesAlpha(0x3B, 0x82, 0xF6);
const QColor kSeriesMean(0x21, 0x96, 0xF3);
const QColor kSeriesAmber(0xFF, 0xC1, 0x07);
const QColor kSeriesBlink(0xF4, 0x43, 0x36);
const QColor kSeriesGrey(0x9E, 0x9E, 0x9E);
const QColor kSeriesLightGrey(0xBD, 0xBD, 0xBD);
// The lightest panel the timeline is drawn on (the report's): its coloured labels are lifted to read there.
const QColor kLightestPanel(0x2A, 0x2A, 0x2A);

// The colour comes in by value, so the shared constants keep their own opacity. The new opacity,
// from 0 to 1, replaces the old one rather than scaling it.
QColor seriesOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

FocusTimelinePainter::FocusTimelinePainter(QList<FocusSample> points, QList<ShotTick> shots,
    QList<qint64> blinkTimes, qint64 startMs, qint64 endMs, double meanFocus, double fontSize)
    : m_points(std::move(points))
    , m_shots(std::move(shots))
    , m_blinkTimes(std::move(blinkTimes))
    , m_startMs(startMs)
    , m_endMs(endMs)
    , m_meanFocus(meanFocus)
    , m_fontSize(fontSize)
{
}

bool FocusTimelinePainter::shouldRepaint(const FocusTimelinePainter& previous) const
{
    // A NaN mean is unequal even to itself, so a series without a mean asks for a repaint each
    // time.
    return m_points.size() != previous.m_points.size() || m_shots.size() != previous.m_shots.size()
        || !(m_meanFocus == previous.m_meanFocus);
}

qint64 FocusTimelinePainter::unreadableGapMs(const QList<FocusSample>& points)
{
    // Four of the usual steps between samples, and never under 2 s, so a late update is not a gap.
    QList<qint64> steps;
    // Starts at 1 because a step needs the sample before it; with no sample or one the list stays
    // empty and the 2 s floor decides alone.
    for (qsizetype i = 1; i < points.size(); ++i) {
        steps.append(points[i].timeMs - points[i - 1].timeMs);
    }
    qint64 usual = 0;
    if (!steps.isEmpty()) {
        // The median keeps one long gap from stretching the limit meant to find it, and
        // nth_element places just that value without a full sort. Steps of 250, 250, 9000 and 250
        // ms give 250 at index 2, where an average would give 2437.
        std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
        usual = steps[steps.size() / 2];
    }
    // Steps of 1000 ms allow 4000 ms; steps of 100 ms would allow 400 and are raised to 2000.
    return std::max<qint64>(2000, 4 * usual);
}

double FocusTimelinePainter::focusScaleTop(const QList<FocusSample>& points)
{
    // Only focus decides the top; the alpha trace has a fixed scale and leaves it alone.
    QList<double> values;
    values.reserve(points.size());
    for (const FocusSample& point : points) {
        values.append(point.focus);
    }
    return focusDisplayRange(values).maximum;
}

qint64 FocusTimelinePainter::timeStepSeconds(qint64 spanMs)
{
    const double seconds = double(spanMs) / 1000;
    // Both limits are inclusive: 30 s still steps by 5 and 120 s by 15, while 121 s steps by 30.
    return seconds <= 30 ? 5 : seconds <= 120 ? 15 : 30;
}

void FocusTimelinePainter::paint(QPainter& painter, QSizeF size) const
{
    // The span divides each x below, so it has to be above zero, and the scale needs at least one
    // sample.
    if (m_points.isEmpty() || m_endMs <= m_startMs) {
        return;
    }
    const double width = size.width();
    const double height = size.height();
    const double plotLeft = 40;
    const double plotTop = 15;
    const double plotRight = width - 15;
    const double plotBottom = height - 30;
    // 55 is the left margin of 40 plus the right one of 15, and 45 below is 15 plus 30. Change a
    // margin and its sum together, or the curve and the axis lines part.
    const double plotWidth = width - 55;
    const double plotHeight = height - 45;
    const double top = focusScaleTop(m_points);
    const double span = double(m_endMs - m_startMs);
    const auto xOf = [&](qint64 t) { return plotLeft + double(t - m_startMs) / span * plotWidth; };
    // Focus 0 lands on the time axis and the scale's top on the plot's upper edge. With a top of
    // 50 and a plot 100 high, a focus of 25 lies at 15 + 100 * 0.5 = 65.
    const auto yOf = [&](double focus) { return plotTop + plotHeight * (1 - focus / top); };
    // xOf does not clamp, so a shot or blink outside the span gets an x beyond the plot and has to
    // be tested before it is drawn.
    const auto insidePlot = [&](double x) { return x >= plotLeft && x <= plotRight; };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(chartAlpha(kSeriesGrey, 100), 1));
    painter.drawLine(QPointF(plotLeft, plotBottom), QPointF(plotRight, plotBottom));
    painter.drawLine(QPointF(plotLeft, plotTop), QPointF(plotLeft, plotBottom));

    // On a zoomed scale the levels above its top would land over whatever lies above the chart.
    const QPen reference(chartAlpha(kSeriesGrey, 50), 0.5);
    for (double level : { 25.0, 50.0, 75.0 }) {
        if (level <= top) {
            drawDashedLine(painter, QPointF(plotLeft, yOf(level)), QPointF(plotRight, yOf(level)), reference);
        }
    }

    if (m_points.size() >= 2) {
        // A stretch the band could not read has no focus: it stays open rather than being drawn as a
        // slope from the last value before it to the first after it.
        const qint64 gap = unreadableGapMs(m_points);
        // Compares sample i with the one before it, so i must be at least 1.
        const auto joined = [&](qsizetype i) { return m_points[i].timeMs - m_points[i - 1].timeMs <= gap; };
        painter.setPen(QPen(kSeriesFocusLine, 2, Qt::SolidLine, Qt::RoundCap));
        // Separate segments let a gap simply leave one out; the round caps close the corners
        // between neighbours.
        for (qsizetype i = 1; i < m_points.size(); ++i) {
            if (joined(i)) {
                painter.drawLine(QPointF(xOf(m_points[i - 1].timeMs), yOf(m_points[i - 1].focus)),
                    QPointF(xOf(m_points[i].timeMs), yOf(m_points[i].focus)));
            }
        }
        painter.setPen(QPen(seriesOpacity(kSeriesAlpha, 0.85), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF alpha;
        alpha.reserve(m_points.size());
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            // A gap ends the run: what was collected is drawn and the list emptied, so this sample
            // opens the next run. The last run has no gap after it and is drawn behind the loop.
            if (i > 0 && !joined(i)) {
                painter.drawPolyline(alpha);
                alpha.clear();
            }
            const FocusSample& point = m_points[i];
            // Clamped to 0 to 40 whatever the focus scale is: 10 lies a quarter of the way up, and
            // 55 sits on the upper edge with 40.
            alpha.append(QPointF(xOf(point.timeMs), plotTop + plotHeight * (1 - std::clamp(point.alpha, 0.0, 40.0) / 40)));
        }
        painter.drawPolyline(alpha);
        painter.setFont(chartFont(painter, 0.85 * m_fontSize, QFont::Normal));
        // The alpha's blue and the mean's read at 3.9 and 3.3 : 1 on the panel.
        painter.setPen(shell::readableInkOn(seriesOpacity(kSeriesAlpha, 0.9), kLightestPanel));
        drawTextAt(painter, 42, plotBottom - QFontMetricsF(painter.font()).height(), QStringLiteral("a 0-40"));
    }

    // Without a finite mean both the line and its label are left out; lround has no meaningful
    // result for NaN.
    if (std::isfinite(m_meanFocus)) {
        const double y = yOf(m_meanFocus);
        drawDashedLine(painter, QPointF(plotLeft, y), QPointF(plotRight, y), QPen(chartAlpha(kSeriesMean, 120), 1.5));
        painter.setFont(chartFont(painter, 0.9 * m_fontSize, QFont::Medium));
        const QFontMetricsF metrics(painter.font());
        const QString label = QStringLiteral("avg ") + QString::number(std::lround(m_meanFocus)) + QStringLiteral("%");
        painter.setPen(shell::readableInkOn(chartAlpha(kSeriesMean, 180), kLightestPanel));
        // The label ends 2 short of the plot's right edge, so its width must be measured in the
        // font set just above.
        drawTextAt(painter, plotRight - metrics.horizontalAdvance(label) - 2, y - 2 - metrics.height(), label);
    }

    painter.setFont(chartFont(painter, 0.85 * m_fontSize, QFont::Bold));
    const QFontMetricsF shotMetrics(painter.font());
    for (const ShotTick& shot : m_shots) {
        const double x = xOf(shot.timeMs);
        if (!insidePlot(x)) {
            continue;
        }
        drawDashedLine(painter, QPointF(x, plotTop), QPointF(x, plotBottom),
            QPen(shot.innerTen ? chartAlpha(kSeriesAmber, 150) : chartAlpha(Qt::white, 120), 1));
        // Scores are whole numbers here and the decimal is added as text: 10 reads "10.0".
        const QString label = QString::number(shot.score) + QStringLiteral(".0");
        painter.setPen(shot.innerTen ? kSeriesAmber : kSeriesLightGrey);
        drawTextAt(painter, x - shotMetrics.horizontalAdvance(label) / 2, plotTop - shotMetrics.height() - 1, label);
    }

    painter.setPen(Qt::NoPen);
    // The dots are filled and have no outline. The brush is taken off again after the loop so that
    // nothing later is filled.
    painter.setBrush(chartAlpha(kSeriesBlink, 180));
    for (qint64 blink : m_blinkTimes) {
        const double x = xOf(blink);
        if (insidePlot(x)) {
            // The centre lies 6 below the time axis, so a dot spans height - 26.5 to height -
            // 21.5, between the axis and the time labels at height - 20.
            painter.drawEllipse(QPointF(x, height - 24), 2.5, 2.5);
        }
    }
    painter.setBrush(Qt::NoBrush);

    painter.setFont(chartFont(painter, m_fontSize, QFont::Normal));
    const QFontMetricsF metrics(painter.font());
    painter.setPen(kSeriesGrey);
    for (double fraction : { 0.0, 0.25, 0.5, 0.75, 1.0 }) {
        // Labels follow the quarters of the current top, not fixed levels: a top of 60 reads 0,
        // 15, 30, 45 and 60.
        const double value = top * fraction;
        const QString label = QString::number(std::lround(value)) + QStringLiteral("%");
        drawTextAt(painter, plotLeft - 4 - metrics.horizontalAdvance(label), yOf(value) - metrics.height() / 2, label);
    }
    const double seconds = span / 1000;
    const qint64 step = timeStepSeconds(m_endMs - m_startMs);
    // Counts whole seconds up to the last step that fits: 47 s steps by 15 and gets 0, 15, 30 and
    // 45. The check at the top keeps seconds above zero for the division.
    for (qint64 s = 0; double(s) <= seconds; s += step) {
        const QString label = QString::number(s) + QStringLiteral("s");
        drawTextAt(painter, plotLeft + double(s) / seconds * plotWidth - metrics.horizontalAdvance(label) / 2, height - 20, label);
    }
    painter.restore();
}

} // namespace tarvex::biometrics
