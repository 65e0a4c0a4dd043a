/*
 * Runs queued coroutine jobs one at a time in a single detached loop, which enqueue starts when
 * none is running and which ends when the deque is empty.
 */
#include "modes/mode_work_queue.h"

#include <exception>

namespace tarvex::modes
{

ModeWorkQueue::ModeWorkQueue(std::function<void(const QString& error)> failed)
    : m_failed(std::move(failed))
{
}

ModeWorkQueue::~ModeWorkQueue()
{
    *m_alive = false;
}

void ModeWorkQueue::enqueue(Work work)
{
    m_queue.push_back(std::move(work));
    if (!m_running) {
        run();
    }
}

QCoro::Task<> ModeWorkQueue::run()
{
    m_running = true;
    // The coroutine keeps its own share of the flag because a job may outlast the queue; once it
    // reads false, no member may be touched.
    const std::shared_ptr<bool> alive = m_alive;
    while (*alive && !m_queue.empty()) {
        // Moved into the coroutine's frame, since a coroutine lambda reads its captures from the
        // function object for as long as it is suspended.
        Work work = std::move(m_queue.front());
        m_queue.pop_front();
        try {
            co_await work();
        } catch (const std::exception& error) {
            if (*alive && m_failed) {
                m_failed(QString::fromUtf8(error.what()));
            }
        }
    }
    if (*alive) {
        m_running = false;
    }
}

} // namespace tarvex::modes
