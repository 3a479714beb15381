// The chart's display list: drawing items in world coordinates, kept in the order they were added.
#pragma once

#include "tcolor.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

enum class TItemKind : std::uint8_t { Move, Line };

struct TDisplayItem {
    double x;
    double y;
    TColor color;
    TItemKind kind;
    std::uint8_t layer;
    std::uint8_t penStyle;   // a Qt::PenStyle value
    std::uint8_t lineWidth;  // pixels at 96 dpi
};
static_assert(sizeof(TDisplayItem) == 24, "display items are kept compact");

// Items live in blocks of allocSize: growing adds a block and never moves the items already held,
// so appending stays linear at hundreds of thousands of items. clear() keeps the blocks for the
// next fill, since the list is rebuilt to about the same size on every recalculation.
class TDisplayList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TDisplayItem;
        using difference_type = std::ptrdiff_t;
        using pointer = const TDisplayItem*;
        using reference = const TDisplayItem&;

        const_iterator() = default;
        reference operator*() const { return m_list->m_blocks[m_block].items[m_index]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            if (++m_index == m_list->usedIn(m_block)) {
                ++m_block;
                m_index = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& o) const { return m_block == o.m_block && m_index == o.m_index; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        friend class TDisplayList;
        const_iterator(const TDisplayList* list, std::size_t block, std::size_t index)
            : m_list(list), m_block(block), m_index(index) {}
        const TDisplayList* m_list = nullptr;
        std::size_t m_block = 0;
        std::size_t m_index = 0;
    };

    explicit TDisplayList(int allocSize = 1000) { setAllocSize(allocSize); }

    int allocSize() const { return m_allocSize; }
    // Applies to blocks added from then on.
    void setAllocSize(int allocSize) { m_allocSize = allocSize > 0 ? allocSize : 1; }

    void append(const TDisplayItem& item)
    {
        if (m_block == m_blocks.size() || m_used == m_blocks[m_block].capacity) {
            if (m_used != 0)  // the current block is full: go on in the next
                ++m_block;
            m_used = 0;
            if (m_block == m_blocks.size())
                m_blocks.push_back(Block{std::make_unique<TDisplayItem[]>(std::size_t(m_allocSize)),
                                         std::size_t(m_allocSize)});
        }
        m_blocks[m_block].items[m_used++] = item;
        ++m_size;
    }

    void clear()
    {
        m_size = 0;
        m_block = 0;
        m_used = 0;
    }

    // Gives the storage back, for a list that will not be filled again soon.
    void release()
    {
        clear();
        m_blocks.clear();
        m_blocks.shrink_to_fit();
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Items the blocks held now can take without allocating.
    std::size_t capacity() const
    {
        std::size_t total = 0;
        for (const Block& b : m_blocks)
            total += b.capacity;
        return total;
    }
    std::size_t blockCount() const { return m_blocks.size(); }

    const_iterator begin() const { return const_iterator(this, 0, 0); }
    // The iterator steps into the next block after the last item of one, so the end of a filled
    // list is the start of the block after the one being filled.
    const_iterator end() const { return m_size == 0 ? begin() : const_iterator(this, m_block + 1, 0); }

    // Item i in order of appending; walks the blocks, so meant for tests and spot checks.
    const TDisplayItem& at(std::size_t i) const
    {
        for (std::size_t b = 0;; ++b) {
            const std::size_t used = usedIn(b);
            if (i < used)
                return m_blocks[b].items[i];
            i -= used;
        }
    }

private:
    struct Block {
        std::unique_ptr<TDisplayItem[]> items;
        std::size_t capacity;
    };

    std::size_t usedIn(std::size_t block) const { return block < m_block ? m_blocks[block].capacity : m_used; }

    std::vector<Block> m_blocks;
    std::size_t m_block = 0;  // block being filled
    std::size_t m_used = 0;   // items in that block
    std::size_t m_size = 0;
    int m_allocSize = 1000;
};
