#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace tarvex
{

// Awaits the first of: one of the watched signals, the destruction of a
// watched object, or the end of the time. The coroutine goes on from the event
// loop, queued, so the sender has finished its own signal handling first. Ready
// at once when a watched object is already gone.
//
//   co_await SignalWait(500).on(socket, &QAbstractSocket::readyRead);
class SignalWait
{
public:
    explicit SignalWait(qint64 ms);
    // No time limit: only a signal or a destruction ends the wait.
    static SignalWait withoutLimit();

    template <typename Sender, typename Signal> SignalWait&& on(Sender* sender, Signal signal) &&
    {
        watch(sender, [sender, signal](QObject* relay, std::function<void()> fire) {
            QObject::connect(sender, signal, relay, [fire] { fire(); });
        });
        return std::move(*this);
    }

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept { }

private:
    using Connector = std::function<void(QObject* relay, std::function<void()> fire)>;
    void watch(QObject* sender, Connector connect);

    int m_ms;
    std::vector<QPointer<QObject>> m_senders;
    std::vector<Connector> m_connectors;
};

} // namespace tarvex
