#pragma once

#include "shell/ui/color_scheme.h"
#include "shell/ui/modal_overlay.h"

#include <QColor>
#include <QCoroTask>
#include <QPalette>
#include <QVariant>
#include <functional>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace tarvex::shell
{

// Colours of the dark dialog theme with its gold accent.
namespace appDialogColours
{
inline const QColor primary { 0xD2, 0x99, 0x22 };
inline const QColor surface { 0x14, 0x19, 0x22 };
inline const QColor onSurface { 0xE5, 0xE7, 0xEB };
inline const QColor onSurfaceVariant { 0x8B, 0x93, 0xA1 };
inline const QColor background { 0x14, 0x19, 0x22 };
inline const QColor textButton { 0xD2, 0x99, 0x22 };
inline const QColor tileIcon { 0xEE, 0xB9, 0x4B };
inline const QColor tileText { 0xE5, 0xE7, 0xEB };
} // namespace appDialogColours

// Builds the content of a modal surface; the content closes it through
// the overlay it is given (close(value) or dismiss()).
using ModalBuilder = std::function<QWidget*(ModalOverlay* overlay)>;

// The default dark scheme with primary, surface and the two text colours
// replaced.
ColorScheme appDialogScheme();
QPalette appDialogPalette();
// Text buttons (flat) take the gold, list tiles (property listTile) their
// text colour; icons on tiles are drawn in appDialogColours::tileIcon.
QString appDialogStyleSheet();

// Opens a modal dialog over the window of context under the dark gold theme
// and hands back its overlay; null without a context.
ModalOverlay* openAppDialog(QWidget* context, const ModalBuilder& builder, bool dismissible);
// The column of a dialog's content, with the room every dialog keeps round its texts: a bare
// layout's few pixels set the lines against the card's edge.
QVBoxLayout* appDialogColumn(QWidget* content);
// Gives the dialog's content the keyboard focus once the overlay is shown.
void focusAppDialogContent(ModalOverlay* overlay);

// Opens a modal dialog over the window of context, under the dark gold
// theme; a tap outside closes it. Completes with the value it was closed
// with, none when dismissed.
QCoro::Task<std::optional<QVariant>> showAppDialog(QWidget* context, ModalBuilder builder);

} // namespace tarvex::shell
