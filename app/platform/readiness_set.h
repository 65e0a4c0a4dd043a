#pragma once

#include <QHash>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace tarvex
{

// Many descriptors watched through one: an epoll set behind a single notifier of the loop, so a
// pass of the loop polls one descriptor for all of them, where a notifier each made every pass
// scan every one (hundreds on a full range) whether it had anything or not. Level-triggered, as
// the loop's own notifiers are. A descriptor must be removed before it is closed.
class ReadinessSet : public QObject
{
public:
    // The events (EPOLLIN, EPOLLOUT, EPOLLERR, EPOLLHUP) the descriptor is ready for.
    using Handler = std::function<void(std::uint32_t events)>;

    explicit ReadinessSet(QObject* parent = nullptr);
    ~ReadinessSet() override;

    // False with errno set when the kernel refuses the descriptor (a regular file, a bad number).
    bool watch(int fd, std::uint32_t events, Handler handler);
    // A new set of events for a watched descriptor.
    bool modify(int fd, std::uint32_t events);
    void remove(int fd);
    bool contains(int fd) const { return m_watches.contains(fd); }
    int size() const { return static_cast<int>(m_watches.size()); }

private:
    struct Watch {
        std::uint32_t generation = 0;
        std::uint32_t events = 0;
        std::shared_ptr<Handler> handler;
    };

    void dispatch();

    int m_epoll = -1;
    QSocketNotifier* m_notifier = nullptr;
    QHash<int, Watch> m_watches;
    // Tells a descriptor's new watch from an event still queued for an old one of the same number.
    std::uint32_t m_generation = 0;
};

} // namespace tarvex
