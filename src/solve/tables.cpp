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

KeySet::KeySet(int words) : words_(words)
{
    rehash(1 << 12);
}

bool KeySet::place(const Key& key)
{
    std::size_t i = hashKey(key, words_) & (capacity_ - 1);
    for (;; i = (i + 1) & (capacity_ - 1)) {
        if (!used_[i]) {
            used_[i] = 1;
            std::copy_n(key.begin(), words_, &keys_[i * words_]);
            ++size_;
            return true;
        }
        if (keysEqual(&keys_[i * words_], key, words_))
            return false;
    }
}

void KeySet::rehash(std::size_t capacity)
{
    std::vector<std::uint64_t> oldKeys = std::move(keys_);
    std::vector<std::uint8_t> oldUsed = std::move(used_);
    const std::size_t oldCapacity = capacity_;
    capacity_ = capacity;
    keys_.assign(capacity_ * words_, 0);
    used_.assign(capacity_, 0);
    size_ = 0;
    for (std::size_t i = 0; i < oldCapacity; ++i)
        if (oldUsed[i]) {
            Key k{};
            std::copy_n(&oldKeys[i * words_], words_, k.begin());
            place(k);
        }
}

void UnmapTable::operator()(std::uint64_t* p) const
{
    munmap(p, bytes);
}
