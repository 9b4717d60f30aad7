// The shipped level file made again: each recipe from its fixed seeds, every
// earlier level avoided, and the file the author named replaced whole.
#include "levels/generator.h"

#include <optional>

#include "levels/commands.h"
#include "store/file_replace.h"
#include "store/level_file.h"

int generateLevelFile(unsigned threads, const std::string& output, std::ostream& out, std::string& error)
{
    std::vector<LevelString> made;
    const std::vector<LevelRecipe>& recipes = shippedRecipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const LevelRecipe& recipe = recipes[i];
        const auto level = generateLevel(recipe, 1000 * (i + 1), 400, made, generationLimits(recipe), threads);
        if (!level) {
            error = "no level found for recipe " + std::to_string(i + 1) + " (" + recipe.idea + ")";
            return ExitUsage;
        }
        out << "level " << i + 1 << ": " << recipe.idea << ": fewest moves " << level->solution.moves.size() << ", "
            << level->solution.states << " states, seed " << level->seed << ": " << level->text << std::endl;
        made.push_back(level->text);
    }
    std::string bytes;
    for (const LevelString& text : made)
        bytes += levelRecord(text);
    if (const std::optional<std::string> fault = replaceFile(output, bytes)) {
        error = "cannot write " + output + ": " + *fault;
        return ExitUsage;
    }
    out << made.size() << " levels written to " << output << "\n";
    return ExitProven;
}
