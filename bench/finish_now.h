#pragma once

#include <QCoreApplication>
#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace tarvex::bench
{

template <typename T>
QCoro::Task<> storeResult(QCoro::Task<T> task, std::optional<T>& out, std::exception_ptr& error, bool& done)
{
    try {
        out = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

// For tasks that never suspend once their database is open: the result is there on return. One that
// does suspend is driven on by the event loop; its failure is raised here.
template <typename T> T finishNow(QCoro::Task<T>&& task)
{
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    storeResult(std::move(task), out, error, done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*out);
}

} // namespace tarvex::bench
