/*
 * Supplies a wait that suspends the coroutine on a timer without blocking the thread.
 */
#include "training/retry_wait.h"

#include <QCoroTimer>

namespace tarvex::training
{

RetryWait defaultRetryWait()
{
    return [](std::chrono::milliseconds pause) -> QCoro::Task<> { co_await QCoro::sleepFor(pause); };
}

} // namespace tarvex::training
