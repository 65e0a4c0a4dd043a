#include "platform/signal_wait.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>

namespace tarvex
{

SignalWait::SignalWait(qint64 ms)
    : m_ms(static_cast<int>(std::clamp<qint64>(ms, 0, 24LL * 3600 * 1000)))
{
}

SignalWait SignalWait::withoutLimit()
{
    SignalWait wait(0);
    wait.m_ms = -1;
    return wait;
}

void SignalWait::watch(QObject* sender, Connector connect)
{
    m_senders.emplace_back(sender);
    m_connectors.push_back(std::move(connect));
}

bool SignalWait::await_ready() const noexcept
{
    return std::any_of(
        m_senders.begin(), m_senders.end(), [](const QPointer<QObject>& s) { return s.isNull(); });
}

void SignalWait::await_suspend(std::coroutine_handle<> waiting)
{
    // The relay owns every connection and the timer; it goes when the first event fires.
    auto* relay = new QObject();
    auto fired = std::make_shared<bool>(false);
    std::function<void()> fire = [relay, fired, waiting] {
        if (*fired) {
            return;
        }
        *fired = true;
        relay->deleteLater();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    };
    if (m_ms >= 0) {
        QTimer::singleShot(m_ms, relay, fire);
    }
    for (std::size_t i = 0; i < m_senders.size(); ++i) {
        m_connectors[i](relay, fire);
        QObject::connect(m_senders[i].data(), &QObject::destroyed, relay, fire);
    }
}

} // namespace tarvex
