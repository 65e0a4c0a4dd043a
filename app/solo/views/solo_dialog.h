#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QWidget;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// Builds a dialog's content; the content closes the overlay it is given.
using SoloDialogBuilder = std::function<QWidget*(shell::ModalOverlay* overlay)>;

// Opens a centred dialog over the window of context, in the solo screen's dark style. It is
// dismissed (finishes with none) when context goes away, so a wait on it always ends.
shell::ModalOverlay* openSoloDialog(
    QWidget* context, const SoloDialogBuilder& build, const QString& objectName, bool barrierDismissible);

// A dialog action: a flat text button (in the accent blue, or in ink when given), or the filled one
// of the main action.
QPushButton* dialogAction(const QString& text, const QString& objectName, bool filled, QWidget* parent,
    const std::optional<QColor>& ink = std::nullopt);

} // namespace tarvex::solo
