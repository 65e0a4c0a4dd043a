#include "host/frame_encoder.h"

namespace tarvex::host
{

FrameEncoder::FrameEncoder(QObject* parent)
    : QObject(parent)
    , m_thread([this] { run(); })
{
}

FrameEncoder::~FrameEncoder()
{
    shutdown();
}

void FrameEncoder::enqueue(std::function<void(Mp4Writer&)> job)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping) {
            // The job (a parameter) goes after the lock is released.
            return;
        }
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void FrameEncoder::shutdown()
{
    // Frames still queued are not encoded: the film is abandoned anyway.
    std::deque<std::function<void(Mp4Writer&)>> dropped;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return;
        }
        dropped = std::move(m_jobs);
        m_jobs.clear();
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // After the thread's end and outside the lock: dropping a job drops its caller's reply callback,
    // which ends that call at once, and its caller may go on to post again.
    dropped.clear();
}

void FrameEncoder::run()
{
    Mp4Writer writer;
    for (;;) {
        std::function<void(Mp4Writer&)> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) {
                break;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job(writer);
    }
    writer.cancel();
}

} // namespace tarvex::host

#include "moc_frame_encoder.cpp"
