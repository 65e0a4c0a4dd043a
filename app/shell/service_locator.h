#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tarvex::shell {

// Looking up a type that was never registered (a cloud service in offline-only mode).
class ServiceNotRegistered : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The registry of long-lived services, keyed by type: the application's entry owns one and hands
// it on. Lazy singletons are built on their first lookup; factories build a new instance on every
// lookup. Builders may look up their collaborators in the same registry, so a first lookup can
// build a chain of services.
class ServiceLocator {
public:
    template <typename T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> builder)
    {
        Entry entry;
        entry.factory = false;
        entry.build = [b = std::move(builder)]() -> std::shared_ptr<void> { return b(); };
        put(typeid(T), std::move(entry));
    }

    // Registers an instance that exists already.
    template <typename T>
    void registerInstance(std::shared_ptr<T> existing)
    {
        Entry entry;
        entry.factory = false;
        entry.instance = existing;
        entry.build = [existing]() -> std::shared_ptr<void> { return existing; };
        put(typeid(T), std::move(entry));
    }

    template <typename T>
    void registerFactory(std::function<std::shared_ptr<T>()> builder)
    {
        Entry entry;
        entry.factory = true;
        entry.build = [b = std::move(builder)]() -> std::shared_ptr<void> { return b(); };
        put(typeid(T), std::move(entry));
    }

    template <typename T>
    std::shared_ptr<T> lookup()
    {
        return std::static_pointer_cast<T>(resolve(typeid(T)));
    }

    template <typename T>
    bool isRegistered() const
    {
        return m_entries.count(typeid(T)) > 0;
    }

    // Drops a lazy singleton's instance so that the next lookup builds a new one.
    template <typename T>
    void resetLazySingleton()
    {
        auto it = m_entries.find(typeid(T));
        if (it != m_entries.end() && !it->second.factory) {
            it->second.instance.reset();
        }
    }

    template <typename T>
    void unregister()
    {
        remove(typeid(T));
    }

    // Tears every registration down, newest first (used by tests and at exit).
    void reset();

private:
    struct Entry {
        bool factory = false;
        std::function<std::shared_ptr<void>()> build;
        std::shared_ptr<void> instance;
    };

    void put(std::type_index type, Entry entry);
    void remove(std::type_index type);
    std::shared_ptr<void> resolve(std::type_index type);

    std::unordered_map<std::type_index, Entry> m_entries;
    std::vector<std::type_index> m_order;
};

}  // namespace tarvex::shell
