#pragma once

#include <QFont>

class QWidget;

namespace tarvex::shell
{

// Gives the widget that font and keeps its size: the application's style sheet gives every widget
// the body size, which a font set in code does not beat, so the size is also written as the
// widget's own style rule (appended to a rule it already has). Family, weight and spacing are kept
// by the font itself, since the application's sheet does not set them. A font that names no size
// (only made bold or italic) is simply set, and the widget is drawn at the body size as before.
// The size holds when the widget's sheet is set again later by a sheet that names no size of its
// own (a colour for a new state): the size rule is added to it again.
void setOwnFont(QWidget* widget, const QFont& font);

} // namespace tarvex::shell
