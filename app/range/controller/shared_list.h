#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tarvex::range
{

// An append-only list that successive record versions share: a version sees
// the first size() elements of one backing vector. Appending to the newest
// version (the one whose size is the backing's size) extends the backing in
// place, so a new version costs one element, not a copy of the list; appending
// to an older version copies its elements into a fresh backing first. Nothing
// ever changes an element a version can see. One thread only; a reference to an
// element lasts until the next append to any version of the list.
template <typename T> class SharedList
{
public:
    SharedList() = default;
    explicit SharedList(std::vector<T> items)
        : m_items(std::make_shared<std::vector<T>>(std::move(items)))
        , m_size(m_items->size())
    {
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& at(std::size_t index) const { return (*m_items)[index]; }
    const T& operator[](std::size_t index) const { return (*m_items)[index]; }
    const T& back() const { return (*m_items)[m_size - 1]; }
    const T* begin() const { return m_items ? m_items->data() : nullptr; }
    const T* end() const { return m_items ? m_items->data() + m_size : nullptr; }

    // True when appending extends the shared backing in place.
    bool isNewest() const { return !m_items || m_items->size() == m_size; }

    SharedList appended(T item) const
    {
        SharedList next = isNewest() ? *this : copy();
        if (!next.m_items) {
            next.m_items = std::make_shared<std::vector<T>>();
        }
        next.m_items->push_back(std::move(item));
        next.m_size = next.m_items->size();
        return next;
    }

    // A list with element index replaced: a fresh backing (callers use it for short lists).
    SharedList replaced(std::size_t index, T item) const
    {
        std::vector<T> items = toVector();
        items[index] = std::move(item);
        return SharedList(std::move(items));
    }

    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    // The same elements, compared by value.
    bool sameElements(const SharedList& other) const
    {
        if (m_size != other.m_size) {
            return false;
        }
        if (m_items == other.m_items) {
            return true;
        }
        for (std::size_t i = 0; i < m_size; ++i) {
            if (!(at(i) == other.at(i))) {
                return false;
            }
        }
        return true;
    }

    // Identity of the backing; two versions with the same id and size hold the same elements.
    const void* backingId() const { return m_items.get(); }

    // Whether both lists are views of one backing (shared, not copied).
    bool sharesBackingWith(const SharedList& other) const { return m_items && m_items == other.m_items; }

private:
    SharedList copy() const { return SharedList(toVector()); }

    std::shared_ptr<std::vector<T>> m_items;
    std::size_t m_size = 0;
};

} // namespace tarvex::range
