#pragma once

#include "host/mp4_writer.h"

#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvex::host
{

// The one encoder thread of the host: it runs the writer's operations in arrival order and posts each
// answer back to the thread that owns this object. The owner never waits for it, except when it shuts
// it down.
class FrameEncoder : public QObject
{
    Q_OBJECT

public:
    explicit FrameEncoder(QObject* parent = nullptr);
    // Shuts down.
    ~FrameEncoder() override;

    // work runs on the encoder thread with the writer; answer then runs on this object's thread with
    // what work gave. An answer after shutdown is dropped, and so is a job still queued then: with it
    // goes whatever its answer holds (a reply callback goes unanswered).
    template <typename Result>
    void post(std::function<Result(Mp4Writer&)> work, std::function<void(Result)> answer)
    {
        QPointer<FrameEncoder> self(this);
        enqueue([self, work = std::move(work), answer = std::move(answer)](Mp4Writer& writer) {
            Result result = work(writer);
            QMetaObject::invokeMethod(
                self.data(),
                [self, answer, result = std::move(result)]() mutable {
                    if (self) {
                        answer(std::move(result));
                    }
                },
                Qt::QueuedConnection);
        });
    }

    // Abandons a film in progress (its file deleted) and joins the thread; later posts are dropped.
    void shutdown();

private:
    void enqueue(std::function<void(Mp4Writer&)> job);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void(Mp4Writer&)>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tarvex::host
