#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QString>

#include <QCoroTask>

class QLabel;
class QPushButton;
class QVariant;
class QWidget;

namespace tarvex::shell
{
class ModalOverlay;
} // namespace tarvex::shell

namespace tarvex::range
{

namespace relayColours
{
inline const QColor text { 0xF0, 0xF6, 0xFC };
inline const QColor dim { 0x8B, 0x94, 0x9E };
inline const QColor green { 0x3F, 0xB9, 0x50 };
inline const QColor red { 0xF8, 0x51, 0x49 };
inline const QColor orange { 0xD2, 0x99, 0x22 };
inline const QColor blue { 0x58, 0xA6, 0xFF };
inline const QColor noticeGrey { 0x21, 0x26, 0x2D };
} // namespace relayColours

// The labels and buttons of the relay prompts, each with its object name.
QLabel* relayLabel(const QString& text, const QString& name, const QColor& colour, int pixelSize, bool bold,
    QWidget* parent);
// A label showing the kit's sign, side pixels square, in colour: the range machine's fonts draw the
// check and cross characters in colour or as empty boxes.
QLabel* relaySign(shell::KitIcon sign, const QString& name, const QColor& colour, int side, QWidget* parent);
QPushButton* relayButton(const QString& text, const QString& name, const QColor& fill, QWidget* parent);
// The button closes the overlay with the value.
void closeOverlayWith(QPushButton* button, shell::ModalOverlay* overlay, const QVariant& value);
// The text the overlay closed with; empty when it was dismissed or there is none.
QCoro::Task<QString> overlayAnswer(shell::ModalOverlay* overlay);

} // namespace tarvex::range
