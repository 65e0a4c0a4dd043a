#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>

class QPushButton;
class QWidget;

namespace tarvex::range::contest
{

// The relay run wizard's accents, one set for all its steps.
inline const QColor kSetupGreen { 0x3F, 0xB9, 0x50 };
inline const QColor kSetupBlue { 0x58, 0xA6, 0xFF };
inline const QColor kSetupOrange { 0xFF, 0x98, 0x00 };
inline const QColor kSetupGrey { 0x8B, 0x94, 0x9E };

// A step's list, scrolling inside the step without a frame of its own.
QWidget* setupScroll(QWidget* content);

// The kit's sign before a filled action's words, in the ink its words take on the face, named in its
// "sign" property: the range machine's fonts draw the picture characters in colour or as empty boxes.
void signFilledButton(QPushButton* button, shell::KitIcon sign);

} // namespace tarvex::range::contest
