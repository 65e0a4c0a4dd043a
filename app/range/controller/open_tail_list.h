#pragma once

#include "range/controller/shared_list.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace tarvex::range
{

// A list whose versions share every element but the last, which each version holds on its own: a
// lane's series, whose open (last) series changes with every shot. Replacing the last element makes
// a version that costs one element, as appending does; the elements before it sit in a SharedList
// that an append extends in place. A version replaced anywhere else is copied. Nothing ever changes
// an element another version can see. One thread only.
template <typename T> class OpenTailList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const OpenTailList* list, std::size_t index)
            : m_list(list)
            , m_index(index)
        {
        }
        reference operator*() const { return m_list->at(m_index); }
        pointer operator->() const { return &m_list->at(m_index); }
        reference operator[](difference_type n) const
        {
            return m_list->at(std::size_t(difference_type(m_index) + n));
        }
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
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b)
        {
            return a.m_index <=> b.m_index;
        }

    private:
        const OpenTailList* m_list = nullptr;
        std::size_t m_index = 0;
    };

    OpenTailList() = default;
    explicit OpenTailList(std::vector<T> items)
    {
        if (!items.empty()) {
            m_last = std::make_shared<const T>(std::move(items.back()));
            items.pop_back();
        }
        m_before = SharedList<T>(std::move(items));
    }

    std::size_t size() const { return m_before.size() + (m_last ? 1 : 0); }
    bool empty() const { return !m_last; }
    const T& at(std::size_t index) const { return index == m_before.size() ? *m_last : m_before.at(index); }
    const T& operator[](std::size_t index) const { return at(index); }
    const T& back() const { return *m_last; }
    // Every element but the last: a later version that shares this list's backing (and is not
    // shorter) begins with the same elements, so what was made of them can be kept.
    const SharedList<T>& closed() const { return m_before; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    OpenTailList appended(T item) const
    {
        OpenTailList next;
        next.m_before = m_last ? m_before.appended(*m_last) : m_before;
        next.m_last = std::make_shared<const T>(std::move(item));
        return next;
    }

    OpenTailList replaced(std::size_t index, T item) const
    {
        if (index + 1 == size()) {
            OpenTailList next;
            next.m_before = m_before;
            next.m_last = std::make_shared<const T>(std::move(item));
            return next;
        }
        std::vector<T> items = toVector();
        items[index] = std::move(item);
        return OpenTailList(std::move(items));
    }

    std::vector<T> toVector() const
    {
        std::vector<T> items = m_before.toVector();
        if (m_last) {
            items.push_back(*m_last);
        }
        return items;
    }

    // The same elements, compared by value.
    bool sameElements(const OpenTailList& other) const
    {
        if (size() != other.size()) {
            return false;
        }
        if (m_last == other.m_last && m_before.sameElements(other.m_before)) {
            return true;
        }
        for (std::size_t i = 0; i < size(); ++i) {
            if (!(at(i) == other.at(i))) {
                return false;
            }
        }
        return true;
    }

    // Identity of this version's elements: each append or replacement makes a new one, copies of a
    // version share it, so two lists with the same id and size hold the same elements (while one
    // of them is alive to keep the id from being reused).
    const void* backingId() const
    {
        return m_last ? static_cast<const void*>(m_last.get()) : m_before.backingId();
    }

private:
    SharedList<T> m_before;
    std::shared_ptr<const T> m_last;
};

} // namespace tarvex::range
