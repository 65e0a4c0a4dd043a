#pragma once

#include "shell/ui/dark_theme.h"
#include "target/connection/scan_dialog_state.h"

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tarvex::target
{

namespace connection_colours
{
inline const QColor red { 0xF4, 0x43, 0x36 };
inline const QColor green { 0x4C, 0xAF, 0x50 };
inline const QColor brightGreen { 0x69, 0xF0, 0xAE };
inline const QColor amber { 0xFF, 0xC1, 0x07 };
inline const QColor orange { 0xFF, 0x98, 0x00 };
inline const QColor blue { 0x21, 0x96, 0xF3 };
inline const QColor cyan { 0x00, 0xBC, 0xD4 };
inline const QColor grey { 0x9E, 0x9E, 0x9E };
inline const QColor darkCard { 0x1E, 0x24, 0x2C };
inline const QColor& darkSurface = shell::palette::card;
inline const QColor& text = shell::palette::text;
inline const QColor& textDim = shell::palette::textMuted;
} // namespace connection_colours

// Green for a success, orange for a removal or missing input, red for a failure.
QColor noticeColour(NoticeKind kind);
// A 4-second snack bar at the foot of the window that holds widget.
void showNotice(QWidget* widget, const QString& text, NoticeKind kind);

// "rgba(r, g, b, a)" for style sheets.
QString cssColour(const QColor& colour, int alpha = 255);

QLabel* makeLabel(const QString& text, QWidget* parent, const QColor& colour, int pixelSize = 14,
    int weight = 400, const QString& objectName = {});
// A flat text button in the given colour.
QPushButton* makeTextButton(
    const QString& text, QWidget* parent, const QColor& colour, const QString& objectName);
// A filled, rounded button.
QPushButton* makeFilledButton(
    const QString& text, QWidget* parent, const QColor& fill, const QString& objectName);

} // namespace tarvex::target
