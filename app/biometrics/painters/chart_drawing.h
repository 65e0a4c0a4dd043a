#pragma once

#include <QList>
#include <QPointF>

class QPainter;
class QPen;

namespace tarvex::biometrics
{

// Dashes as separate segments, so each keeps the pen's caps; the last dash is cut at the end point.
void drawDashedLine(QPainter& painter, QPointF from, QPointF to, const QPen& stroke, double dash = 6, double gap = 4);

struct FocusRange {
    double maximum = 100;
    double minimum = 0;
};

// A focus axis tightens only when every value stays low; otherwise it spans 0 to 100.
FocusRange focusDisplayRange(const QList<double>& focusValues);

} // namespace tarvex::biometrics
