#pragma once

#include "platform/time_limit.h"

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace tarvex::players
{

// The limits of the player list's flows. Constructor values so that tests can run them scaled.
struct PlayerFlowTimings {
    // The PIN prompt's own wait for an answer.
    std::chrono::milliseconds promptLimit { 120000 };
    // The card tap and "Edit Player" around the whole PIN check.
    std::chrono::milliseconds flowPinLimit { 10000 };
    // The comparison with the stored PIN.
    std::chrono::milliseconds databaseLimit { 5000 };
    // The card tap's update of the player's last activity.
    std::chrono::milliseconds lastActiveLimit { 3000 };
    // The pause before the profile checks of a selection and before a pushed profile.
    std::chrono::milliseconds settlePause { 100 };

    // Every limit divided by divisor.
    PlayerFlowTimings scaledDown(int divisor) const
    {
        return { promptLimit / divisor, flowPinLimit / divisor, databaseLimit / divisor,
            lastActiveLimit / divisor, settlePause / divisor };
    }
};

// The task's value when it ends within the limit; raises TimeLimitExceeded with the message
// otherwise, and the task goes on alone (its value is dropped).
template <typename T>
QCoro::Task<T> withinLimit(QCoro::Task<T> task, std::chrono::milliseconds limit, QString message)
{
    auto value = std::make_shared<std::optional<T>>();
    auto run = [](QCoro::Task<T> inner, std::shared_ptr<std::optional<T>> into) -> QCoro::Task<> {
        *into = co_await std::move(inner);
    };
    co_await withTimeLimit(run(std::move(task), value), limit, std::move(message));
    co_return std::move(**value);
}

} // namespace tarvex::players
