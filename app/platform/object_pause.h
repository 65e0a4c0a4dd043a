#pragma once

// <vector> first: moc cannot read <coroutine> as the first standard header.
#include <coroutine>
#include <vector>

#include <QPointer>
#include <QTimer>

#include <chrono>

namespace tarvex
{

// A timed pause that belongs to an object: true when its time is up, false at once when the
// object is destroyed first (or is already gone). The waiting coroutine goes on inside that
// destruction and can finish, so its frame is never left waiting for a timer that a closing
// program no longer fires. A coroutine that sees false must touch nothing of the object.
//
//   if (!co_await ObjectPause(controller, 500ms)) co_return;
class ObjectPause
{
public:
    ObjectPause(QObject* owner, std::chrono::milliseconds duration);
    ~ObjectPause();
    ObjectPause(const ObjectPause&) = delete;
    ObjectPause& operator=(const ObjectPause&) = delete;

    bool await_ready() const noexcept { return m_owner.isNull(); }
    void await_suspend(std::coroutine_handle<> waiter);
    bool await_resume() const noexcept { return m_timeUp; }

private:
    class Anchor;
    void end(bool timeUp);

    QPointer<QObject> m_owner;
    std::chrono::milliseconds m_duration;
    QTimer m_timer;
    Anchor* m_anchor = nullptr;
    std::coroutine_handle<> m_waiter;
    bool m_timeUp = false;
};

} // namespace tarvex
