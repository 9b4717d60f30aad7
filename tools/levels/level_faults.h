// What is wrong with a level string, in words: the game's parser fills what
// it can and gives a number; the tools name the field that is missing or
// the character that is not what the level holds.
#pragma once

#include <string>

#include "levels/level_records.h"

// Why a parsed level cannot be played as it stands ("column 3 has 4 slots,
// but the text ends after 2 of them"), or empty when the text is the
// level's normal form.
std::string malformation(const std::string& text, const ParsedLevel& level);
