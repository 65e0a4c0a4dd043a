#pragma once

#include "storage/tests/task_runner.h"

#include <QCoroTask>

#include <exception>
#include <type_traits>

namespace tarvex::players::test
{

// Runs the task to its end on the event loop and passes its result or its error on.
template <typename T> T finished(QCoro::Task<T>&& task)
{
    auto out = tarvex::storage::test::run(std::move(task), 60000);
    if (out->error) {
        std::rethrow_exception(out->error);
    }
    if (!out->done) {
        throw std::runtime_error("the task did not finish");
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*out->value);
    }
}

} // namespace tarvex::players::test
