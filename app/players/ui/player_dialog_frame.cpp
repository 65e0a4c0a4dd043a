#include "players/ui/player_dialog_frame.h"

#include <QPushButton>
#include <QToolButton>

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

QToolButton* playerIconButton(const QString& tip, const QString& objectName, const QIcon& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(tip);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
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
