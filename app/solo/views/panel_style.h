#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace tarvex::solo
{

// The one dark palette of the solo screen's panels.
namespace soloColours
{
inline const QColor background { 0x0D, 0x11, 0x17 };
inline const QColor surface { 0x16, 0x1B, 0x22 };
inline const QColor raised { 0x21, 0x26, 0x2D };
inline const QColor muted { 0x8B, 0x94, 0x9E };
inline const QColor text { 0xFF, 0xFF, 0xFF };
inline const QColor blue { 0x58, 0xA6, 0xFF };
inline const QColor green { 0x3F, 0xB9, 0x50 };
inline const QColor red { 0xF8, 0x51, 0x49 };
inline const QColor orange { 0xFF, 0x98, 0x00 };
inline const QColor amber { 0xFF, 0xC1, 0x07 };
} // namespace soloColours

// A label with its own font and colour (an application style sheet would
// override a plain font and palette).
QLabel* styledLabel(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent,
    const QString& objectName = {});
void styleLabel(QLabel* label, double pixelSize, int weight, const QColor& colour, bool italic = false);
// "rgba(r, g, b, a)" for style sheets.
QString cssColour(const QColor& colour);

} // namespace tarvex::solo
