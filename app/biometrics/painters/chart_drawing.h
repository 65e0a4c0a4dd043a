#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <deque>
#include <functional>

class QColor;
class QFont;
class QPainter;
class QPen;
class QString;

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

// The colour at the given opacity out of 255.
QColor chartAlpha(QColor colour, int alpha);

// The text in the painter's font and pen, its top-left corner at (left, top), one line high.
void drawTextAt(QPainter& painter, double left, double top, const QString& text);

// The painter's face at a whole pixel size (at least 1) and the given weight.
QFont chartFont(const QPainter& painter, double pixelSize, int weight);

// One round-capped line through a live buffer, value i of n at x = W / (n - 1) * i and at the y the
// caller gives; nothing with fewer than two values. It reads the buffer in place.
void strokeLiveTrace(QPainter& painter, QSizeF size, const std::deque<double>& buffer,
    const std::function<double(double value)>& yOf, const QColor& colour, double width);

} // namespace tarvex::biometrics
