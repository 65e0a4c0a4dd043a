#pragma once

#include "shell/ui/modal_overlay.h"

#include <QString>
#include <QWidget>

#include "tests/support/event_loop.h"

namespace tarvex::test
{

// The shown dialog or sheet under root whose content is, or holds, the named widget, waited for;
// sheets and the dialogs over them are all looked at.
inline QWidget* shownOverlayContent(QWidget& root, const QString& name)
{
    QWidget* found = nullptr;
    waitUntil([&] {
        for (shell::ModalOverlay* overlay : root.findChildren<shell::ModalOverlay*>()) {
            if (!overlay->isVisible() || overlay->isFinished() || overlay->content() == nullptr) {
                continue;
            }
            QWidget* content = overlay->content();
            found = content->objectName() == name ? content : content->findChild<QWidget*>(name);
            if (found != nullptr) {
                return true;
            }
        }
        return false;
    });
    return found;
}

// The dialog or sheet a shown widget sits in.
inline shell::ModalOverlay* overlayHolding(QWidget* content)
{
    for (QObject* up = content; up != nullptr; up = up->parent()) {
        if (auto* overlay = qobject_cast<shell::ModalOverlay*>(up)) {
            return overlay;
        }
    }
    return nullptr;
}

} // namespace tarvex::test
