#pragma once

#include "shell/service_locator.h"

#include <exception>
#include <memory>

namespace tarvex::shell
{

// The registered service, or null when the type was never registered or its builder failed: for a
// screen that can do without it.
template <typename T> std::shared_ptr<T> lookupIfRegistered(ServiceLocator& locator)
{
    if (!locator.isRegistered<T>()) {
        return nullptr;
    }
    try {
        return locator.lookup<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace tarvex::shell
