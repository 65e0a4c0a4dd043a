/*
 * Turns focus and key events into callbacks and keeps a child widget that matches the focus state.
 * Focus changes run through setFocused(), which stores the state, rebuilds the child and only then
 * reports, so a listener finds the new child in place.
 */
#include "shell/ui/focusable_door.h"

#include <QKeyEvent>

namespace tarvex::shell
{

FocusableDoor::FocusableDoor(std::function<void()> activate, bool autofocus,
    std::function<void(bool focused)> focusChanged, ChildBuilder child, QWidget* parent)
    : QWidget(parent)
    , m_activate(std::move(activate))
    , m_focusChanged(std::move(focusChanged))
    , m_builder(std::move(child))
    , m_autofocus(autofocus)
{
    setFocusPolicy(Qt::StrongFocus);
    rebuildChild();
}

void FocusableDoor::rebuildChild()
{
    if (!m_builder) {
        return;
    }
    QWidget* built = m_builder(this, m_focused);
    // A builder may return the current child; without this test it would be deleted below and then
    // used again.
    if (built == m_child) {
        return;
    }
    delete m_child;
    m_child = built;
    if (m_child != nullptr) {
        m_child->setParent(this);
        m_child->setGeometry(rect());
        m_child->show();
    }
}

void FocusableDoor::setFocused(bool focused)
{
    // A repeated report of the same state neither rebuilds nor notifies.
    if (focused == m_focused) {
        return;
    }
    m_focused = focused;
    rebuildChild();
    if (m_focusChanged) {
        m_focusChanged(focused);
    }
}

void FocusableDoor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key activates once; its repeats are still accepted, so they do not travel on to
        // the parent.
        if (!event->isAutoRepeat() && m_activate) {
            m_activate();
        }
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FocusableDoor::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    setFocused(true);
}

void FocusableDoor::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    setFocused(false);
}

void FocusableDoor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_child != nullptr) {
        m_child->setGeometry(rect());
    }
}

void FocusableDoor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows leave the focus where it is.
    if (m_autofocus && !m_shownOnce) {
        setFocus(Qt::OtherFocusReason);
    }
    m_shownOnce = true;
}

} // namespace tarvex::shell

#include "moc_focusable_door.cpp"
