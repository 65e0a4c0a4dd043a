#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tarvex::lane_display
{

// The dark surfaces of the lane display's screens.
namespace laneSurface
{
inline const QColor background { 0x0D, 0x11, 0x17 };
inline const QColor card { 0x16, 0x1B, 0x22 };
inline const QColor raised { 0x21, 0x26, 0x2D };
inline const QColor border { 0x30, 0x36, 0x3D };
inline const QColor text { 0xE6, 0xED, 0xF3 };
inline const QColor muted { 0x8B, 0x94, 0x9E };
} // namespace laneSurface

// A label with its own font and colour, so that the application's style sheet does not override them.
QLabel* laneLabel(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent,
    const QString& objectName = {});
void styleLaneLabel(
    QLabel* label, double pixelSize, int weight, const QColor& colour, bool monospace = false);
// A button whose icon glyph and label take its colour over a 15 % tint of it.
QPushButton* tintedButton(const QString& glyph, const QString& text, const QColor& colour, QWidget* parent,
    const QString& objectName);
void tintButton(QPushButton* button, const QColor& colour);
// "rgba(r, g, b, a)".
QString laneCss(const QColor& colour, double opacity = 1.0);

} // namespace tarvex::lane_display
