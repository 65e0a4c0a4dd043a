#pragma once

#include <QWidget>
#include <functional>

namespace tarvex::shell
{

// Makes a door reachable by keyboard: focusable, Enter or Space activates
// it, focus changes are reported, and with autofocus it takes the focus the
// first time it is shown. The child fills the door.
class FocusableDoor : public QWidget
{
    Q_OBJECT

public:
    using ChildBuilder = std::function<QWidget*(FocusableDoor* door)>;

    FocusableDoor(std::function<void()> activate, bool autofocus,
        std::function<void(bool focused)> focusChanged, const ChildBuilder& child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    bool autofocus() const { return m_autofocus; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> m_activate;
    std::function<void(bool)> m_focusChanged;
    QWidget* m_child = nullptr;
    bool m_autofocus;
    bool m_shownOnce = false;
};

} // namespace tarvex::shell
