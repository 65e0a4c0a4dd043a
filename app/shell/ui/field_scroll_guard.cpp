#include "shell/ui/field_scroll_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>

namespace tarvex::shell
{

namespace
{

QPointer<FieldScrollGuard> installedGuard;

// The field a wheel event over this widget would change; a scroll bar is the page's own, not a field.
QWidget* editedField(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return nullptr;
    }
    if (qobject_cast<QComboBox*>(widget) != nullptr || qobject_cast<QAbstractSpinBox*>(widget) != nullptr) {
        return widget;
    }
    if (qobject_cast<QAbstractSlider*>(widget) != nullptr && qobject_cast<QScrollBar*>(widget) == nullptr) {
        return widget;
    }
    // A spin box's line edit receives the wheel first.
    if (QWidget* parent = widget->parentWidget(); parent != nullptr && qobject_cast<QAbstractSpinBox*>(parent) != nullptr) {
        return parent;
    }
    return nullptr;
}

// Whether the field sits on a page that scrolls: only there is a wheel turn meant for the page.
bool onScrollingPage(const QWidget* field)
{
    for (const QWidget* up = field->parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

FieldScrollGuard::FieldScrollGuard(QObject* parent)
    : QObject(parent)
{
}

void FieldScrollGuard::install()
{
    if (!installedGuard.isNull() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    installedGuard = new FieldScrollGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installedGuard);
}

bool FieldScrollGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        // A wheel turn would hand such a field the focus before any filter sees it.
        if (QWidget* field = editedField(watched); field == watched && field->focusPolicy() == Qt::WheelFocus) {
            field->setFocusPolicy(Qt::StrongFocus);
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::Wheel) {
        return QObject::eventFilter(watched, event);
    }
    QWidget* field = editedField(watched);
    if (field == nullptr || field->hasFocus() || !onScrollingPage(field)) {
        return QObject::eventFilter(watched, event);
    }
    // Kept from the field and left unaccepted: the application hands it on to the widgets around
    // it, up to the scroll area.
    event->ignore();
    return true;
}

} // namespace tarvex::shell

#include "moc_field_scroll_guard.cpp"
