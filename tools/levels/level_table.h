// The Markdown of docs/levels.md: a table of a level file's levels with
// their proven fewest moves, and the pictures made by render.
#pragma once

#include <string>
#include <vector>

#include "levels/level_check.h"

// Levels of the shipped file shown as pictures in docs/ (level-NN.png).
const std::vector<unsigned>& pictureLevels();

std::string levelTable(const std::vector<LevelFinding>& findings);
