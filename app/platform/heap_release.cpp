#include "platform/heap_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvex
{

bool releaseFreedHeap(std::size_t minFreeBytes)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // A sanitizer's allocator answers with zeros: nothing is free, nothing is trimmed.
    const struct mallinfo2 heap = mallinfo2();
    if (heap.fordblks < minFreeBytes) {
        return false;
    }
    malloc_trim(0);
    return true;
#else
    (void)minFreeBytes;
    return false;
#endif
}

BurstHeapRelease::BurstHeapRelease(int burst, int delayMs, std::function<void()> release, QObject* parent)
    : QObject(parent)
    , m_burst(burst)
    , m_release(release ? std::move(release) : [] { releaseFreedHeap(); })
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(delayMs);
    // The freed connections' objects go at the next turns of the event loop (deleteLater): the
    // delay lets them go before the heap is looked at.
    connect(&m_delay, &QTimer::timeout, this, [this] {
        m_arrivals = 0;
        m_release();
    });
}

void BurstHeapRelease::arrived()
{
    ++m_arrivals;
    m_delay.stop();
}

void BurstHeapRelease::quiet()
{
    if (m_arrivals >= m_burst) {
        m_delay.start();
    }
}

} // namespace tarvex
