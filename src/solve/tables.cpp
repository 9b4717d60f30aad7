// The exact key set; the bound table lives wholly in tables.h.
#include "solve/tables.h"

#include <sys/mman.h>

#include <new>

TableMemory allocateTable(std::size_t words)
{
    const std::size_t bytes = words * sizeof(std::uint64_t);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    madvise(p, bytes, MADV_HUGEPAGE);
    return TableMemory(static_cast<std::uint64_t*>(p), UnmapTable{bytes});
}

namespace {

// Enough that the old table is empty before the new one is half full.
constexpr std::size_t MovedPerInsert = 4;

} // namespace

KeySet::KeySet(int words) : words_(words), current_(slotsOf(1 << 12)) {}

KeySet::Slots KeySet::slotsOf(std::size_t capacity) const
{
    Slots t;
    t.words = words_;
    t.capacity = capacity;
    t.memory = allocateTable(capacity * words_ + capacity / 8 + 1);
    return t;
}

bool KeySet::contains(const Slots& t, const Key& key, std::uint64_t hash) const
{
    for (std::size_t i = hash & (t.capacity - 1); t.used()[i]; i = (i + 1) & (t.capacity - 1))
        if (keysEqual(&t.keys()[i * words_], key, words_))
            return true;
    return false;
}

bool KeySet::place(Slots& t, const Key& key, std::uint64_t hash)
{
    std::size_t i = hash & (t.capacity - 1);
    for (; t.used()[i]; i = (i + 1) & (t.capacity - 1))
        if (keysEqual(&t.keys()[i * words_], key, words_))
            return false;
    t.used()[i] = 1;
    std::copy_n(key.begin(), words_, &t.keys()[i * words_]);
    return true;
}

void KeySet::moveSome()
{
    for (std::size_t end = std::min(moved_ + MovedPerInsert, old_.capacity); moved_ < end; ++moved_)
        if (old_.used()[moved_]) {
            Key k{};
            std::copy_n(&old_.keys()[moved_ * words_], words_, k.begin());
            place(current_, k, hashKey(k, words_));
        }
    if (moved_ == old_.capacity)
        old_ = Slots{};
}

bool KeySet::insert(const Key& key)
{
    const std::uint64_t hash = hashKey(key, words_);
    // A key still in the old table is not yet in the new one.
    if (old_.memory && contains(old_, key, hash))
        return false;
    if (!place(current_, key, hash))
        return false;
    ++size_;
    if (old_.memory) {
        moveSome();
    } else if (size_ * 2 > current_.capacity) {
        old_ = std::move(current_);
        current_ = slotsOf(old_.capacity * 2);
        moved_ = 0;
    }
    return true;
}

void UnmapTable::operator()(std::uint64_t* p) const
{
    munmap(p, bytes);
}
