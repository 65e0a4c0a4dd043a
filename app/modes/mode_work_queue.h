#pragma once

#include <QCoroTask>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace tarvex::modes
{

// A lane mode's chain of asynchronous jobs: each starts when the previous one has finished, a job
// that fails is reported and the next still runs, and nothing runs once the queue is gone.
class ModeWorkQueue
{
public:
    using Work = std::function<QCoro::Task<>()>;

    // Told the error text of every failed job.
    explicit ModeWorkQueue(std::function<void(const QString& error)> failed);
    ~ModeWorkQueue();
    ModeWorkQueue(const ModeWorkQueue&) = delete;
    ModeWorkQueue& operator=(const ModeWorkQueue&) = delete;

    void enqueue(Work work);

private:
    QCoro::Task<> run();

    std::function<void(const QString& error)> m_failed;
    std::deque<Work> m_queue;
    bool m_running = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tarvex::modes
