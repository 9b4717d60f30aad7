// The IDs of made levels: "farbstapel.ids" in the working directory, beside
// the progress file, one line a level, its ID and the normal form of its
// start layout:
//
//   Mittel-48213 442307027437270332440
//
// A file of its own, so that the level file keeps the records every version
// of the game reads and the progress file stays as they compact it. A layout
// keeps the ID of its first line. Lines are appended in one write each, so
// two games may add beside each other; anything not of this shape is passed
// over. Only a regular file is read, at most LevelIdsFileCap bytes of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

constexpr const char* LevelIdsFileName = "farbstapel.ids";
constexpr std::uint64_t LevelIdsFileCap = std::uint64_t{16} << 20;

// IDs by layout.
using LevelIdBook = std::map<std::string, std::string, std::less<>>;

// The lines of text: an ID of printable characters without spaces, one space
// and a layout of digits; the first for a layout counts.
LevelIdBook parseLevelIds(std::string_view text);

// The file's IDs; none for no file or one that cannot be read.
LevelIdBook readLevelIds();

// Appends the line of one level. False when it could not be written whole.
bool appendLevelId(std::string_view id, std::string_view layout);
