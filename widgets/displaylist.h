// The chart's display list: drawing items in world coordinates, kept in the order they were added.
#pragma once

#include "tcolor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

enum class TItemKind : std::uint8_t { Move, Line };

struct TDisplayItem {
    double x;
    double y;
    TColor color;
    // Kind, layer, pen style (a Qt::PenStyle value) and line width (pixels at 96 dpi), a byte each,
    // held in one 32-bit word rather than in byte fields: a store to a byte may change any object
    // as far as the compiler knows, so it would reload the list's own state after every append.
    std::uint32_t attributes;

    static TDisplayItem make(double x, double y, TColor color, TItemKind kind, int layer, int penStyle,
                             int lineWidth)
    {
        return TDisplayItem{x, y, color,
                            std::uint32_t(kind) | std::uint32_t(layer & 0xFF) << 8
                                | std::uint32_t(penStyle & 0xFF) << 16 | std::uint32_t(lineWidth & 0xFF) << 24};
    }
    TItemKind kind() const { return TItemKind(attributes & 0xFF); }
    int layer() const { return int((attributes >> 8) & 0xFF); }
    int penStyle() const { return int((attributes >> 16) & 0xFF); }
    int lineWidth() const { return int(attributes >> 24); }
};
static_assert(sizeof(TDisplayItem) == 24, "display items are kept compact");

// The horizontal extent of a stretch of items, so that a renderer can pass over a stretch that
// lies wholly left or right of its picture without looking at each item. Comparisons with NaN are
// false, so a NaN leaves the extent as it was, unless the stretch starts with one, which makes the
// extent NaN: then nothing can be concluded from it.
struct TSpanBounds {
    double minX = 0, maxX = 0;
    int widest = 0;  // widest line width

