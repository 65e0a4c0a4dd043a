/*
 * Draws a line chart of average focus per recording, with optional scores, a five-point moving
 * average and a trend caption. Points are spaced by their place in the list, not by their date, so
 * gaps in time don't show. Focus uses a fixed 0 to 100 scale, while scores are stretched over the
 * same plot height on a scale of their own. The static helpers feed paint() with averages and date
 * labels. Later layers cover earlier ones, so the order of the drawing steps decides what stays
 * visible.
 */
#include "biometrics/painters/focus_history_painter.h"

#include "biometrics/painters/chart_drawing.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

const QColor kHistoryGreen(0x4C, 0xAF, 0x50);
const QColor kHistoryAmber(0xFF, 0xC1, 0x07);
const QColor kHistoryRed(0xF4, 0x43, 0x36);
const QColor kHistoryIndigo(0x3F, 0x51, 0xB5);
const QColor kHistoryLightIndigo(0x9F, 0xA8, 0xDA);
const QColor kHistoryGrey(0x9E, 0x9E, 0x9E);
const QColor kHistoryLightGrey(0xBD, 0xBD, 0xBD);
const QColor kHistoryGold(0xFF, 0xD7, 0x00);

} // namespace

// The points stay in the order given; nothing here sorts them, so the caller decides what is
// leftmost.
FocusHistoryPainter::FocusHistoryPainter(
    QList<FocusHistoryPoint> points, FocusSummary trend, bool showScores, QString highlightSessionId, double labelFontSize)
    : m_points(std::move(points))
    , m_trend(std::move(trend))
    , m_showScores(showScores)
    , m_highlight(std::move(highlightSessionId))
    , m_labelFontSize(labelFontSize)
{
}

// Month names are fixed English text whatever the locale, and the day is that of the local time
// zone. An invalid time has month 0 and day 0; the clamp then keeps the table index valid and the
// result is "Jan 0".
QString FocusHistoryPainter::dateLabel(const QDateTime& time)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate date = time.toLocalTime().date();
    return QString::fromLatin1(months[std::clamp(date.month(), 1, 12) - 1]) + QLatin1Char(' ') + QString::number(date.day());
}

// Dividing by 8 and rounding up gives the step: 8 recordings give 1, 9 give 2 with indices 0, 2,
// 4, 6 and 8, and 20 give 3 with 0 to 18. The last recording goes without a label unless a step
// lands on it. A count of 0 gives an empty list.
QList<int> FocusHistoryPainter::dateLabelIndices(int count)
{
    // Every step-th date from the first, the step the least that keeps them to 8.
    const int step = std::max(1, (count + 7) / 8);
    QList<int> indices;
    for (int i = 0; i < count; i += step) {
        indices.append(i);
    }
    return indices;
}

// Entry k is the mean of values k to k + 4. For 50, 60, 70, 80, 90 and 100 the result is 70 and
// 80. Fewer than five values give an empty list.
QList<double> FocusHistoryPainter::movingAverages(const QList<double>& values)
{
    QList<double> means;
    for (qsizetype end = 4; end < values.size(); ++end) {
        double sum = 0;
        for (qsizetype i = end - 4; i <= end; ++i) {
            sum += values[i];
        }
        means.append(sum / 5.0);
    }
    return means;
}

