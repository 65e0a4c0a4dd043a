/*
 * Provides the frame and the buttons of the solo screen's dialogs. The caller supplies the content
 * as a builder, which is called with the finished overlay so that its buttons can close it.
 */
#include "solo/views/solo_dialog.h"

#include "shell/ui/modal_overlay.h"

#include <QPointer>
#include <QPushButton>

namespace tarvex::solo
{

shell::ModalOverlay* openSoloDialog(
    QWidget* context, const SoloDialogBuilder& build, const QString& objectName, bool barrierDismissible)
{
    auto* overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::dialog);
    overlay->setObjectName(objectName);
    overlay->setBarrierDismissible(barrierDismissible);
    overlay->surface()->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the border and background on the surface itself; a bare rule would be
    // inherited by the content's widgets.
    overlay->surface()->setStyleSheet(QStringLiteral(
        "#modalSurface { background: #161B22; border: 1px solid #30363D; border-radius: 12px; }"));
    overlay->setContent(build(overlay));
    QPointer<shell::ModalOverlay> open(overlay);
    // The overlay is the receiver, so the connection ends with it if the dialog closes before
    // context does.
    QObject::connect(context, &QObject::destroyed, overlay, [open] {
        if (open) {
            open->dismiss();
        }
    });
    overlay->open();
    return overlay;
}

QPushButton* dialogAction(const QString& text, const QString& objectName, bool filled, QWidget* parent,
    const std::optional<QColor>& ink)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // Only the flat button uses ink; without one the text is #58a6ff.
    button->setStyleSheet(filled
            ? QStringLiteral("QPushButton { background: #21262D; color: white; border: 1px solid #30363D; "
                             "border-radius: 8px; padding: 6px 16px; font-weight: 700; }")
            : QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                             "padding: 6px 12px; font-weight: 600; }")
                  .arg(ink.value_or(QColor(0x58, 0xA6, 0xFF)).name()));
    return button;
}

} // namespace tarvex::solo
