// The level file: fixed 255-byte records in "levels.dat" of the working
// directory. Every access opens the file, does one read or write, and closes
// it. Record numbers 1..2147483647 address records; 0 and larger numbers
// address none.
#pragma once

#include <string_view>

constexpr int LevelRecordSize = 255;
constexpr const char* LevelFileName = "levels.dat";

// The level text of a record: leading spaces, trailing spaces and zero
// bytes dropped; anything inside is kept.
std::string_view recordText(std::string_view record);

void countLevels();
void loadLevel();

// True only when the whole 255-byte record was written.
bool writeLevelRecord(std::string_view text);
bool saveLevel();
