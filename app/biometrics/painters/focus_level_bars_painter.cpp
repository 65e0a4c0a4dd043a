/*
 * Draws two vertical bars on a 0 to 100 scale, with a third value laid over the first bar. paint()
 * fixes one baseline and one full-scale height, and the grid, the bars and their texts are all
 * placed from these two. Axis and grid come first so that the bars cover them, and the rotated
 * axis title comes last because it changes the painter's coordinates. The values are copied in at
 * construction, and shouldRepaint() compares them all.
 */
#include "biometrics/painters/focus_level_bars_painter.h"

#include "biometrics/painters/chart_drawing.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

const QColor kBarsLabelGrey(0xBD, 0xBD, 0xBD);
const QColor kBarsDistractionRed(0xEF, 0x44, 0x44);
const QColor kBarsFocusGreen(0x22, 0xC5, 0x5E);
const QColor kBarsAlphaBlue(0x3B, 0x82, 0xF6);

} // namespace

// All six arguments are doubles, so the compiler can't catch a swapped pair; focus comes before
// distraction although the bars stand the other way round.
FocusLevelBarsPainter::FocusLevelBarsPainter(double focus, double distraction, double alpha, double axisFontSize,
    double valueFontSize, double titleFontSize)
    : m_focus(focus)
    , m_distraction(distraction)
    , m_alpha(alpha)
    , m_axisFontSize(axisFontSize)
    , m_valueFontSize(valueFontSize)
    , m_titleFontSize(titleFontSize)
{
}

bool FocusLevelBarsPainter::shouldRepaint(const FocusLevelBarsPainter& previous) const
{
    // The comparison is exact, so even a change too small to alter the printed decimal asks for a
    // repaint.
    return m_focus != previous.m_focus || m_distraction != previous.m_distraction || m_alpha != previous.m_alpha
        || m_axisFontSize != previous.m_axisFontSize || m_valueFontSize != previous.m_valueFontSize
        || m_titleFontSize != previous.m_titleFontSize;
}

void FocusLevelBarsPainter::paint(QPainter& painter, QSizeF size) const
{
    const double w = size.width();
    const double h = size.height();
    // The baseline leaves 40 below for the names and title. Full scale is 20 shorter than the
    // baseline's y, so 100 ends at y = 20, where the vertical axis starts.
    const double base = h - 40;
    const double m = h - 60;
    painter.save();
    // Intersecting keeps a clip the caller has already set. It also stops a bar for a value far
    // above 100 from leaving the canvas.
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(QPointF(60, 20), QPointF(60, base));
    painter.drawLine(QPointF(60, base), QPointF(w - 40, base));

    const QFont axisFont = chartFont(painter, m_axisFontSize, QFont::Normal);
    // Measuring against the painter's device makes the widths fit the resolution the text is drawn
    // at.
    const QFontMetricsF axisMetrics(axisFont, painter.device());
    QColor gridColour(0x9E, 0x9E, 0x9E);
    gridColour.setAlphaF(0.2F);
    for (int j = 0; j <= 4; ++j) {
        // The 4.0 keeps the division from being done in whole numbers. At height 260 the baseline
        // is 220 and full scale 200, so the line for 75 lies at y = 70.
        const double y = base - j / 4.0 * m;
        const QString label = QString::number(j * 25);
        const double width = axisMetrics.horizontalAdvance(label);
        painter.setFont(axisFont);
        painter.setPen(kBarsLabelGrey);
        // The text ends 8 left of the axis; the extra 1 in width leaves room for rounding.
        painter.drawText(QRectF(60 - width - 8, y - axisMetrics.height() / 2, width + 1, axisMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, label);
        painter.setPen(QPen(gridColour, 0.5));
        painter.drawLine(QPointF(60, y), QPointF(w - 40, y));
    }

    // Half of what remains after 60 on the left and 40 on the right. At width 500 a slot is 200,
    // so the bars are 110 wide and start at 90 and 290.
    const double slot = (w - 100) / 2;
    const double barWidth = 0.55 * slot;
    const QFont valueFont = chartFont(painter, m_valueFontSize, QFont::Bold);
    const QFontMetricsF valueMetrics(valueFont, painter.device());
    // Distraction must stay at index 0, because the loop lays alpha over the bar with that index.
    const struct {
        QString name;
        double value;
        QColor colour;
    } bars[] = { { QStringLiteral("Distraction"), m_distraction, kBarsDistractionRed },
        { QStringLiteral("Focus"), m_focus, kBarsFocusGreen } };
    for (int j = 0; j < 2; ++j) {
        const double left = 60 + j * slot + 0.15 * slot;
        // A negative value draws a bar of no height, but its text still shows the number as it is.
        const double height = std::max(0.0, bars[j].value) / 100 * m;
        painter.setPen(Qt::NoPen);
        painter.setBrush(bars[j].colour);
        painter.drawRoundedRect(QRectF(left, base - height, barWidth, height), 4, 4);
        if (j == 0 && m_alpha > 0) {
            // Alpha is capped at distraction so that the overlay never rises above the bar it is
            // part of: with alpha 55 and distraction 40 it is drawn to 40. It starts at the same
            // baseline, so it covers the lower part.
            const double alphaHeight = std::max(0.0, std::min(m_alpha, m_distraction)) / 100 * m;
            painter.setBrush(kBarsAlphaBlue);
            painter.drawRoundedRect(QRectF(left, base - alphaHeight, barWidth, alphaHeight), 4, 4);
        }
        painter.setBrush(Qt::NoBrush);
        const QString valueText = QString::number(bars[j].value, 'f', 1) + QLatin1Char('%');
        const double valueWidth = valueMetrics.horizontalAdvance(valueText);
        painter.setFont(valueFont);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(left + barWidth / 2 - valueWidth / 2, base - height - 4 - valueMetrics.height(),
                             valueWidth + 1, valueMetrics.height()),
            Qt::AlignCenter, valueText);
        const double nameWidth = axisMetrics.horizontalAdvance(bars[j].name);
        painter.setFont(axisFont);
        painter.setPen(kBarsLabelGrey);
        painter.drawText(
            QRectF(left + barWidth / 2 - nameWidth / 2, base + 8, nameWidth + 1, axisMetrics.height()),
            Qt::AlignCenter, bars[j].name);
    }

    const QFont titleFont = chartFont(painter, m_titleFontSize, QFont::Medium);
    const QFontMetricsF titleMetrics(titleFont, painter.device());
    const QString title = QStringLiteral("Focus Level");
    const double titleWidth = titleMetrics.horizontalAdvance(title);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(
        QRectF(w / 2 - titleWidth / 2, h - 14, titleWidth + 1, titleMetrics.height()), Qt::AlignCenter, title);

    // Rotated upwards: the text's top edge lies on x = 12, the text to its right.
    const QString axisTitle = QStringLiteral("Power");
    const double axisWidth = axisMetrics.horizontalAdvance(axisTitle);
    painter.setFont(axisFont);
    painter.setPen(Qt::white);
    // Moving the origin before turning makes the text rotate about its own anchor, half way up the
    // canvas. Anything drawn after this and before restore() would be turned as well.
    painter.translate(12, h / 2);
    painter.rotate(-90);
    painter.drawText(QRectF(-axisWidth / 2, 0, axisWidth + 1, axisMetrics.height()), Qt::AlignCenter, axisTitle);
    painter.restore();
}

} // namespace tarvex::biometrics
