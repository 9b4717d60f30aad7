// The search's storage outside the heap, on mapped memory that goes back to
// the system when it ends, and that no search thread takes from the heap:
// the heaps of other threads keep what they are given. Pages are touched
// only as they are used.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "solve/tables.h"

// Append-only storage for the best-first phases' nodes: chunks that never
// move, so that growing never copies what is there and never keeps a stop
// waiting.
template <typename T>
class Pool {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    std::uint32_t size() const { return size_; }

    T& operator[](std::uint32_t i) { return reinterpret_cast<T*>(chunks_[i >> ChunkBits].get())[i & ChunkMask]; }

    std::uint32_t push(const T& value)
    {
        if ((size_ & ChunkMask) == 0)
            chunks_.push_back(allocateTable((sizeof(T) << ChunkBits) / sizeof(std::uint64_t) + 1, Pages::Small));
        (*this)[size_] = value;
        return size_++;
    }

private:
    static constexpr int ChunkBits = 15;
    static constexpr std::uint32_t ChunkMask = (1u << ChunkBits) - 1;

    std::vector<TableMemory> chunks_;
    std::uint32_t size_ = 0;
};

// A fixed number of elements, zero bytes until written.
template <typename T>
class MappedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    explicit MappedArray(std::size_t count)
        : memory_(allocateTable((sizeof(T) * count + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t), Pages::Small))
    {
    }

    T* data() { return reinterpret_cast<T*>(memory_.get()); }
    T& operator[](std::size_t i) { return data()[i]; }

private:
    TableMemory memory_;
};
