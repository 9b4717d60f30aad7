// Reading a level file of any name for the tools, record by record, with the
// trimming the game's loader applies (leading spaces, trailing spaces and
// zero bytes dropped), and the per-level facts the tools report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"
#include "solve/solver.h"

struct LevelRecord {
    std::uint32_t number = 0;
    std::string text; // as the game's loader hands it to parseLevelString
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

// Reads the file one block of records at a time and hands each block to
// take, in order; trailingBytes is the partial record at the end. False,
// with a message, when the file cannot be read or holds more than
// MostRecords records.
bool readLevelBlocks(const std::string& path, const std::function<void(const std::vector<LevelRecord>&)>& take,
                     std::size_t& trailingBytes, std::string& error);

// The whole file at once, for small files.
bool readLevelFile(const std::string& path, LevelFileContents& contents, std::string& error);

// A level string examined without search: parse result, board, normal form.
struct ParsedLevel {
    int parseResult = 0;
    Board board;
    LevelString normalForm;
};

// Parses through the game's own parser; the global board is used and left
// holding the level.
ParsedLevel parseLevel(const std::string& text);

// Why a parsed level cannot be played as it stands, or empty: a parse
// failure, or text beyond the level's fields.
std::string malformation(const std::string& text, const ParsedLevel& level);

std::string modeName(BoardMode mode);
