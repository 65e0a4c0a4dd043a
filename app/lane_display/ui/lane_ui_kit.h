#pragma once

#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tarvex::lane_display
{

// The dark surfaces of the lane display's screens: the application's palette and one rule colour.
namespace laneSurface
{
inline const QColor& background = shell::palette::background;
inline const QColor& card = shell::palette::card;
inline const QColor& raised = shell::palette::border;
inline const QColor border { 0x30, 0x36, 0x3D };
inline const QColor& text = shell::palette::text;
inline const QColor& muted = shell::palette::textMuted;
} // namespace laneSurface

// A styled label (solo::styleLabel) in the monospaced face, for clocks and counters.
void styleMonospaceLabel(QLabel* label, double pixelSize, int weight, const QColor& colour);
// A button whose icon glyph and label take its colour over a 15 % tint of it.
QPushButton* tintedButton(const QString& glyph, const QString& text, const QColor& colour, QWidget* parent,
    const QString& objectName);
// The same with the kit's painted sign before the label, in the label's colour: the tablet's fonts
// draw picture characters in colour or as empty boxes.
QPushButton* tintedSignButton(shell::KitIcon sign, const QString& text, const QColor& colour, QWidget* parent,
    const QString& objectName);
// Gives the button the kit's sign in colour, as high as its text, and names it in the "sign" property:
// for a button whose sign follows a state (pause and resume).
void setButtonSign(QPushButton* button, shell::KitIcon sign, const QColor& colour);
void tintButton(QPushButton* button, const QColor& colour);
// A label showing the kit's sign, side pixels square, in colour, named in its "sign" property: the
// tablet's fonts draw picture characters in colour or as empty boxes.
QLabel* kitSignLabel(
    shell::KitIcon sign, const QColor& colour, int side, QWidget* parent, const QString& objectName = {});
// Shows another sign (or the same in another colour) on a label kitSignLabel made.
void showKitSign(QLabel* label, shell::KitIcon sign, const QColor& colour, int side);
// The colour at the given share of its opacity, for style sheets.
QString laneCss(const QColor& colour, double opacity = 1.0);

} // namespace tarvex::lane_display
