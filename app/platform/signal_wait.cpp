#include "platform/signal_wait.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tarvex
{

SignalWait::SignalWait(qint64 ms)
    : m_ms(static_cast<int>(std::clamp<qint64>(ms, 0, 24LL * 3600 * 1000)))
{
}

SignalWait::SignalWait(std::chrono::milliseconds time)
    : SignalWait(static_cast<qint64>(time.count()))
{
}

SignalWait SignalWait::withoutLimit()
{
    SignalWait wait(0);
    wait.m_ms = -1;
    return wait;
}

SignalWait::SignalWait(SignalWait&& other) noexcept
    : m_ms(other.m_ms)
    , m_senders(std::move(other.m_senders))
    , m_connectors(std::move(other.m_connectors))
    , m_relay(std::move(other.m_relay))
    , m_waiting(std::exchange(other.m_waiting, nullptr))
    , m_end(other.m_end)
    , m_resumeQueued(other.m_resumeQueued)
    , m_beforeTheNextPoll(other.m_beforeTheNextPoll)
{
}

SignalWait::~SignalWait() = default;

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
    m_waiting = waiting;
    m_relay = std::make_unique<QTimer>();
    // The destruction watches come first, so that watching `destroyed` itself ends as `gone`.
    for (const QPointer<QObject>& sender : m_senders) {
        if (sender->isWidgetType()) {
            // A widget signals its end before it deletes its children and while QPointers to it and
            // to its parents still hold: a coroutine gone on there would take a half-destroyed
            // window for a live one. It goes on from the event loop, once that end is over.
            QObject::connect(
                sender.data(), &QObject::destroyed, m_relay.get(), [this] { endQueued(End::gone); });
            continue;
        }
        QObject::connect(sender.data(), &QObject::destroyed, m_relay.get(), [this] {
            m_end = End::gone;
            resume();
        });
    }
    for (const Connector& connect : m_connectors) {
        connect(m_relay.get(), [this] { endQueued(End::signal); });
    }
    if (m_ms >= 0) {
        m_relay->setSingleShot(true);
        m_relay->setTimerType(m_ms >= 2000 ? Qt::CoarseTimer : Qt::PreciseTimer);
        QObject::connect(m_relay.get(), &QTimer::timeout, m_relay.get(), [this] { endQueued(End::timeUp); });
        m_relay->start(m_ms);
    }
}

void SignalWait::endQueued(End end)
{
    // A watched object's end outranks a signal or the time: the coroutine goes on with it gone.
    if (m_resumeQueued && end != End::gone) {
        return;
    }
    m_end = end;
    if (std::exchange(m_resumeQueued, true)) {
        return;
    }
    m_relay->stop();
    if (m_beforeTheNextPoll && end != End::gone) {
        // The dispatcher says awake once it has dispatched what woke it, and about-to-block before it
        // polls: the first of them that comes is the end of the dispatch that ended this wait.
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(m_relay->thread())) {
            QObject::connect(loop, &QAbstractEventDispatcher::awake, m_relay.get(), [this] { resume(); });
            QObject::connect(
                loop, &QAbstractEventDispatcher::aboutToBlock, m_relay.get(), [this] { resume(); });
        }
    }
    // Queued on the relay: its end (with a watched object's, or with the frame) drops the call. It also
    // wakes a loop that would sleep first, for a wait that ends before the next poll.
    QMetaObject::invokeMethod(
        m_relay.get(), [this] { resume(); }, Qt::QueuedConnection);
}

void SignalWait::resume()
{
    // Qt allows the relay to go inside its own slot; what the coroutine does next (destroying
    // another watched object, finishing the frame that holds this wait) then reaches nothing here.
    m_relay.reset();
    // The resumed coroutine may finish and free this wait with its frame: nothing after this.
    std::exchange(m_waiting, nullptr).resume();
}

} // namespace tarvex
