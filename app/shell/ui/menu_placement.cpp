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

// A menu takes the style sheets of the controls it opens from: under a bar or card drawn with a
// transparent ground it came up without a panel, its entries over the screen behind it.
const QString kMenuPanel = QStringLiteral(
    "QMenu { background-color: #161B22; color: #F0F6FC; border: 1px solid #30363D; padding: 4px; }"
    " QMenu::item { background-color: transparent; color: #F0F6FC; padding: 6px 24px 6px 12px; }"
    " QMenu::item:selected { background-color: #FF6B35; color: #0D1117; }"
    " QMenu::item:disabled { color: #8B949E; }"
    " QMenu::separator { height: 1px; background: #30363D; margin: 4px 8px; }");

} // namespace

void MenuPlacement::giveOpaquePanel(QMenu& menu)
{
    if (menu.styleSheet().isEmpty()) {
        menu.setStyleSheet(kMenuPanel);
    }
}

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
    // Before the menu's first size is taken, so that it opens at the size of its panel.
    if (event->type() == QEvent::Polish) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr) {
            giveOpaquePanel(*menu);
        }
    }
    if (event->type() == QEvent::Show) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && menu->isWindow()) {
            keepInsideWindow(*menu);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvex::shell

#include "moc_menu_placement.cpp"
