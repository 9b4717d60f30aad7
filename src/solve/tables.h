// The search's tables: proven lower bounds for IDA*, and the exact set of
// positions met for the best-first phases.
#pragma once

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "solve/position.h"

struct UnmapTable {
    std::size_t bytes = 0;
    void operator()(std::uint64_t* p) const;
};
using TableMemory = std::unique_ptr<std::uint64_t[], UnmapTable>;

// Zeroed words, mapped only when first touched. A table read at random asks
// for huge pages, where the system gives them: with small pages nearly every
// lookup of a long search also misses the address cache. Storage used from
// its start keeps small pages, so that a short search touches little.
enum class Pages { Small, Huge };
TableMemory allocateTable(std::size_t words, Pages pages = Pages::Huge);

// Proven lower bounds on the moves still needed, keyed by canonical
// position, each with the move that came nearest to a solution there (a
// hint for the order of moves, 0 when none) and the bound at the deepest
// frontier of its last search (255 when none). Buckets of four; a full
// bucket gives up its weakest entry.
// Shared by several threads without locks: each entry's last word holds its
// bound, its move, its frontier's bound and a version, odd while a writer
// fills the entry. A writer takes
// the entry by a compare-and-swap from the version it read, or gives up; a
// reader keeps an entry only when its version was even and the same before
// and after it read the key. So every bound read was stored whole, for that
// key, by a search that proved it; a store given up or an entry replaced
// only loses pruning, never the optimum.
//
// The table starts small and grows, between iterations when no thread uses
// it, while more than half of it is full, up to a size the budget sets.
class BoundTable {
public:
    BoundTable(int words, std::uint64_t maxStates, bool growing);

    // The bound, or -1; `move` and `left`, when given, get the entry's move
    // and the bound at its deepest frontier.
    int find(const Key& key, std::uint64_t hash, std::uint8_t* move = nullptr, std::uint8_t* left = nullptr) const
    {
        const std::uint64_t* e = bucket(hash);
        for (int i = 0; i < 4; ++i, e += stride_) {
            const std::uint64_t before = load(e[words_], std::memory_order_acquire);
            if (!(before & Used) || (before & Writing))
                continue;
            // Acquire loads keep the version's second reading after them.
            bool same = true;
            for (int w = 0; w < words_; ++w)
                same = same && load(e[w], std::memory_order_acquire) == key[w];
            if (same && load(e[words_], std::memory_order_relaxed) == before) {
                if (move)
                    *move = static_cast<std::uint8_t>(before >> MoveShift & 0x7F);
                if (left)
                    *left = static_cast<std::uint8_t>(before >> LeftShift & 0xFF);
                return static_cast<int>(before & 0xFF);
            }
        }
        return -1;
    }

    void prefetch(std::uint64_t hash) const
    {
        const auto* first = reinterpret_cast<const char*>(bucket(hash));
        for (int byte = 0; byte < 4 * stride_ * 8; byte += 64)
            __builtin_prefetch(first + byte);
    }

    // `move` below 128.
    void store(const Key& key, std::uint64_t hash, int bound, std::uint8_t move = 0, std::uint8_t left = 255)
    {
        // A bound is a count of moves; the entry keeps it in its low byte.
        assert(bound >= 0);
        bound = std::min(bound, 255);
        std::uint64_t* e = bucket(hash);
        std::uint64_t* weakest = e;
        std::uint64_t weakestMeta = load(e[words_], std::memory_order_relaxed);
        for (int i = 0; i < 4; ++i, e += stride_) {
            const std::uint64_t meta = load(e[words_], std::memory_order_relaxed);
            bool same = (meta & Used) != 0;
            for (int w = 0; same && w < words_; ++w)
                same = load(e[w], std::memory_order_relaxed) == key[w];
            if (!(meta & Used) || same) {
                if (same && static_cast<int>(meta & 0xFF) >= bound)
                    return;
                weakest = e;
                weakestMeta = meta;
                break;
            }
            if ((meta & 0xFF) < (weakestMeta & 0xFF)) {
                weakest = e;
                weakestMeta = meta;
            }
        }
        write(weakest, weakestMeta, key, bound, move, left);
    }

