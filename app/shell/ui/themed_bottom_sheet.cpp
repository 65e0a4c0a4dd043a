#include "shell/ui/themed_bottom_sheet.h"

#include "shell/ui/dark_theme.h"

#include <QPointer>
#include <QWidget>

namespace tarvex::shell
{

ModalOverlay* newSeeThroughBottomSheet(QWidget* context)
{
    auto* overlay = new ModalOverlay(context, ModalOverlay::Kind::bottomSheet);
    overlay->surface()->setAttribute(Qt::WA_TranslucentBackground, true);
    overlay->surface()->setStyleSheet(QStringLiteral("QWidget#modalSurface { background: transparent; }"));
    overlay->setBarrierDismissible(true);
    return overlay;
}

QCoro::Task<std::optional<QVariant>> showThemedBottomSheet(QWidget* context, ModalBuilder builder)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    QPointer<ModalOverlay> overlay = newSeeThroughBottomSheet(context);
    QWidget* content = builder ? builder(overlay) : nullptr;
    if (content != nullptr) {
        // The surface is see-through, so the sheet paints its own: a widget class of its own
        // draws the theme's background only when told to, and would leave the dimmed screen
        // behind its title and controls.
        content->setAttribute(Qt::WA_StyledBackground, true);
    }
    overlay->setContent(appThemeData(content));
    if (!overlay || overlay->isFinished()) {
        co_return std::nullopt;
    }
    overlay->open();
    co_return co_await overlay->result();
}

} // namespace tarvex::shell
