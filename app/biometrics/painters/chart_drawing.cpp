#include "biometrics/painters/chart_drawing.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

void drawDashedLine(QPainter& painter, QPointF from, QPointF to, const QPen& stroke, double dash, double gap)
{
    const double length = QLineF(from, to).length();
    if (length <= 0 || dash <= 0 || dash + gap <= 0) {
        return;
    }
    const QPointF unit = (to - from) / length;
    painter.save();
    painter.setPen(stroke);
    for (double s = 0; s < length; s += dash + gap) {
        painter.drawLine(from + unit * s, from + unit * std::min(s + dash, length));
    }
    painter.restore();
}

FocusRange focusDisplayRange(const QList<double>& focusValues)
{
    double highest = 0;
    for (const double value : focusValues) {
        highest = std::max(highest, value);
    }
    if (highest <= 0 || highest >= 40) {
        return { 100, 0 };
    }
    return { std::clamp(std::ceil(highest * 1.3 / 5) * 5, 10.0, 100.0), 0 };
}

} // namespace tarvex::biometrics
