#pragma once

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <stdexcept>

namespace tarvex
{

// A wait that ran out of time; what() is the message given to withTimeLimit.
class TimeLimitExceeded : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Waits for the task at most `limit`. On expiry raises TimeLimitExceeded with the message and
// leaves the task to finish on its own (its result and error are dropped). The task's own error is
// passed on when it finishes in time.
QCoro::Task<> withTimeLimit(QCoro::Task<> task, std::chrono::milliseconds limit, QString message);

} // namespace tarvex
