#include "players/ui/player_dialog_frame.h"

#include <QPushButton>

namespace tarvex::players
{

shell::ModalOverlay* openPlayerDialog(QWidget* context, const shell::ModalBuilder& builder, bool dismissible)
{
    if (context == nullptr) {
        return nullptr;
    }
    auto* overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::dialog);
    overlay->surface()->setAttribute(Qt::WA_StyledBackground, true);
    overlay->surface()->setPalette(shell::appDialogPalette());
    overlay->surface()->setStyleSheet(shell::appDialogStyleSheet());
    overlay->setBarrierDismissible(dismissible);
    overlay->setContent(builder ? builder(overlay) : nullptr);
    overlay->open();
    return overlay;
}

QPushButton* playerDialogButton(const QString& text, const QString& objectName, bool flat, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("flat", flat);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace tarvex::players
