// The tables' memory, the bound table's growth and the exact key set.
#include "solve/tables.h"

#include <sys/mman.h>

#include <cassert>
#include <new>

// Anonymous pages read as zero, so a new table starts with every entry unused and needs no
// clearing.
TableMemory allocateTable(std::size_t words, Pages pages)
{
    const std::size_t bytes = words * sizeof(std::uint64_t);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // Only a hint: its result is ignored, and the mapping works with ordinary pages too.
    if (pages == Pages::Huge)
        madvise(p, bytes, MADV_HUGEPAGE);
    return TableMemory(static_cast<std::uint64_t*>(p), UnmapTable{bytes});
}

namespace {

// Buckets a growing table starts with: 64 KiB to 192 KiB, as much as a
// short search uses.
constexpr std::uint64_t FirstBuckets = 1 << 10;
constexpr std::uint64_t GrowthFactor = 4;
// Enough that the old key table is empty before the new one is half full.
constexpr std::size_t MovedPerInsert = 4;

} // namespace

BoundTable::BoundTable(int words, std::uint64_t maxStates, bool growing) : words_(words), stride_(words + 1)
{
    // Counted in entries, four to a bucket: a maxStates of 20,000,000 is capped at 1,048,576
    // entries, or 262,144 buckets, and at half that for keys over three words.
    const std::uint64_t wanted = std::min<std::uint64_t>(maxStates / 2, (1u << 20) / (words > 3 ? 2 : 1));
    while (maxBuckets_ * 4 < wanted)
        maxBuckets_ *= 2;
    allocate(growing ? std::min(FirstBuckets, maxBuckets_) : maxBuckets_);
}

// The bucket count must be a power of two, since mask_ picks the bucket from the hash bits.
void BoundTable::allocate(std::uint64_t buckets)
{
    assert(buckets > 0 && (buckets & (buckets - 1)) == 0 && words_ <= MaxKeyWords);
    mask_ = buckets - 1;
    data_ = allocateTable(buckets * 4 * stride_);
    taken_.store(0, std::memory_order_relaxed);
}

// Counts used entries by a full scan and grows past half full, or past a quarter when `early`:
// with 1,024 buckets, at 2,049 or 1,025 entries. It replaces data_ and mask_ without a lock, so no
// other thread may use the table meanwhile.
void BoundTable::growIfFull(bool early)
{
    const std::uint64_t buckets = mask_ + 1;
    if (buckets >= maxBuckets_)
        return;
    const std::uint64_t entries = buckets * 4;
    std::uint64_t used = 0;
    for (std::uint64_t i = 0; i < entries; ++i)
        used += (data_[i * stride_ + words_] & Used) != 0;
    if (used * (early ? 4 : 2) <= entries)
        return;
    const TableMemory old = std::move(data_);
    allocate(std::min(buckets * GrowthFactor, maxBuckets_));
    // The wider mask changes a key's bucket, so each entry is hashed and stored again, not copied
    // across.
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t* e = &old[i * stride_];
        if (e[words_] & Used) {
            Key k{};
            std::copy_n(e, words_, k.begin());
            store(k, hashKey(k, words_), static_cast<int>(e[words_] & 0xFF),
                  static_cast<std::uint8_t>(e[words_] >> MoveShift & 0x7F),
                  static_cast<std::uint8_t>(e[words_] >> LeftShift & 0xFF));
        }
    }
}

KeySet::KeySet(int words) : words_(words), current_(slotsOf(1 << 12)) {}

KeySet::Slots KeySet::slotsOf(std::size_t capacity) const
{
    Slots t;
    t.words = words_;
    t.capacity = capacity;
    // The keys come first, then one byte per slot for the used marks, hence capacity / 8 words.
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
    // A free slot ends every probe: the set grows before it is half full.
    assert(size_ * 2 <= t.capacity + 2);
    std::size_t i = hash & (t.capacity - 1);
    for (; t.used()[i]; i = (i + 1) & (t.capacity - 1))
        if (keysEqual(&t.keys()[i * words_], key, words_))
            return false;
    t.used()[i] = 1;
    std::copy_n(key.begin(), words_, &t.keys()[i * words_]);
    return true;
}

// Moved keys stay marked in the old table, so probes there still run unbroken until it is dropped
// whole.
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
    // Counts the keys of both tables together.
    ++size_;
    if (old_.memory) {
        moveSome();
    } else if (size_ * 2 > current_.capacity) {
        // At 4,096 slots this happens on key 2,049; the next 1,024 inserts empty the old table,
        // when 3,073 keys are still under half of 8,192.
        old_ = std::move(current_);
        current_ = slotsOf(old_.capacity * 2);
        moved_ = 0;
    }
    return true;
}

void UnmapTable::operator()(std::uint64_t* p) const
{
    // munmap needs the mapping's length, so the deleter carries it.
    munmap(p, bytes);
}
