#pragma once

#include <QFont>

class QWidget;

namespace tarvex::shell
{

// Gives the widget that font and keeps its size: the application's style sheet gives every widget
// the body size, which a font set in code does not beat, so the size is also written as the
// widget's own style rule (appended to a rule it already has). Family, weight and spacing are kept
// by the font itself, since the application's sheet does not set them.
void setOwnFont(QWidget* widget, const QFont& font);

} // namespace tarvex::shell
