#include "platform/time_limit.h"

#include <QTimer>

#include <coroutine>
#include <exception>
#include <memory>

namespace tarvex
{

namespace
{

// Shared by the waiting side and the task's runner, so whichever finishes first resumes the waiter
// exactly once and the other side finds the state still there.
struct LimitState {
    QTimer timer;
    std::coroutine_handle<> waiter {};
    bool finished = false;
    bool resumed = false;
    bool timedOut = false;
    std::exception_ptr error {};
};

QCoro::Task<> runTracked(QCoro::Task<> task, std::shared_ptr<LimitState> state)
{
    try {
        co_await std::move(task);
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finished = true;
    state->timer.stop();
    if (state->waiter && !state->resumed) {
        state->resumed = true;
        state->waiter.resume();
    }
}

class LimitAwaiter
{
public:
    explicit LimitAwaiter(std::shared_ptr<LimitState> state)
        : m_state(std::move(state))
    {
    }

    bool await_ready() const noexcept { return m_state->finished; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_state->waiter = waiting;
        LimitState* state = m_state.get();
        QObject::connect(&state->timer, &QTimer::timeout, &state->timer, [state]() {
            if (state->resumed) {
                return;
            }
            state->resumed = true;
            state->timedOut = true;
            state->waiter.resume();
        });
        m_state->timer.start();
    }

    bool await_resume() const noexcept { return m_state->timedOut; }

private:
    std::shared_ptr<LimitState> m_state;
};

} // namespace

QCoro::Task<> withTimeLimit(QCoro::Task<> task, std::chrono::milliseconds limit, QString message)
{
    auto state = std::make_shared<LimitState>();
    state->timer.setSingleShot(true);
    state->timer.setInterval(limit);
    // Eager: runs until the task's first wait. Dropping the handle leaves it running.
    runTracked(std::move(task), state);
    const bool timedOut = co_await LimitAwaiter(state);
    if (timedOut) {
        throw TimeLimitExceeded(message.toStdString());
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
}

} // namespace tarvex
