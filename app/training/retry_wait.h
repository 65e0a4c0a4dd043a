#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace tarvex::training
{

// The pause between two attempts of a retried write. Tests replace it to see the pauses without
// waiting them out.
using RetryWait = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

// Waits on the event loop for the given time.
RetryWait defaultRetryWait();

} // namespace tarvex::training
