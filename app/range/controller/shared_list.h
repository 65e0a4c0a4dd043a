#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace tarvex::range
{

// An append-only list that successive record versions share: a version sees
// the first size() elements of one backing. Appending to the newest version
// (the one whose size is the backing's size) extends the backing in place, so a
// new version costs one element, not a copy of the list; appending to an older
// version copies its elements into a fresh backing first. Nothing ever changes
// an element a version can see. The backing is a row of chunks of at most
// kChunk elements, each allocated once at its full size (the first grows up to
// it), so a long list neither moves its elements nor holds twice the room it
// needs, as one array doubling at every power of two did: a range's lanes fill
// alike, and every lane's list grew at the same shot counts together. One thread
// only; a reference to an element lasts until the next append to any version of
// the list.
template <typename T> class SharedList
{
public:
    static constexpr std::size_t kChunk = 256;

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const SharedList* list, std::size_t index)
            : m_list(list)
            , m_index(index)
        {
        }
        reference operator*() const { return m_list->at(m_index); }
        pointer operator->() const { return &m_list->at(m_index); }
        reference operator[](difference_type n) const { return m_list->at(std::size_t(difference_type(m_index) + n)); }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_index;
            return was;
        }
        const_iterator& operator--()
        {
            --m_index;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --m_index;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            m_index = std::size_t(difference_type(m_index) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return difference_type(a.m_index) - difference_type(b.m_index);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_index <=> b.m_index; }

    private:
        const SharedList* m_list = nullptr;
        std::size_t m_index = 0;
    };

    SharedList() = default;
    explicit SharedList(std::vector<T> items)
    {
        if (items.empty()) {
            return;
        }
        m_items = std::make_shared<Backing>();
        if (items.size() <= kChunk) {
            m_items->chunks.push_back(std::move(items));
        } else {
            for (T& item : items) {
                m_items->push(std::move(item));
            }
        }
        m_items->size = m_size = m_items->count();
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& at(std::size_t index) const { return m_items->chunks[index / kChunk][index % kChunk]; }
    const T& operator[](std::size_t index) const { return at(index); }
    const T& back() const { return at(m_size - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

    // True when appending extends the shared backing in place.
    bool isNewest() const { return !m_items || m_items->size == m_size; }

    SharedList appended(T item) const
    {
        SharedList next = isNewest() ? *this : copy();
        if (!next.m_items) {
            next.m_items = std::make_shared<Backing>();
        }
        next.m_items->push(std::move(item));
        next.m_size = ++next.m_items->size;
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
    struct Backing {
        // Moving a chunk into a longer row keeps its elements where they are.
        std::vector<std::vector<T>> chunks;
        std::size_t size = 0;
        std::size_t count() const { return chunks.empty() ? 0 : (chunks.size() - 1) * kChunk + chunks.back().size(); }
        void push(T item)
        {
            if (chunks.empty() || chunks.back().size() == kChunk) {
                chunks.emplace_back();
                if (chunks.size() > 1) {
                    chunks.back().reserve(kChunk);
                }
            }
            chunks.back().push_back(std::move(item));
        }
    };

    SharedList copy() const { return SharedList(toVector()); }

    std::shared_ptr<Backing> m_items;
    std::size_t m_size = 0;
};

} // namespace tarvex::range
