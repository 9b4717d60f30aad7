// The shipped level file made again: each recipe from its fixed seeds, every
// earlier level avoided.
#include "levels/generator.h"

#include <fstream>

#include "core/board.h"
#include "levels/commands.h"
#include "store/level_file.h"

// Generates all shipped levels in memory first and only then replaces the level file, so a recipe
// without a result leaves the existing file untouched. Each finished level joins made, which the
// next generateLevel call receives.
int generateLevelFile(unsigned threads, std::ostream& out, std::string& error)
{
    std::vector<LevelString> made;
    const std::vector<LevelRecipe>& recipes = shippedRecipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const LevelRecipe& recipe = recipes[i];
        // The first seed depends on the recipe's position: 1000 for the first, 2000 for the
        // second. Reordering recipes therefore changes the levels.
        const auto level = generateLevel(recipe, 1000 * (i + 1), 400, made, generationLimits(recipe), threads);
        if (!level) {
            error = "no level found for recipe " + std::to_string(i + 1) + " (" + recipe.idea + ")";
            return ExitUsage;
        }
        out << "level " << i + 1 << ": " << recipe.idea << ": fewest moves " << level->solution.moves.size() << ", "
            << level->solution.states << " states, seed " << level->seed << ": " << level->text << std::endl;
        made.push_back(level->text);
    }
    // Empties the file; the temporary stream closes before the records are written.
    if (!std::ofstream(LevelFileName, std::ios::trunc)) {
        error = std::string("cannot write ") + LevelFileName;
        return ExitUsage;
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        // The record writer receives only the text, so the level number, counted from 1, is set
        // here.
        gameState.currentLevel = static_cast<std::uint32_t>(i + 1);
        if (!writeLevelRecord(made[i])) {
            error = std::string("cannot write ") + LevelFileName;
            return ExitUsage;
        }
    }
    out << made.size() << " levels written to " << LevelFileName << "\n";
    return ExitProven;
}
