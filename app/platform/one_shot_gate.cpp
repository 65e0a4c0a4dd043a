/*
 * Both ways of opening set the flag first, so a later wait does not suspend, and empty the member
 * list before resuming anyone, so a second opening resumes no waiter twice.
 */
#include "platform/one_shot_gate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tarvex
{

void OneShotGate::open()
{
    m_open = true;
    const std::vector<std::coroutine_handle<>> waiters = std::move(m_waiters);
    m_waiters.clear();
    for (std::coroutine_handle<> waiter : waiters) {
        // Without an application object there is no event loop to queue on.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        } else {
            waiter.resume();
        }
    }
}

void OneShotGate::openNow()
{
    m_open = true;
    // A copy: a resumed waiter may free the gate.
    const std::vector<std::coroutine_handle<>> waiters = std::move(m_waiters);
    m_waiters.clear();
    for (std::coroutine_handle<> waiter : waiters) {
        waiter.resume();
    }
}

} // namespace tarvex
