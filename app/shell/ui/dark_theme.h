#pragma once

#include "shell/ui/color_scheme.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace tarvex::shell
{

// The application's themes. The dark one is applied to the whole application:
// a palette plus a style sheet for what a palette cannot express (radii,
// borders, button weights). The light one is put on the screens, dialogs and
// sheets that are drawn light.
namespace palette
{
inline const QColor background { 0x0D, 0x11, 0x17 };
inline const QColor card { 0x16, 0x1B, 0x22 };
inline const QColor border { 0x21, 0x26, 0x2D };
inline const QColor primary { 0xFF, 0x6B, 0x35 };
inline const QColor secondary { 0x58, 0xA6, 0xFF };
inline const QColor error { 0xF8, 0x51, 0x49 };
inline const QColor success { 0x3F, 0xB9, 0x50 };
inline const QColor text { 0xF0, 0xF6, 0xFC };
inline const QColor textMuted { 0x8B, 0x94, 0x9E };
inline const QColor textFaint { 0x84, 0x8D, 0x97 };
// The words of a control that does nothing now: greyer than the text, and on the grey face of a
// disabled button (the border colour) still 4.9 : 1, so what a closed control says is read.
inline const QColor textDisabled { 0x8B, 0x94, 0x9E };
} // namespace palette

QString darkStyleSheet();
// Also registers the bundled fonts under the family names the screens ask for, and has every label
// left at Qt::AutoText show its text as plain text (see PlainLabelText).
void applyDarkTheme(QApplication& app);

// The seed of the light theme.
inline const QColor appThemeSeed { 0x58, 0xA6, 0xFF };
ColorScheme appLightScheme();
QPalette paletteFor(const ColorScheme& scheme);
QString styleSheetFor(const ColorScheme& scheme);

// Puts child (and everything inside it) under the light theme; returns child.
QWidget* appThemeData(QWidget* child);

} // namespace tarvex::shell
