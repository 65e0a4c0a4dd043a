#pragma once

#include <QPointer>
#include <QtGlobal>

#include <coroutine>
#include <memory>

class QTimer;

namespace tarvex::range
{

class CompAckWaiter;

// Awaits a target's acknowledgement: the first of the waiter's completion, the end of the time or
// the waiter's destruction. After a completion or the end of the time the coroutine goes on once the
// loop has dispatched what ended the wait, before the loop polls again: a sweep sends each target
// its command when the one before has answered, and every pass of the loop polls every socket of
// the range, so going on from a queued call (one more pass for each answer) made each exchange
// cost more the more lanes the range has. The queued call stays as the backstop for a loop that
// is about to sleep when the wait ends. The waiter's destruction resumes the coroutine at once,
// inside that destruction: a closing program turns its loop no more.
class CompAckWait
{
public:
    enum class End { reply, timeUp, gone };

    // A negative time waits without a limit.
    CompAckWait(CompAckWaiter* waiter, qint64 ms);
    CompAckWait(const CompAckWait&) = delete;
    CompAckWait& operator=(const CompAckWait&) = delete;
    // A frame destroyed while it waits leaves no connection behind.
    ~CompAckWait();

    bool await_ready() const noexcept { return m_ready; }
    void await_suspend(std::coroutine_handle<> waiting);
    End await_resume() const noexcept { return m_end; }

private:
    void endSoon(End end);
    void resume();

    QPointer<CompAckWaiter> m_waiter;
    int m_ms;
    bool m_ready = false;
    // Holds every connection, the time limit and the queued call; it goes before the coroutine goes
    // on, so nothing that ends the wait afterwards reaches it again.
    std::unique_ptr<QTimer> m_relay;
    std::coroutine_handle<> m_waiting;
    End m_end = End::gone;
    bool m_ending = false;
};

} // namespace tarvex::range
