#include "biometrics/painters/focus_history_painter.h"

#include "biometrics/painters/chart_drawing.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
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
const QColor kHistoryIndigo(0x7C, 0x8C, 0xF8);
const QColor kHistoryGold(0xFF, 0xD7, 0x00);

QColor historyAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

FocusHistoryPainter::FocusHistoryPainter(
    QList<FocusHistoryPoint> points, FocusSummary trend, bool showScores, QString highlightSessionId, double labelFontSize)
    : m_points(std::move(points))
    , m_trend(std::move(trend))
    , m_showScores(showScores)
    , m_highlight(std::move(highlightSessionId))
    , m_labelFontSize(labelFontSize)
{
}

QString FocusHistoryPainter::dateLabel(const QDateTime& time)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate date = time.toLocalTime().date();
    return QString::fromLatin1(months[std::clamp(date.month(), 1, 12) - 1]) + QLatin1Char(' ') + QString::number(date.day());
}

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
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double left = 36;
    const double right = size.width() - 12;
    const double top = 24;
    const double bottom = size.height() - 22;
    const double plotHeight = bottom - top;
    const auto yOf = [&](double percent) { return top + (1 - std::clamp(percent, 0.0, 100.0) / 100) * plotHeight; };
    const int n = static_cast<int>(m_points.size());
    const auto xOf = [&](int i) { return n <= 1 ? (left + right) / 2 : left + (right - left) * i / (n - 1); };

    painter.setPen(Qt::NoPen);
    painter.setBrush(historyAlpha(kHistoryRed, 20));
    painter.drawRect(QRectF(QPointF(left, yOf(40)), QPointF(right, yOf(0))));
    painter.setBrush(historyAlpha(kHistoryAmber, 20));
    painter.drawRect(QRectF(QPointF(left, yOf(70)), QPointF(right, yOf(40))));
    painter.setBrush(historyAlpha(kHistoryGreen, 20));
    painter.drawRect(QRectF(QPointF(left, yOf(100)), QPointF(right, yOf(70))));
    const QPen grid(QColor(255, 255, 255, 30), 0.5);
    for (double level : { 25.0, 50.0, 75.0 }) {
        drawDashedLine(painter, QPointF(left, yOf(level)), QPointF(right, yOf(level)), grid, 4, 4);
    }
    painter.setFont(chartFont(painter, m_labelFontSize, QFont::Normal));
    const QFontMetricsF metrics(painter.font());
    painter.setPen(QColor(0x9E, 0x9E, 0x9E));
    for (double level : { 0.0, 25.0, 50.0, 75.0, 100.0 }) {
        const QString text = QString::number(level, 'f', 0) + QLatin1Char('%');
        painter.drawText(QRectF(0, yOf(level) - metrics.height() / 2, left - 4, metrics.height()), Qt::AlignRight | Qt::AlignVCenter, text);
    }

    QList<double> focus;
    for (const FocusHistoryPoint& point : m_points) {
        focus.append(point.avgFocus);
    }
    if (n >= 2) {
        QPainterPath line;
        for (int i = 0; i < n; ++i) {
            const QPointF at(xOf(i), yOf(focus[i]));
            i == 0 ? line.moveTo(at) : line.lineTo(at);
        }
        painter.setPen(QPen(kHistoryIndigo, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
    }
    const QList<double> means = movingAverages(focus);
    for (qsizetype k = 1; k < means.size(); ++k) {
        drawDashedLine(painter, QPointF(xOf(int(k + 3)), yOf(means[k - 1])), QPointF(xOf(int(k + 4)), yOf(means[k])),
            QPen(QColor(255, 255, 255, 140), 1.5), 5, 4);
    }
    if (m_showScores) {
        QList<double> scores;
        for (const FocusHistoryPoint& point : m_points) {
            scores.append(point.score);
        }
        const auto [low, high] = std::minmax_element(scores.cbegin(), scores.cend());
        if (n > 0 && *high > 0 && *high > *low) {
            QPainterPath line;
            for (int i = 0; i < n; ++i) {
                const QPointF at(xOf(i), bottom - (scores[i] - *low) / (*high - *low) * plotHeight);
                i == 0 ? line.moveTo(at) : line.lineTo(at);
                painter.setPen(Qt::NoPen);
                painter.setBrush(kHistoryGreen);
                painter.drawEllipse(at, 2.5, 2.5);
            }
            painter.setPen(QPen(kHistoryGreen, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(line);
        }
    }
    const int best = n >= 2 ? int(std::max_element(focus.cbegin(), focus.cend()) - focus.cbegin()) : -1;
    for (int i = 0; i < n; ++i) {
        const QPointF at(xOf(i), yOf(focus[i]));
        painter.setPen(Qt::NoPen);
        painter.setBrush(focus[i] >= 70 ? kHistoryGreen : focus[i] >= 50 ? kHistoryAmber : kHistoryRed);
        painter.drawEllipse(at, 4, 4);
        painter.setBrush(Qt::NoBrush);
        if (i == best) {
            painter.setPen(QPen(kHistoryGold, 2));
            painter.drawEllipse(at, 8, 8);
        }
        if (!m_highlight.isEmpty() && m_points[i].sessionId == m_highlight) {
            painter.setPen(QPen(Qt::white, 1.5));
            painter.drawEllipse(at, 11, 11);
        }
        painter.setPen(QColor(0xE0, 0xE0, 0xE0));
        const QString value = QString::number(std::lround(focus[i]));
        painter.drawText(QRectF(at.x() - 20, at.y() - 8 - metrics.height(), 40, metrics.height()), Qt::AlignCenter, value);
    }
    painter.setPen(QColor(0x9E, 0x9E, 0x9E));
    for (int i : dateLabelIndices(n)) {
        painter.drawText(QRectF(xOf(i) - 30, bottom + 4, 60, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
            dateLabel(m_points[i].startedAt));
    }
    const QColor trendColour = m_trend.trend == FocusTrendKind::improving ? kHistoryGreen
        : m_trend.trend == FocusTrendKind::declining                     ? kHistoryRed
                                                                         : QColor(0x9E, 0x9E, 0x9E);
    painter.setPen(trendColour);
    painter.drawText(QRectF(left, 2, right - left, top - 4), Qt::AlignLeft | Qt::AlignVCenter, m_trend.text);
    painter.restore();
}

bool FocusHistoryPainter::shouldRepaint(const FocusHistoryPainter& previous) const
{
    return m_points.size() != previous.m_points.size() || m_highlight != previous.m_highlight
        || m_showScores != previous.m_showScores;
}

} // namespace tarvex::biometrics
