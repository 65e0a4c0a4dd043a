/*
 * Gives the three-positions views one shared look: a colour and a letter for each position, and a
 * label factory whose style sheet sets font, size, weight and colour.
 */
#include "solo/views/rifle_position_style.h"

#include "solo/views/panel_style.h"

#include <QLabel>

namespace tarvex::solo
{

using training::RiflePosition;

// Standing breaks out of the switch to the final return, so a value outside the three cases is
// also drawn red instead of leaving the function without a result.
QColor riflePositionColour(RiflePosition position)
{
    switch (position) {
    case RiflePosition::kneeling:
        return QColor(0x58, 0xA6, 0xFF);
    case RiflePosition::prone:
        return QColor(0x3F, 0xB9, 0x50);
    case RiflePosition::standing:
        break;
    }
    return QColor(0xF8, 0x51, 0x49);
}

QString riflePositionLetter(RiflePosition position)
{
    switch (position) {
    case RiflePosition::kneeling:
        return QStringLiteral("K");
    case RiflePosition::prone:
        return QStringLiteral("P");
    case RiflePosition::standing:
        break;
    }
    return QStringLiteral("S");
}

QLabel* icelandLabel(
    const QString& text, int pixelSize, bool bold, const QColor& colour, QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(text, parent);
    // Without a name the label stays unnamed, and findChild cannot look it up by name.
    if (!objectName.isEmpty()) {
        label->setObjectName(objectName);
    }
    // A style sheet keeps the family against the application's own sheet.
    label->setStyleSheet(QStringLiteral("font-family: \"Iceland\"; font-size: %1px; font-weight: %2; color: %3; "
                                        "background: transparent;")
                             .arg(pixelSize)
                             .arg(bold ? 700 : 400)
                             .arg(cssColour(colour)));
    return label;
}

} // namespace tarvex::solo
