#pragma once

#include "shell/service_locator.h"

#include <exception>
#include <memory>

namespace tarvex::shell
{

// The registered service, or null when the type was never registered or its builder failed: for a
// screen that can do without it.
template <typename T> std::shared_ptr<T> registeredOrNull(ServiceLocator& locator);

template <typename T> std::shared_ptr<T> lookupIfRegistered(ServiceLocator& locator)
{
    try {
        return registeredOrNull<T>(locator);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The registered service, or null when the type was never registered. A builder that fails throws:
// for a caller whose opening must fail with it rather than go on without the service.
template <typename T> std::shared_ptr<T> registeredOrNull(ServiceLocator& locator)
{
    return locator.isRegistered<T>() ? locator.lookup<T>() : nullptr;
}

} // namespace tarvex::shell
