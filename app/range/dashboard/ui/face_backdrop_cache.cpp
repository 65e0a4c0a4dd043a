/*
 * Keeps a bounded, unsorted set of pictures and searches it entry by entry; a counter raised on
 * each hit and each insert stamps the entries, and the lowest stamp marks the one to replace.
 */
#include "range/dashboard/ui/face_backdrop_cache.h"

#include <algorithm>

namespace tarvex::range
{

// A capacity of 0 becomes 1, so a full cache has an entry to replace.
FaceBackdropCache::FaceBackdropCache(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(1, capacity))
{
    m_entries.reserve(m_capacity);
}

QPixmap FaceBackdropCache::find(const Key& key)
{
    for (Entry& entry : m_entries) {
        if (entry.key == key) {
            entry.used = ++m_clock;
            return entry.picture;
        }
    }
    return {};
}

void FaceBackdropCache::insert(const Key& key, const QPixmap& picture)
{
    for (Entry& entry : m_entries) {
        if (entry.key == key) {
            entry.picture = picture;
            entry.used = ++m_clock;
            return;
        }
    }
    if (m_entries.size() < m_capacity) {
        m_entries.push_back(Entry { key, picture, ++m_clock });
        return;
    }
    // With stamps 7, 3 and 9, the entry stamped 3 is overwritten in place.
    const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
        [](const Entry& a, const Entry& b) { return a.used < b.used; });
    *oldest = Entry { key, picture, ++m_clock };
}

} // namespace tarvex::range
