// Reading a level file of any name for the tools, record by record, with the
// trimming the game's loader applies (leading spaces, trailing spaces and
// zero bytes dropped), or a level pack the same way, and the per-level
// facts the tools report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"
#include "solve/solver.h"

struct LevelRecord {
    std::uint32_t number = 0;
    std::string text;  // as the game's loader hands it to parseLevelString
    std::string title; // a pack's level title
};

// What a file holds beside its records: a pack's title, author and other
// lines, and the warning for a pack of a newer version.
struct LevelSource {
    bool pack = false;
    std::string title;
    std::string author;
    std::vector<std::string> otherLines;
    std::string warning;
};

struct LevelFileContents {
    std::vector<LevelRecord> records;
    std::size_t trailingBytes = 0; // a partial record the game does not count
};

// Records read at a time, about 1 MB of the file.
constexpr std::size_t RecordsPerBlock = 4096;
// Files of more records are refused: no one reads a report that long, and
// the duplicate test keeps every distinct level in memory.
constexpr std::uint64_t MostRecords = std::uint64_t{1} << 20;

// Reads a level file one block of records at a time and hands each block to
// take, in order; trailingBytes is the partial record at the end. A pack
// (level_pack.h) reads the same way, its levels numbered in order, and
// fills source. False, with a message, when the file cannot be read or
// holds more than MostRecords records.
bool readLevelBlocks(const std::string& path, const std::function<void(const std::vector<LevelRecord>&)>& take,
                     std::size_t& trailingBytes, std::string& error, LevelSource* source = nullptr);

// The whole file at once, for small files.
bool readLevelFile(const std::string& path, LevelFileContents& contents, std::string& error,
                   LevelSource* source = nullptr);

// A level string examined without search: parse result, board, normal form.
struct ParsedLevel {
    int parseResult = 0;
    Board board;
    LevelString normalForm;
};

// Parses through the game's own parser, on a board of its own.
ParsedLevel parseLevel(const std::string& text);

std::string modeName(BoardMode mode);
