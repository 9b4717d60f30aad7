// The level file: fixed 255-byte records in "levels.dat" of the working
// directory. Every access opens the file, does its reads or its write, and
// closes it. Record numbers 1..2147483647 address records; 0 and larger
// numbers address none.
//
// Only a regular file is used: anything else in its place (a FIFO, a socket,
// a device, a directory) reads as no file and is never written. Each open
// holds a lock for as long as the file is open: shared for reading,
// exclusive for writing, so writers of other processes take turns. No open
// waits for its lock longer than about a second: a reader then goes on
// without it, a writer gets no file and its write fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/board.h"

constexpr int LevelRecordSize = 255;
constexpr const char* LevelFileName = "levels.dat";

// The level text of a record: leading spaces, trailing spaces and zero
// bytes dropped; anything inside is kept.
std::string_view recordText(std::string_view record);

void countLevels();
void loadLevel();

// The record of a level text: padded with spaces, or cut, to the size.
std::string levelRecord(std::string_view text);
// The level text of a record as loadLevel reads it, empty for none; the
// board stays as it is.
std::string readRecordText(std::uint32_t level);

// True only when the whole 255-byte record was written.
bool writeLevelRecord(std::string_view text);
bool saveLevel();
// Saves the board as a level the editor made and that is not in the file
// yet: as record currentLevel, or, when a record stands there by now (an
// import from another process), as the new last record. currentLevel
// follows, and levelCount counts it.
bool saveNewLevel();

// The level file held open over several steps. fd is -1 when there is no
// regular file to read; writable says it was opened for writing.
struct OpenLevelFile {
    int fd = -1;
    bool writable = false;
};

enum class LevelAccess { Read, Write };

// Read access falls back to read-only; write access does as well, so that a
// file that cannot be written can still be read, but then it is not
// writable and holds only the shared lock. Write access that cannot get its
// exclusive lock in time gives no file (fd -1). Without followLinks a
// symbolic link in the file's place gives no file either. The level tool
// names a file of its own; the game always uses LevelFileName.
OpenLevelFile openLevelFile(LevelAccess access, bool followLinks = true, const char* path = LevelFileName);
// False when closing reported an error (a write may then be lost).
bool closeLevelFile(const OpenLevelFile& file);

// Whole records in the file.
std::uint32_t countRecords(const OpenLevelFile& file);
// Parses records first..last into read one after the other, as loadLevel
// would into the global board, and gives visit each level string with the records it
// stands for (first and how many: a run of records that read as empty, in a
// hole of a sparse file or not, is parsed once), until visit returns true
// or about budget records were read, a hole counting as one. Reads cost the
// records that hold data, not the holes between them. Returns the record
// after the last one visited: last + 1 when every one was.
using LevelVisitor = std::function<bool(std::uint32_t first, std::uint32_t records, const LevelString& form)>;
std::uint32_t scanLevels(const OpenLevelFile& file, Board& read, std::uint32_t first, std::uint32_t last,
                         std::uint32_t budget, const LevelVisitor& visit);

// The first record whose level string is normalForm: its number, or 0.
std::uint32_t findLevel(const OpenLevelFile& file, std::uint32_t count, std::string_view normalForm);
// True only when the whole record was written. A failed write that went
// past the old end of the file leaves the file at its old length.
bool writeRecord(const OpenLevelFile& file, std::uint32_t level, std::string_view text);

// A level added as import adds it: after the last record, under one
// exclusive lock that spans the count, the duplicate test and the write, so
// that an import beside it can neither take the same number nor store the
// same level.
struct AddedLevel {
    enum Status {
        Added,  // level is its new record
        Stored, // level is the first record that held it already
        Failed, // no lock in time, or the write or its close failed
    } status = Failed;
    std::uint32_t level = 0;
    std::uint32_t records = 0; // counted under the lock, before the add
};
AddedLevel addLevel(std::string_view normalForm, const char* path = LevelFileName);
