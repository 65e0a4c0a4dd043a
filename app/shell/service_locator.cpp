#include "shell/service_locator.h"

#include <algorithm>

namespace tarvex::shell {

void ServiceLocator::put(std::type_index type, Entry entry)
{
    if (m_entries.count(type) == 0) {
        m_order.push_back(type);
    }
    m_entries[type] = std::move(entry);
}

void ServiceLocator::remove(std::type_index type)
{
    m_entries.erase(type);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), type), m_order.end());
}

std::shared_ptr<void> ServiceLocator::resolve(std::type_index type)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end()) {
        throw ServiceNotRegistered(std::string("service not registered: ") + type.name());
    }
    if (it->second.factory) {
        return it->second.build();
    }
    if (!it->second.instance) {
        // The builder may register or look up others, which can rehash the map.
        auto built = it->second.build();
        auto again = m_entries.find(type);
        if (again == m_entries.end()) {
            return built;
        }
        if (!again->second.instance) {
            again->second.instance = std::move(built);
        }
        return again->second.instance;
    }
    return it->second.instance;
}

void ServiceLocator::reset()
{
    // Newest first, so that services go before the ones they were built from.
    while (!m_order.empty()) {
        const auto type = m_order.back();
        m_order.pop_back();
        m_entries.erase(type);
    }
}

}  // namespace tarvex::shell
