#pragma once

#include "shell/ui/icon_kit.h"

#include <QString>

class QColor;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace tarvex::academy
{

// A wrapping label with its style sheet and, when given, its object name.
QLabel* academyLabel(const QString& text, const QString& style, QWidget* parent, const QString& name = {});
// A label showing the kit's sign, side pixels square, in ink and, when given, its object name: the
// range machine's fonts draw picture characters in colour or as empty boxes.
QLabel* academySignLabel(
    shell::KitIcon sign, const QColor& ink, int side, QWidget* parent, const QString& name = {});
// The text label led by the kit's sign in ink, grow pixels taller than the text's font; the sign is
// named as the text label with "Sign" after it.
QHBoxLayout* academySignedLine(shell::KitIcon sign, const QColor& ink, QLabel* text, int grow = 2);

} // namespace tarvex::academy
