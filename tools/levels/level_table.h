// The Markdown of docs/levels.md: a table of a level file's levels with
// their proven fewest moves, and the pictures made by render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_check.h"

// Levels of the shipped file shown as pictures in docs/ (level-NN.png).
const std::vector<unsigned>& pictureLevels();

// The page in three parts, so that a long file's rows can be written as
// its records are read: the heading, one table row per record, and the
// pictures of the levels among the first `levels`.
std::string levelTableHead();
std::string levelTableRow(const LevelFinding& finding);
std::string levelTableTail(std::uint64_t levels);
