// The positions other threads of an IDA* iteration are searching at this
// moment, so that a thread can leave such a subtree for later and take a
// sibling no one has started: the threads split an iteration's work
// instead of all searching the same subtree. A slot a position, chosen by
// its hash; a position that loses its slot to another is merely not seen
// as searched, and a slot cleared early only loses a deferral. Neither
// touches what is proven.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class SearchingNow {
public:
    void enter(std::uint64_t hash) { slot(hash).store(hash | 1, std::memory_order_relaxed); }
    void leave(std::uint64_t hash)
    {
        std::uint64_t mine = hash | 1;
        slot(hash).compare_exchange_strong(mine, 0, std::memory_order_relaxed);
    }
    bool searched(std::uint64_t hash) const { return slot(hash).load(std::memory_order_relaxed) == (hash | 1); }

private:
    static constexpr std::size_t Slots = 1 << 12;
    std::atomic<std::uint64_t>& slot(std::uint64_t hash) const { return slots_[(hash >> 17) & (Slots - 1)]; }

    std::unique_ptr<std::atomic<std::uint64_t>[]> slots_ { new std::atomic<std::uint64_t>[ Slots ]() };
};
