/*
 * The map entry for a key doubles as its busy mark: enqueue starts a drain only for a key without
 * an entry, and drain removes the entry once its last job has finished. Other jobs just join the
 * deque.
 */
#include "competition/publishing/serial_writes.h"

#include <QPointer>

namespace tarvex::competition
{

SerialWrites::SerialWrites(QObject* parent)
    : QObject(parent)
{
}

void SerialWrites::enqueue(const QString& key, Job job)
{
    auto found = m_queues.find(key);
    if (found != m_queues.end()) {
        found->push_back(std::move(job));
        return;
    }
    m_queues[key].push_back(std::move(job));
    drain(key);
}

int SerialWrites::pending(const QString& key) const
{
    const auto found = m_queues.constFind(key);
    return found == m_queues.constEnd() ? 0 : static_cast<int>(found->size());
}

QCoro::Task<void> SerialWrites::drain(QString key)
{
    QPointer<SerialWrites> self(this);
    while (true) {
        // The front job stays in the queue while it runs, so the key reads busy.
        Job job = m_queues[key].front();
        co_await job();
        if (!self) {
            co_return;
        }
        // Looked up anew after the wait: jobs enqueued meanwhile under other keys may have
        // rehashed the map and moved the deques.
        std::deque<Job>& queue = m_queues[key];
        queue.pop_front();
        if (queue.empty()) {
            m_queues.remove(key);
            if (m_queues.isEmpty()) {
                Q_EMIT becameIdle();
            }
            co_return;
        }
    }
}

} // namespace tarvex::competition

#include "moc_serial_writes.cpp"
