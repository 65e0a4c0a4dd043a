#pragma once

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QString>

class QIcon;
class QPushButton;
class QToolButton;
class QWidget;

namespace tarvex::players
{

// Opens a dialog of the player screens over the window of context under the dark dialog theme and
// gives its overlay (finished later with the value it is closed with); null without a context.
// A dismissible dialog closes on a tap outside.
shell::ModalOverlay* openPlayerDialog(QWidget* context, const shell::ModalBuilder& builder, bool dismissible);

// A borderless icon button with its tooltip, for app bars and cards.
QToolButton* playerIconButton(const QString& tip, const QString& objectName, const QIcon& icon, QWidget* parent);

// A button of a dialog's button row; flat ones are text buttons.
QPushButton* playerDialogButton(const QString& text, const QString& objectName, bool flat, QWidget* parent);

} // namespace tarvex::players