    static TSpanBounds of(const TDisplayItem* first, const TDisplayItem* end)
    {
        TSpanBounds b{first->x, first->x, 0};
        std::uint32_t widest = 0;
        const TDisplayItem* item = first;
#if defined(__SSE2__)
        // Two items at a time, in two sets of accumulators: a scalar loop waits on every item for
        // the comparison of the one before, and a full list holds hundreds of thousands.
        // minpd/maxpd keep their second operand when either is NaN, as the scalar rule below does.
        static_assert(sizeof(TDisplayItem) == 24 && offsetof(TDisplayItem, color) == 16
                          && offsetof(TDisplayItem, attributes) == 20,
                      "the paired loads below follow this layout");
        __m128d lo[2] = {_mm_set1_pd(first->x), _mm_set1_pd(first->x)};
        __m128d hi[2] = {lo[0], lo[0]};
        __m128i wide[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
        const auto takePair = [&](int set, const TDisplayItem* pair) {
            const auto* p = reinterpret_cast<const double*>(pair);
            const __m128d xy0 = _mm_loadu_pd(p);         // x0, y0
            const __m128d attrX1 = _mm_loadu_pd(p + 2);  // colour and attributes 0, x1
            const __m128d yAttr1 = _mm_loadu_pd(p + 4);  // y1, colour and attributes 1
            const __m128d x = _mm_shuffle_pd(xy0, attrX1, 2);
            lo[set] = _mm_min_pd(x, lo[set]);
            hi[set] = _mm_max_pd(x, hi[set]);
            // Bytewise: the top byte of each lane, the line width, ends up the widest one.
            wide[set] = _mm_max_epu8(_mm_castpd_si128(_mm_shuffle_pd(attrX1, yAttr1, 2)), wide[set]);
        };
        for (; end - item >= 4; item += 4) {
            takePair(0, item);
            takePair(1, item + 2);
        }
        const __m128d loAll = _mm_min_pd(lo[1], lo[0]), hiAll = _mm_max_pd(hi[1], hi[0]);
        const __m128d loOther = _mm_unpackhi_pd(loAll, loAll), hiOther = _mm_unpackhi_pd(hiAll, hiAll);
        b.minX = _mm_cvtsd_f64(_mm_min_sd(loOther, loAll));
        b.maxX = _mm_cvtsd_f64(_mm_max_sd(hiOther, hiAll));
        alignas(16) std::uint8_t bytes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_max_epu8(wide[0], wide[1]));
        widest = std::uint32_t(std::max(bytes[7], bytes[15])) << 24;
#endif
        // Comparisons with NaN are false: a NaN leaves the extent as it was.
        for (; item != end; ++item) {
            b.minX = item->x < b.minX ? item->x : b.minX;
            b.maxX = item->x > b.maxX ? item->x : b.maxX;
            widest = item->attributes > widest ? item->attributes : widest;  // width is the top byte
        }
        b.widest = int(widest >> 24);
        return b;
    }
};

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
        reference operator*() const { return *m_cur; }
        pointer operator->() const { return m_cur; }
        const_iterator& operator++()
        {
            if (++m_cur == m_end)
                enterBlock(m_block + 1);
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        // The end is the only iterator without an item, so the item's address tells them apart.
        bool operator==(const const_iterator& o) const { return m_cur == o.m_cur; }
        bool operator!=(const const_iterator& o) const { return m_cur != o.m_cur; }

    private:
        friend class TDisplayList;
        explicit const_iterator(const TDisplayList* list) : m_list(list) { enterBlock(0); }
        void enterBlock(std::size_t block)
        {
            m_block = block;
            const std::size_t used = m_list->usedIn(block);
            m_cur = used ? m_list->m_blocks[block].items.get() : nullptr;
            m_end = m_cur ? m_cur + used : nullptr;
        }
        const TDisplayList* m_list = nullptr;
        std::size_t m_block = 0;
        const TDisplayItem* m_cur = nullptr;
        const TDisplayItem* m_end = nullptr;
    };

    explicit TDisplayList(int allocSize = 1000) { setAllocSize(allocSize); }

    int allocSize() const { return m_allocSize; }
    // Applies to blocks added from then on.
    void setAllocSize(int allocSize) { m_allocSize = allocSize > 0 ? allocSize : 1; }

    void append(const TDisplayItem& item)
    {
        if (m_next == m_end)
            nextBlock();
        *m_next++ = item;
    }

    void clear()
    {
        m_fullBlocksSize = 0;
        m_block = 0;
        m_next = m_end = nullptr;
    }

    // Gives the storage back, for a list that will not be filled again soon.
    void release()
    {
        clear();
        m_blocks.clear();
        m_blocks.shrink_to_fit();
    }

    std::size_t size() const { return m_fullBlocksSize + usedIn(m_block); }
    bool empty() const { return size() == 0; }
    // Items the blocks held now can take without allocating.
    std::size_t capacity() const
    {
        std::size_t total = 0;
        for (const Block& b : m_blocks)
            total += b.capacity;
        return total;
    }
    std::size_t blockCount() const { return m_blocks.size(); }

    const_iterator begin() const { return const_iterator(this); }
    const_iterator end() const { return const_iterator(); }

    // Calls f(first, last, bounds) for each stretch of items that lie next to each other in
    // memory, in order: the fastest way through the list.
    template <typename F>
    void forEachSpan(F&& f) const
    {
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const std::size_t used = usedIn(b);
            if (used == 0)
                break;
            const TDisplayItem* first = m_blocks[b].items.get();
            // A full block's extent was taken when it filled; the one being filled is looked at now.
            f(first, first + used, b < m_block ? m_blocks[b].bounds : TSpanBounds::of(first, first + used));
        }
    }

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
        TSpanBounds bounds;
    };

    // Out of line and marked rare: a call clobbers every x87 register, so a call inlined into the
    // append would make a sweep keep its running length in memory for the whole loop, paying an
    // 80-bit store and reload per stroke instead of a spill around this call once per block.
#if defined(__GNUC__)
    [[gnu::noinline, gnu::cold]]
#endif
    void nextBlock()
    {
        if (m_next) {  // the block being filled is full; otherwise the list is empty and starts anew
            Block& full = m_blocks[m_block];
            // Taken now, while its items are still in the cache.
            full.bounds = TSpanBounds::of(full.items.get(), full.items.get() + full.capacity);
            m_fullBlocksSize += full.capacity;
            ++m_block;
        }
        if (m_block == m_blocks.size())
            // Left uninitialised (no make_unique, which zeroes): every item is written before it
            // is read, and zeroing a new list would cost as much again as filling it.
            m_blocks.push_back(Block{std::unique_ptr<TDisplayItem[]>(new TDisplayItem[std::size_t(m_allocSize)]),
                                     std::size_t(m_allocSize), {}});
        m_next = m_blocks[m_block].items.get();
        m_end = m_next + m_blocks[m_block].capacity;
    }

    std::size_t usedIn(std::size_t block) const
    {
        if (block < m_block)
            return m_blocks[block].capacity;
        if (block == m_block && m_next)
            return std::size_t(m_next - m_blocks[block].items.get());
        return 0;
    }

    std::vector<Block> m_blocks;
    std::size_t m_block = 0;           // block being filled
    TDisplayItem* m_next = nullptr;    // where the next item goes, null while the list is empty
    TDisplayItem* m_end = nullptr;     // end of the block being filled
    std::size_t m_fullBlocksSize = 0;  // items in the blocks before the one being filled
    int m_allocSize = 1000;
};
