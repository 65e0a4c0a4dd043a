/*
 * Climbs from the context through its parents to the nearest overlay that is not finished and
 * closes that one with the item. Without such an overlay the navigator pops a screen, and the item
 * is not passed on.
 */
#include "shell/ui/pop_with_item.h"

#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"

namespace tarvex::shell
{

bool popWithItem(QWidget* context, const QVariant& item)
{
    for (QWidget* widget = context; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* overlay = qobject_cast<ModalOverlay*>(widget);
            overlay != nullptr && !overlay->isFinished()) {
            overlay->close(item);
            return true;
        }
    }
    if (Navigator* navigator = Navigator::of(context); navigator != nullptr) {
        return navigator->pop();
    }
    return false;
}

} // namespace tarvex::shell
