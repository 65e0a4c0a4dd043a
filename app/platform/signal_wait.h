#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace tarvex
{

// Awaits the first of: one of the watched signals, the destruction of a
// watched object, or the end of the time. After a signal or the end of the
// time the coroutine goes on from the event loop, queued, so the sender has
// finished its own signal handling first. The destruction of a watched object
// resumes it at once, inside that destruction, also when a signal or the time
// had already ended the wait: a closing program turns its event loop no more,
// and a frame left waiting for that turn would never be freed. Ready at once
// when a watched object is already gone.
//
// The awaited value says what ended the wait. After `gone` the coroutine runs
// inside the destruction of an object it watched (its QPointers are null by
// then): it must touch nothing of that object, nor anything its owner is
// destroying. A widget is the exception: it signals its end while QPointers to
// it and to its parents still hold and before its children go, so a wait on a
// widget that ends with it goes on from the event loop, queued, once that end
// is over. A timed pause that ends with its owner:
//
//   if (co_await SignalWait(500ms).on(this, &QObject::destroyed) == SignalWait::End::gone) co_return;
class SignalWait
{
public:
    enum class End { signal, timeUp, gone };

    explicit SignalWait(qint64 ms);
    explicit SignalWait(std::chrono::milliseconds time);
    // No time limit: only a signal or a destruction ends the wait.
    static SignalWait withoutLimit();

    // Moved only before it is awaited.
    SignalWait(SignalWait&&) noexcept;
    SignalWait& operator=(SignalWait&&) = delete;
    // A frame destroyed while it waits leaves no connection behind.
    ~SignalWait();

    template <typename Sender, typename Signal> SignalWait&& on(Sender* sender, Signal signal) &&
    {
        watch(sender, [sender, signal](QObject* relay, std::function<void()> fire) {
            QObject::connect(sender, signal, relay, [fire] { fire(); });
        });
        return std::move(*this);
    }

    // After a signal or the end of the time, goes on once the loop has dispatched what ended the
    // wait, before it polls again, instead of from the queued call one pass later. For a wait that
    // each pass makes dearer: a sweep asks each target of a range when the one before has answered,
    // and every pass is a poll of the loop's sockets, so one more pass for each answer made each
    // exchange cost more the more lanes the range has. The queued call stays, for a loop that is
    // about to sleep when the wait ends. Either way it goes on outside the signal and outside a
    // widget's end.
    SignalWait&& beforeTheNextPoll() &&
    {
        m_beforeTheNextPoll = true;
        return std::move(*this);
    }

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiting);
    End await_resume() const noexcept { return m_end; }

private:
    using Connector = std::function<void(QObject* relay, std::function<void()> fire)>;
    void watch(QObject* sender, Connector connect);
    void endQueued(End end);
    void resume();

    int m_ms;
    std::vector<QPointer<QObject>> m_senders;
    std::vector<Connector> m_connectors;
    // Holds every connection, the time limit and a queued resume; it goes before the coroutine
    // goes on, so nothing the coroutine does afterwards reaches this wait again.
    std::unique_ptr<QTimer> m_relay;
    std::coroutine_handle<> m_waiting;
    End m_end = End::gone;
    bool m_resumeQueued = false;
    bool m_beforeTheNextPoll = false;
};

} // namespace tarvex
