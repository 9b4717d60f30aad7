// The search's tables: proven lower bounds for IDA*, and the exact set of
// positions met for the best-first phases.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "solve/position.h"

struct UnmapTable {
    std::size_t bytes = 0;
    void operator()(std::uint64_t* p) const;
};
using TableMemory = std::unique_ptr<std::uint64_t[], UnmapTable>;

// Zeroed words, mapped only when first touched, on huge pages where the
// system gives them: a short search touches little of the table, and with
// small pages nearly every lookup of a long one also misses the address
// cache.
TableMemory allocateTable(std::size_t words);

// Proven lower bounds on the moves still needed, keyed by canonical
// position. Buckets of four; a full bucket gives up its weakest entry.
// Shared by several threads, each bucket is read and written under a lock
// of its own, so that no thread sees an entry half written.
class BoundTable {
public:
    BoundTable(int words, std::uint64_t maxStates, bool shared)
        : words_(words), stride_(words + 1)
    {
        std::uint64_t buckets = 1;
        const std::uint64_t wanted = std::min<std::uint64_t>(maxStates / 2, (1u << 20) / (words > 3 ? 2 : 1));
        while (buckets * 4 < wanted)
            buckets *= 2;
        mask_ = buckets - 1;
        data_ = allocateTable(buckets * 4 * stride_);
        if (shared)
            locks_ = std::make_unique<std::atomic<bool>[]>(buckets);
    }

    int find(const Key& key, std::uint64_t hash) const
    {
        const Locked held(*this, hash);
        const std::uint64_t* e = bucket(hash);
        for (int i = 0; i < 4; ++i, e += stride_)
            if ((e[words_] & Used) && keysEqual(e, key, words_))
                return static_cast<int>(e[words_] & 0xFF);
        return -1;
    }

    void prefetch(std::uint64_t hash) const
    {
        const auto* first = reinterpret_cast<const char*>(bucket(hash));
        for (int byte = 0; byte < 4 * stride_ * 8; byte += 64)
            __builtin_prefetch(first + byte);
    }

    void store(const Key& key, std::uint64_t hash, int bound)
    {
        bound = std::min(bound, 255);
        const Locked held(*this, hash);
        std::uint64_t* e = bucket(hash);
        std::uint64_t* weakest = e;
        for (int i = 0; i < 4; ++i, e += stride_) {
            if (!(e[words_] & Used) || keysEqual(e, key, words_)) {
                if ((e[words_] & Used) && static_cast<int>(e[words_] & 0xFF) >= bound)
                    return;
                weakest = e;
                break;
            }
            if ((e[words_] & 0xFF) < (weakest[words_] & 0xFF))
                weakest = e;
        }
        std::copy_n(key.begin(), words_, weakest);
        weakest[words_] = Used | static_cast<std::uint64_t>(bound);
    }

private:
    // A bucket's lock, held for one lookup or store; nothing when unshared.
    class Locked {
    public:
        Locked(const BoundTable& table, std::uint64_t hash)
            : lock_(table.locks_ ? &table.locks_[hash & table.mask_] : nullptr)
        {
            if (lock_)
                while (lock_->exchange(true, std::memory_order_acquire))
                    while (lock_->load(std::memory_order_relaxed))
                        __builtin_ia32_pause();
        }
        ~Locked()
        {
            if (lock_)
                lock_->store(false, std::memory_order_release);
        }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        std::atomic<bool>* lock_;
    };

    static constexpr std::uint64_t Used = 1ull << 63;
    const std::uint64_t* bucket(std::uint64_t hash) const { return &data_[(hash & mask_) * 4 * stride_]; }
    std::uint64_t* bucket(std::uint64_t hash) { return &data_[(hash & mask_) * 4 * stride_]; }

    int words_;
    int stride_;
    std::uint64_t mask_ = 0;
    TableMemory data_;
    std::unique_ptr<std::atomic<bool>[]> locks_;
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
    std::size_t size_ = 0;  // in both tables together
    Slots current_;
    Slots old_;             // being moved into current_ while it has memory
    std::size_t moved_ = 0; // old_'s slots moved so far
};
