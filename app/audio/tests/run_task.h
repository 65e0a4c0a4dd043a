#pragma once

#include "tests/support/event_loop.h"

#include <QCoreApplication>

#include <QCoroTask>

#include <memory>

namespace tarvex::audio::test
{

// Runs a coroutine to its end on the event loop; false when it did not end in time.
inline bool runTask(QCoro::Task<>&& task, int timeoutMs = 10000)
{
    auto done = std::make_shared<bool>(false);
    QCoro::connect(std::move(task), QCoreApplication::instance(), [done] { *done = true; });
    return tarvex::test::waitUntil([&done] { return *done; }, timeoutMs);
}

} // namespace tarvex::audio::test
