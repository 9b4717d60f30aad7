// Append-only storage for the best-first phases' nodes: chunks of mapped
// memory that never move, so that growing never copies what is there and
// never keeps a stop waiting, and every chunk goes back to the system when
// the pool ends.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "solve/tables.h"

template <typename T>
class Pool {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    std::uint32_t size() const { return size_; }

    T& operator[](std::uint32_t i) { return reinterpret_cast<T*>(chunks_[i >> ChunkBits].get())[i & ChunkMask]; }

    std::uint32_t push(const T& value)
    {
        if ((size_ & ChunkMask) == 0)
            chunks_.push_back(allocateTable((sizeof(T) << ChunkBits) / sizeof(std::uint64_t) + 1));
        (*this)[size_] = value;
        return size_++;
    }

private:
    static constexpr int ChunkBits = 15;
    static constexpr std::uint32_t ChunkMask = (1u << ChunkBits) - 1;

    std::vector<TableMemory> chunks_;
    std::uint32_t size_ = 0;
};