void FocusHistoryPainter::paint(QPainter& painter, QSizeF size) const
{
    const int n = static_cast<int>(m_points.size());
    // The steps below need at least one point, for example to dereference the score range.
    if (n == 0) {
        return;
    }
    const double width = size.width();
    const double height = size.height();
    // The margins and the plot size must change together: 40 left and 45 right make the 85 taken
    // from the width, 30 above and 30 below the 60 taken from the height.
    const double plotLeft = 40;
    const double plotTop = 30;
    const double plotRight = width - 45;
    const double plotBottom = height - 30;
    const double plotWidth = width - 85;
    const double plotHeight = height - 60;
    // A single recording sits in the middle, because n - 1 would divide by zero.
    const auto xOf = [&](int i) { return n == 1 ? plotLeft + plotWidth / 2 : plotLeft + double(i) / (n - 1) * plotWidth; };
    // Percent grows upwards while y grows downwards: at height 260 the plot is 200 high, so 75%
    // lies at 30 + 200 * 0.25 = 80. Values aren't clamped, so the plot edges hold only for 0 to
    // 100.
    const auto yOf = [&](double percent) { return plotTop + plotHeight * (1 - percent / 100); };
    QList<double> focus;
    focus.reserve(n);
    for (const FocusHistoryPoint& point : m_points) {
        focus.append(point.avgFocus);
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The bands meet at 40 and 70 without overlapping, which keeps their faint tints from adding
    // up.
    painter.setBrush(chartAlpha(kHistoryRed, 10));
    painter.drawRect(QRectF(QPointF(plotLeft, yOf(40)), QPointF(plotRight, yOf(0))));
    painter.setBrush(chartAlpha(kHistoryAmber, 8));
    painter.drawRect(QRectF(QPointF(plotLeft, yOf(70)), QPointF(plotRight, yOf(40))));
    painter.setBrush(chartAlpha(kHistoryGreen, 10));
    painter.drawRect(QRectF(QPointF(plotLeft, yOf(100)), QPointF(plotRight, yOf(70))));
    painter.setBrush(Qt::NoBrush);
    const QPen reference(chartAlpha(kHistoryGrey, 40), 0.5);
    for (double level : { 25.0, 50.0, 75.0 }) {
        drawDashedLine(painter, QPointF(plotLeft, yOf(level)), QPointF(plotRight, yOf(level)), reference);
    }

    painter.setPen(QPen(kHistoryIndigo, 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i < n; ++i) {
        painter.drawLine(QPointF(xOf(i - 1), yOf(focus[i - 1])), QPointF(xOf(i), yOf(focus[i])));
    }

    painter.setFont(chartFont(painter, 0.85 * m_labelFontSize, QFont::Bold));
    const QFontMetricsF valueMetrics(painter.font());
    for (int i = 0; i < n; ++i) {
        const QPointF at(xOf(i), yOf(focus[i]));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kHistoryIndigo);
        painter.drawEllipse(at, 4, 4);
        // The brush has to be cleared again, or the gold ring below would be a filled disc hiding
        // its dot.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(kHistoryLightIndigo);
        const QString value = QString::number(std::lround(focus[i]));
        drawTextAt(painter, at.x() - valueMetrics.horizontalAdvance(value) / 2, at.y() - 6 - valueMetrics.height(), value);
    }

    // A best is marked only when there is another recording to compare it with.
    if (n >= 2) {
        // The earliest of equal bests; with no average above 0 that is the first session.
        const int best = int(std::max_element(focus.cbegin(), focus.cend()) - focus.cbegin());
        painter.setPen(QPen(kHistoryGold, 2));
        painter.drawEllipse(QPointF(xOf(best), yOf(focus[best])), 7, 7);
    }

    const QList<double> means = movingAverages(focus);
    const QPen meanPen(chartAlpha(kHistoryIndigo, 80), 1.5);
    // means[k] belongs to recording k + 4, so each segment joins recordings k + 3 and k + 4. The
    // first segment therefore needs six recordings.
    for (qsizetype k = 1; k < means.size(); ++k) {
        drawDashedLine(painter, QPointF(xOf(int(k + 3)), yOf(means[k - 1])), QPointF(xOf(int(k + 4)), yOf(means[k])), meanPen);
    }

    if (m_showScores) {
        QList<double> scores;
        scores.reserve(n);
        for (const FocusHistoryPoint& point : m_points) {
            scores.append(point.score);
        }
        const auto range = std::minmax_element(scores.cbegin(), scores.cend());
        const double low = *range.first;
        const double high = *range.second;
        // Equal scores would leave a span of zero to divide by.
        if (high > 0 && high - low > 0) {
            // The lowest score lies on the bottom edge and the highest on the top: of 90, 95 and
            // 100, the 95 sits at half height. The percent labels on the left don't apply to this
            // line.
            const auto scoreY = [&](double s) { return plotTop + plotHeight * (1 - (s - low) / (high - low)); };
            painter.setPen(QPen(chartAlpha(kHistoryGreen, 120), 1.5, Qt::SolidLine, Qt::RoundCap));
            for (int i = 1; i < n; ++i) {
                painter.drawLine(QPointF(xOf(i - 1), scoreY(scores[i - 1])), QPointF(xOf(i), scoreY(scores[i])));
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(chartAlpha(kHistoryGreen, 150));
            for (int i = 0; i < n; ++i) {
                painter.drawEllipse(QPointF(xOf(i), scoreY(scores[i])), 3, 3);
            }
            // Keeps the highlight ring hollow after the filled score dots.
            painter.setBrush(Qt::NoBrush);
        }
    }

    if (!m_highlight.isEmpty()) {
        for (int i = 0; i < n; ++i) {
            if (m_points[i].sessionId == m_highlight) {
                // One pixel wider than the gold ring, so part of the gold still shows when the
                // highlighted recording is also the best.
                painter.setPen(QPen(Qt::white, 2));
                painter.drawEllipse(QPointF(xOf(i), yOf(focus[i])), 8, 8);
                break;
            }
        }
    }

    painter.setFont(chartFont(painter, m_labelFontSize, QFont::Normal));
    const QFontMetricsF metrics(painter.font());
    painter.setPen(kHistoryGrey);
    for (int level : { 0, 25, 50, 75, 100 }) {
        const QString label = QString::number(level) + QLatin1Char('%');
        drawTextAt(painter, plotLeft - 4 - metrics.horizontalAdvance(label), yOf(level) - metrics.height() / 2, label);
    }
    for (int i : dateLabelIndices(n)) {
        const QString label = dateLabel(m_points[i].startedAt);
        drawTextAt(painter, xOf(i) - metrics.horizontalAdvance(label) / 2, height - 22, label);
    }

    painter.setFont(chartFont(painter, m_labelFontSize + 1, QFont::Bold));
    // Any trend kind other than improving or declining gets the light grey.
    painter.setPen(m_trend.trend == FocusTrendKind::improving ? kHistoryGreen
            : m_trend.trend == FocusTrendKind::declining      ? kHistoryRed
                                                              : kHistoryLightGrey);
    drawTextAt(painter, 40, 4, m_trend.text);
    painter.restore();
}

bool FocusHistoryPainter::shouldRepaint(const FocusHistoryPainter& previous) const
{
    return m_points.size() != previous.m_points.size() || m_highlight != previous.m_highlight
        || m_showScores != previous.m_showScores;
}

} // namespace tarvex::biometrics
