#include "range/controller/comp_ack_wait.h"

#include "range/controller/comp_session.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tarvex::range
{

CompAckWait::CompAckWait(CompAckWaiter* waiter, qint64 ms)
    : m_waiter(waiter)
    , m_ms(ms < 0 ? -1 : static_cast<int>(std::min<qint64>(ms, 24LL * 3600 * 1000)))
{
    if (waiter == nullptr) {
        m_ready = true;
        m_end = End::gone;
    } else if (waiter->isCompleted()) {
        m_ready = true;
        m_end = End::reply;
    }
}

CompAckWait::~CompAckWait() = default;

void CompAckWait::await_suspend(std::coroutine_handle<> waiting)
{
    m_waiting = waiting;
    m_relay = std::make_unique<QTimer>();
    QObject::connect(m_waiter.data(), &QObject::destroyed, m_relay.get(), [this] {
        m_end = End::gone;
        resume();
    });
    QObject::connect(
        m_waiter.data(), &CompAckWaiter::completed, m_relay.get(), [this] { endSoon(End::reply); });
    if (m_ms >= 0) {
        m_relay->setSingleShot(true);
        m_relay->setTimerType(m_ms >= 2000 ? Qt::CoarseTimer : Qt::PreciseTimer);
        QObject::connect(m_relay.get(), &QTimer::timeout, m_relay.get(), [this] { endSoon(End::timeUp); });
        m_relay->start(m_ms);
    }
}

void CompAckWait::endSoon(End end)
{
    if (std::exchange(m_ending, true)) {
        return;
    }
    m_end = end;
    m_relay->stop();
    // The dispatcher says awake once it has dispatched what woke it, and about-to-block before it
    // polls: the first of them that comes is the end of the dispatch that ended this wait.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(m_relay->thread())) {
        QObject::connect(loop, &QAbstractEventDispatcher::awake, m_relay.get(), [this] { resume(); });
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, m_relay.get(), [this] { resume(); });
    }
    // Wakes a loop that would sleep first (an end reached while it said about-to-block, or outside
    // any pass of it); the relay's end drops the call.
    QMetaObject::invokeMethod(
        m_relay.get(), [this] { resume(); }, Qt::QueuedConnection);
}

void CompAckWait::resume()
{
    // The relay may go inside its own slot; what the coroutine does next reaches nothing here.
    m_relay.reset();
    // The resumed coroutine may finish and free this wait with its frame: nothing after this.
    std::exchange(m_waiting, nullptr).resume();
}

} // namespace tarvex::range
