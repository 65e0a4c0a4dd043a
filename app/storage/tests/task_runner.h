#pragma once

#include "tests/support/event_loop.h"

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

namespace tarvex::storage::test
{

// A coroutine started by a test: whether it finished, and with what.
template <typename T> struct Started {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template <> struct Started<void> {
    bool done = false;
    std::exception_ptr error;
};

namespace detail
{

template <typename T> QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<Started<T>> out)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            out->value = co_await std::move(task);
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

} // namespace detail

// Starts the task without waiting; the event loop drives it on.
template <typename T> std::shared_ptr<Started<T>> start(QCoro::Task<T>&& task)
{
    auto out = std::make_shared<Started<T>>();
    detail::capture<T>(std::move(task), out);
    return out;
}

// Runs the task to its end on the event loop; false when it did not end in time.
template <typename T> std::shared_ptr<Started<T>> run(QCoro::Task<T>&& task, int timeoutMs = 10000)
{
    auto out = start(std::move(task));
    tarvex::test::waitUntil([&out] { return out->done; }, timeoutMs);
    return out;
}

} // namespace tarvex::storage::test
