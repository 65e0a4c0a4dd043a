/*
 * Drains queued coroutines one at a time: enqueue starts the loop when none is running, and it
 * ends once the queue is empty or destroyed.
 */
#include "modes/challenges/lane_work_queue.h"

#include <QString>

#include <exception>

namespace tarvex::modes
{

LaneWorkQueue::LaneWorkQueue(FailureSink onFailure)
    : m_onFailure(std::move(onFailure))
{
}

LaneWorkQueue::~LaneWorkQueue()
{
    *m_alive = false;
}

void LaneWorkQueue::enqueue(Work work)
{
    m_pending.push_back(std::move(work));
    if (!m_running) {
        run();
    }
}

QCoro::Task<> LaneWorkQueue::run()
{
    m_running = true;
    // The loop keeps its own share of the flag, since the queue may be destroyed during a wait; no
    // member may be touched once it reads false.
    const std::shared_ptr<bool> alive = m_alive;
    while (*alive && !m_pending.empty()) {
        Work work = std::move(m_pending.front());
        m_pending.pop_front();
        try {
            co_await work();
        } catch (const std::exception& error) {
            if (*alive && m_onFailure) {
                m_onFailure(QStringLiteral("queued work failed: ") + QString::fromUtf8(error.what())
                    + QLatin1Char('\n'));
            }
        }
    }
    if (*alive) {
        m_running = false;
    }
}

} // namespace tarvex::modes
