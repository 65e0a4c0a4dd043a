#pragma once

#include <QCoroTask>

#include <optional>
#include <utility>

namespace tarvex::bench
{

template <typename T> QCoro::Task<> storeResult(QCoro::Task<T> task, std::optional<T>& out)
{
    out = co_await std::move(task);
}

// For tasks that never suspend once their database is open: the result is there on return.
template <typename T> T finishNow(QCoro::Task<T>&& task)
{
    std::optional<T> out;
    storeResult(std::move(task), out);
    return std::move(*out);
}

} // namespace tarvex::bench
