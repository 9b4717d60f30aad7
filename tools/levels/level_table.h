// The Markdown table of a level file or pack: each level's mode, columns,
// proven fewest moves and level string, under a heading of the pack's title
// or the file's name. It links no pictures.
#pragma once

#include <string>

#include "levels/level_check.h"

// The heading, the command that writes the page (`command`, as typed) and
// the table's head; `titles` adds a column for a pack's level titles.
std::string levelTableHead(const std::string& heading, const std::string& command, bool titles);
std::string levelTableRow(const LevelFinding& finding, bool titles);

// "14", "unsolvable", "duplicate of 3", "at least 30, not proven".
std::string fewestMovesText(const LevelFinding& finding);
