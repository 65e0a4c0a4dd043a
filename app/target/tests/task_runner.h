#pragma once

#include "tests/support/event_loop.h"

#include <QCoreApplication>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::target::test
{

// Runs a coroutine to its end on the event loop; none when it did not end in time.
template <typename T> std::optional<T> runTask(QCoro::Task<T>&& task, int timeoutMs = 10000)
{
    auto result = std::make_shared<std::optional<T>>();
    QCoro::connect(
        std::move(task), QCoreApplication::instance(), [result](T value) { *result = std::move(value); });
    tarvex::test::waitUntil([&result] { return result->has_value(); }, timeoutMs);
    return *result;
}

inline bool runTask(QCoro::Task<>&& task, int timeoutMs = 10000)
{
    auto done = std::make_shared<bool>(false);
    QCoro::connect(std::move(task), QCoreApplication::instance(), [done] { *done = true; });
    return tarvex::test::waitUntil([&done] { return *done; }, timeoutMs);
}

// Starts a coroutine and leaves it running; the flag tells when it ended and with what.
template <typename T> std::shared_ptr<std::optional<T>> startTask(QCoro::Task<T>&& task)
{
    auto result = std::make_shared<std::optional<T>>();
    QCoro::connect(
        std::move(task), QCoreApplication::instance(), [result](T value) { *result = std::move(value); });
    return result;
}

} // namespace tarvex::target::test
