/*
 * A single-shot timer is the only pending state: a request starts it when idle, and its timeout or
 * a direct run makes the stored call.
 */
#include "platform/coalesced_call.h"

namespace tarvex
{

CoalescedCall::CoalescedCall(std::chrono::milliseconds interval, std::function<void()> call, QObject* parent)
    : QObject(parent)
    , m_call(std::move(call))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_call) {
            m_call();
        }
    });
}

CoalescedCall::~CoalescedCall()
{
    m_timer.stop();
}

void CoalescedCall::request()
{
    // Restarting an active timer would push the run back with each request.
    if (!m_timer.isActive()) {
        m_timer.start();
    }
}

void CoalescedCall::runNow()
{
    m_timer.stop();
    if (m_call) {
        m_call();
    }
}

} // namespace tarvex

#include "moc_coalesced_call.cpp"
