// The shipped levels: their recipes (level_recipes.cpp) and the writing of
// levels.dat from them through the generator of src/generate.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "generate/generator.h"

// The shipped levels, easiest first.
const std::vector<LevelRecipe>& shippedRecipes();

// Generates every shipped level and writes them to the file output through
// the game's own record writer, solving candidates on up to `threads`
// threads. Returns an exit status.
int generateLevelFile(unsigned threads, const std::string& output, std::ostream& out, std::string& error);
