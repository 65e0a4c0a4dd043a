#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QSizeF>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvex::range
{

// The faces' ring backdrops the lane cards have drawn, by what each was drawn for, so a card whose
// zoom steps back to one any card of the grid already had draws no rings. The newest few are kept:
// a series' shots step the zoom through a handful of values, the same on many lanes.
class FaceBackdropCache
{
public:
    struct Key {
        int event = 0;
        QSizeF size;
        // The face's fraction of a pixel inside the picture's whole-pixel place.
        QPointF inside;
        double ratio = 1.0;
        double zoom = 1.0;
        QFont font;
        bool operator==(const Key&) const = default;
    };

    explicit FaceBackdropCache(std::size_t capacity = 48);

    // A null pixmap when none was kept for the key.
    QPixmap find(const Key& key);
    // Keeps the picture, dropping the one used longest ago when full.
    void insert(const Key& key, const QPixmap& picture);
    std::size_t size() const { return m_entries.size(); }
    std::size_t capacity() const { return m_capacity; }

private:
    struct Entry {
        Key key;
        QPixmap picture;
        std::uint64_t used = 0;
    };

    std::size_t m_capacity;
    std::uint64_t m_clock = 0;
    std::vector<Entry> m_entries;
};

} // namespace tarvex::range
