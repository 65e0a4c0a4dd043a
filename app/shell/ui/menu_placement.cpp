#include "shell/ui/menu_placement.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace tarvex::shell
{

namespace
{

QPointer<MenuPlacement> installedPlacement;

// The window a menu belongs to: that of the control (or the first menu) it was opened from.
QWidget* windowOf(const QMenu& menu)
{
    QWidget* anchor = menu.parentWidget();
    while (qobject_cast<QMenu*>(anchor) != nullptr) {
        anchor = anchor->parentWidget();
    }
    return anchor != nullptr ? anchor->window() : nullptr;
}

} // namespace

MenuPlacement::MenuPlacement(QObject* parent)
    : QObject(parent)
{
}

void MenuPlacement::install()
{
    if (!installedPlacement.isNull()
        || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    installedPlacement = new MenuPlacement(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installedPlacement);
}

void MenuPlacement::keepInsideWindow(QMenu& menu)
{
    QWidget* window = windowOf(menu);
    if (window == nullptr || window == &menu || !window->isVisible()) {
        return;
    }
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect shown = menu.geometry();
    if (area.contains(shown) || shown.width() > area.width() || shown.height() > area.height()) {
        return;
    }
    const int x = std::clamp(shown.x(), area.left(), area.right() + 1 - shown.width());
    const int y = std::clamp(shown.y(), area.top(), area.bottom() + 1 - shown.height());
    menu.move(x, y);
}

bool MenuPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && menu->isWindow()) {
            keepInsideWindow(*menu);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvex::shell

#include "moc_menu_placement.cpp"
