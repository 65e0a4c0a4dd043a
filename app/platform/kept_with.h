#pragma once

#include <memory>

namespace tarvex
{

// `service` for whoever shares it, with `collaborators` (shared pointers) held as long: a service
// that holds its collaborators by reference must not outlive any of them. The last owner's release
// ends the service first, then the collaborators in the order given.
template <typename T, typename... Collaborators>
std::shared_ptr<T> keptWith(std::shared_ptr<T> service, Collaborators... collaborators)
{
    T* raw = service.get();
    return std::shared_ptr<T>(
        raw, [service = std::move(service), ... held = std::move(collaborators)](T*) mutable {
            service.reset();
            (held.reset(), ...);
        });
}

} // namespace tarvex
