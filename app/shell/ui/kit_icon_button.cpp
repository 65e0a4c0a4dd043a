/*
 * Builds a flat, transparent button round a kit icon; connecting its click is left to the caller,
 * who also owns it if parent is null.
 */
#include "shell/ui/kit_icon_button.h"

#include <QPushButton>

namespace tarvex::shell
{

QPushButton* kitIconButton(
    const QString& objectName, KitIcon icon, const QString& toolTip, QWidget* parent, const QColor& ink)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setIcon(kitIcon(icon, ink, 20));
    button->setIconSize(QSize(20, 20));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The button's own sheet wins over conflicting rules inherited from its ancestors.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; padding: 4px; min-width: 0; }"));
    return button;
}

} // namespace tarvex::shell
