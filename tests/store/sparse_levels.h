// The hostile sparse level file: as many records as level numbers address,
// made sparse by ftruncate, with one record of data every 64 MiB and holes
// between.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "store/level_file.h"

constexpr std::uint32_t MostRecords = 2147483647u;
// 263172 records of 255 bytes are 64 MiB less four bytes.
constexpr std::uint32_t RecordsBetweenData = 263172;

// The record number of the data record k, from 0.
inline std::uint32_t dataRecord(std::uint32_t k)
{
    return 1 + k * RecordsBetweenData;
}

inline std::uint32_t dataRecords()
{
    return (MostRecords - 1) / RecordsBetweenData + 1;
}

// False when the file cannot be made; text(k) is data record k's text.
inline bool writeSparseLevels(const std::function<std::string(std::uint32_t)>& text)
{
    const int fd = ::open(LevelFileName, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool written = ::ftruncate(fd, static_cast<off_t>(MostRecords) * LevelRecordSize) == 0;
    for (std::uint32_t k = 0; written && k < dataRecords(); ++k) {
        std::string record = text(k);
        record.resize(LevelRecordSize, ' ');
        written = ::pwrite(fd, record.data(), record.size(), static_cast<off_t>(dataRecord(k) - 1) * LevelRecordSize) ==
            static_cast<ssize_t>(record.size());
    }
    return ::close(fd) == 0 && written;
}
