#pragma once

#include <functional>
#include <map>

namespace tarvex
{

// A value with change listeners, for values a screen follows while it is shown.
// set() tells every listener, also when the value is equal.
template <typename T> class ObservableValue
{
public:
    using Listener = std::function<void(const T&)>;

    explicit ObservableValue(T initial = T {})
        : m_value(std::move(initial))
    {
    }

    const T& value() const { return m_value; }

    void set(T value)
    {
        m_value = std::move(value);
        // A copy: a listener may remove itself.
        const auto listeners = m_listeners;
        for (const auto& [id, listener] : listeners) {
            listener(m_value);
        }
    }

    int addListener(Listener listener)
    {
        const int id = ++m_nextId;
        m_listeners.emplace(id, std::move(listener));
        return id;
    }
    void removeListener(int id) { m_listeners.erase(id); }
    void dispose() { m_listeners.clear(); }

private:
    T m_value;
    std::map<int, Listener> m_listeners;
    int m_nextId = 0;
};

} // namespace tarvex
