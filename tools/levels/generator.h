// The shipped levels: their recipes (level_recipes.cpp) and the writing of
// levels.dat from them through the generator of src/generate.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "generate/generator.h"

// The shipped levels, easiest first.
const std::vector<LevelRecipe>& shippedRecipes();

// Generates every shipped level and writes levels.dat in the working
// directory through the game's own record writer, solving candidates on up
// to `threads` threads. Returns an exit status.
int generateLevelFile(unsigned threads, std::ostream& out, std::string& error);
