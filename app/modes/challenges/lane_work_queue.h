#pragma once

#include <QCoroTask>

#include <deque>
#include <functional>
#include <memory>

namespace tarvex::modes
{

// The serial queue of a lane challenge adapter: every piece of work runs after the previous one
// finished, in the order queued, on the event loop. A work that throws is logged through the given
// line sink and the queue goes on with the next. Dropping the queue stops it after the running work.
class LaneWorkQueue
{
public:
    using Work = std::function<QCoro::Task<>()>;
    using FailureSink = std::function<void(const QString& line)>;

    explicit LaneWorkQueue(FailureSink onFailure);
    ~LaneWorkQueue();
    LaneWorkQueue(const LaneWorkQueue&) = delete;
    LaneWorkQueue& operator=(const LaneWorkQueue&) = delete;

    void enqueue(Work work);
    bool idle() const { return !m_running && m_pending.empty(); }

private:
    QCoro::Task<> run();

    FailureSink m_onFailure;
    std::deque<Work> m_pending;
    bool m_running = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tarvex::modes
