/*
 * Puts many descriptors in one epoll set and has the event loop watch only the set's own
 * descriptor. watch() stores each handler with a fresh generation number and packs that number and
 * the descriptor into the epoll event. When the notifier fires, dispatch() unpacks both and calls
 * the handler only if the stored watch still has that generation. An add or a change reaches the
 * hash only after the kernel has accepted it, so a refusal leaves the hash as it was.
 */
#include "platform/readiness_set.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <stdexcept>

#include <sys/epoll.h>
#include <unistd.h>

namespace tarvex
{

namespace
{

std::uint64_t eventData(int fd, std::uint32_t generation)
{
    // The cast to 32 unsigned bits keeps a sign extension out of the generation's half: descriptor
    // 5 with generation 2 gives 0x0000000200000005.
    return (std::uint64_t(generation) << 32) | std::uint32_t(fd);
}

} // namespace

ReadinessSet::ReadinessSet(QObject* parent)
    : QObject(parent)
    , m_epoll(::epoll_create1(EPOLL_CLOEXEC))
{
    if (m_epoll < 0) {
        throw std::runtime_error("cannot create an epoll set");
    }
    m_notifier = new QSocketNotifier(m_epoll, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { dispatch(); });
}

ReadinessSet::~ReadinessSet()
{
    // Deleted by hand because QObject would delete this child only after the body, when the
    // descriptor it watches is already closed.
    delete m_notifier;
    ::close(m_epoll);
}

bool ReadinessSet::watch(int fd, std::uint32_t events, Handler handler)
{
    if (m_watches.contains(fd)) {
        errno = EEXIST;
        return false;
    }
    const std::uint32_t generation = ++m_generation;
    epoll_event event {};
    event.events = events;
    event.data.u64 = eventData(fd, generation);
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0) {
        return false;
    }
    m_watches.insert(fd, Watch { generation, events, std::make_shared<Handler>(std::move(handler)) });
    return true;
}

bool ReadinessSet::modify(int fd, std::uint32_t events)
{
    const auto it = m_watches.find(fd);
    if (it == m_watches.end()) {
        errno = ENOENT;
        return false;
    }
    if (it->events == events) {
        return true;
    }
    epoll_event event {};
    event.events = events;
    event.data.u64 = eventData(fd, it->generation);
    if (::epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event) != 0) {
        return false;
    }
    it->events = events;
    return true;
}

void ReadinessSet::remove(int fd)
{
    if (m_watches.remove(fd) > 0) {
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    }
}

void ReadinessSet::dispatch()
{
    // Bounded per pass, so one pass's work stays one pass's; what is left is reported next pass.
    std::array<epoll_event, 256> ready {};
    const int count = ::epoll_wait(m_epoll, ready.data(), static_cast<int>(ready.size()), 0);
    for (int i = 0; i < count; ++i) {
        const int fd = static_cast<int>(ready[static_cast<std::size_t>(i)].data.u64 & 0xffffffffu);
        const auto generation = static_cast<std::uint32_t>(ready[static_cast<std::size_t>(i)].data.u64 >> 32);
        const auto it = m_watches.constFind(fd);
        // A handler before this one may have removed it, or removed it and watched a new one.
        if (it == m_watches.constEnd() || it->generation != generation) {
            continue;
        }
        // This copy keeps the handler alive during the call, even when it removes its own watch;
        // `it` may be stale afterwards.
        const std::shared_ptr<Handler> handler = it->handler;
        (*handler)(ready[static_cast<std::size_t>(i)].events);
    }
}

} // namespace tarvex
