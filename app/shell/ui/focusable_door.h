#pragma once

#include <QWidget>
#include <functional>

namespace tarvex::shell
{

// Makes a door reachable by keyboard: focusable, Enter or Space activates
// it, and with autofocus it takes the focus the first time it is shown. The
// child fills the door and is the builder's result for the current focus
// state: when the focus comes or goes the builder runs again (it may hand
// back the same child), then the focus change is reported.
class FocusableDoor : public QWidget
{
    Q_OBJECT

public:
    using ChildBuilder = std::function<QWidget*(FocusableDoor* door, bool focused)>;

    FocusableDoor(std::function<void()> activate, bool autofocus,
        std::function<void(bool focused)> focusChanged, ChildBuilder child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    bool autofocus() const { return m_autofocus; }
    bool isFocused() const { return m_focused; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setFocused(bool focused);
    void rebuildChild();

    std::function<void()> m_activate;
    std::function<void(bool)> m_focusChanged;
    ChildBuilder m_builder;
    QWidget* m_child = nullptr;
    bool m_autofocus;
    bool m_focused = false;
    bool m_shownOnce = false;
};

} // namespace tarvex::shell