    // More than a quarter full, with room to grow: a long search would
    // lose entries that a larger table keeps.
    bool crowded() const
    {
        return mask_ + 1 < maxBuckets_ && taken_.load(std::memory_order_relaxed) > mask_ + 1; // four entries a bucket
    }

    // Grows the table when it is more than half full (`early`: a quarter)
    // and may grow; only while no other thread uses it.
    void growIfFull(bool early = false);

private:
    static constexpr std::uint64_t Used = 1ull << 63;
    static constexpr std::uint64_t Writing = 1ull << 8; // the version's lowest bit
    static constexpr int MoveShift = 56;
    static constexpr std::uint64_t MoveMask = 0x7Full << MoveShift;
    static constexpr int LeftShift = 48;
    static constexpr std::uint64_t LeftMask = 0xFFull << LeftShift;
    static constexpr std::uint64_t VersionMask = ~(Used | MoveMask | LeftMask | 0xFF);

    static std::uint64_t load(const std::uint64_t& word, std::memory_order order)
    {
        return std::atomic_ref<const std::uint64_t>(word).load(order);
    }

    // The key is stored by release stores after the acquiring swap, so a
    // reader that sees any of it also sees the entry taken.
    void write(std::uint64_t* e, std::uint64_t meta, const Key& key, int bound, std::uint8_t move, std::uint8_t left)
    {
        assert(bound >= 0 && bound <= 255 && move < 128);
        if ((meta & Writing) ||
            !std::atomic_ref<std::uint64_t>(e[words_]).compare_exchange_strong(meta, meta | Writing,
                                                                               std::memory_order_acquire))
            return;
        if (!(meta & Used))
            taken_.fetch_add(1, std::memory_order_relaxed);
        for (int w = 0; w < words_; ++w)
            std::atomic_ref<std::uint64_t>(e[w]).store(key[w], std::memory_order_release);
        const std::uint64_t version = ((meta & VersionMask) + 2 * Writing) & VersionMask;
        std::atomic_ref<std::uint64_t>(e[words_]).store(Used | version | std::uint64_t{move} << MoveShift |
                                                            std::uint64_t{left} << LeftShift |
                                                            static_cast<std::uint64_t>(bound),
                                                        std::memory_order_release);
    }

    void allocate(std::uint64_t buckets);
    // The mask picks a bucket only when the count of buckets is a power of two.
    const std::uint64_t* bucket(std::uint64_t hash) const { return &data_[(hash & mask_) * 4 * stride_]; }
    std::uint64_t* bucket(std::uint64_t hash) { return &data_[(hash & mask_) * 4 * stride_]; }

    int words_;
    int stride_;
    std::uint64_t mask_ = 0;
    std::uint64_t maxBuckets_ = 1;
    TableMemory data_;
    std::atomic<std::uint64_t> taken_{0}; // entries in use
};

// Exact set of canonical keys for the best-first phases, on mapped memory.
// It grows by moving a few entries of the old table into one twice as large
// at every insert, both tables asked meanwhile, so that no insert copies the
// whole set and keeps a stop waiting.
class KeySet {
public:
    explicit KeySet(int words);

    // False when the key was already there.
    bool insert(const Key& key);

private:
    struct Slots {
        TableMemory memory;
        std::size_t capacity = 0;
        int words = 1;
        std::uint64_t* keys() const { return memory.get(); }
        // A byte a slot, after the keys.
        std::uint8_t* used() const { return reinterpret_cast<std::uint8_t*>(memory.get() + capacity * words); }
    };

    Slots slotsOf(std::size_t capacity) const;
    bool contains(const Slots& t, const Key& key, std::uint64_t hash) const;
    bool place(Slots& t, const Key& key, std::uint64_t hash);
    void moveSome();

    int words_;
    std::size_t size_ = 0; // in both tables together
    Slots current_;
    Slots old_;             // being moved into current_ while it has memory
    std::size_t moved_ = 0; // old_'s slots moved so far
};
