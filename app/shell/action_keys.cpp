/*
 * Decides whether a key event is an action press by looking its key up in a fixed set, built on
 * the first call and shared by reference afterwards.
 */
#include "shell/action_keys.h"

#include <QKeyEvent>

namespace tarvex::shell
{

const QSet<int>& actionKeys()
{
    static const QSet<int> keys {
        Qt::Key_Return,
        Qt::Key_Enter,
        Qt::Key_Space,
        Qt::Key_PageUp,
        Qt::Key_PageDown,
        Qt::Key_Up,
        Qt::Key_Down,
        Qt::Key_VolumeUp,
        Qt::Key_VolumeDown,
        Qt::Key_MediaTogglePlayPause,
        Qt::Key_Select,
    };
    return keys;
}

bool isActionKeyDown(const QKeyEvent& event)
{
    // Modifiers are not looked at, so Ctrl+Space counts like Space.
    return event.type() == QEvent::KeyPress && !event.isAutoRepeat() && actionKeys().contains(event.key());
}

} // namespace tarvex::shell
