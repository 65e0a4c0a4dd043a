#pragma once

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>

namespace tarvex
{

// Hands the heap that is free back to the system when at least minFreeBytes of it is free, and says
// whether it did. glibc gives back only the free memory at the top of its heap: what a burst of many
// small allocations freed stays in the process's resident size while a few live blocks lie above it.
// Under another allocator (a sanitizer's) it does nothing.
bool releaseFreedHeap(std::size_t minFreeBytes = std::size_t(16) << 20);

// Watches a kind of short-lived allocation (a connection the server has not registered yet): once at
// least `burst` of them have come since the heap was last handed back, and none has been held for
// delayMs, the free heap is handed back.
class BurstHeapRelease : public QObject
{
public:
    explicit BurstHeapRelease(int burst, int delayMs, std::function<void()> release = {}, QObject* parent = nullptr);

    void arrived();
    // None are held. Another arrival before the delay has passed puts the release off.
    void quiet();
    bool pending() const { return m_delay.isActive(); }

private:
    int m_burst = 0;
    int m_arrivals = 0;
    std::function<void()> m_release;
    QTimer m_delay;
};

} // namespace tarvex
