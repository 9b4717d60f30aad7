// A level from a recipe, and the shipped level file made again: each recipe
// from its fixed seeds, every earlier level avoided, and the file the author
// named replaced whole.
#include "levels/generator.h"

#include <optional>

#include "core/level_string.h"
#include "generate/board_text.h"
#include "levels/commands.h"
#include "store/file_replace.h"
#include "store/level_file.h"

// Makes levels from recipes and writes them out as one file. generateLevel scrambles a recipe's
// solved board once for each seed and lets searchCandidates choose among the results.
// generateLevelFile goes through the recipes in order and passes the levels made so far as those
// to avoid, so changing or moving one recipe can change the levels after it. The file is replaced
// only once every recipe has given a level.
std::optional<GeneratedLevel> generateLevel(const LevelRecipe& recipe, std::uint64_t firstSeed, int attempts,
                                            const std::vector<LevelString>& avoid, const SolveLimits& limits,
                                            unsigned threads)
{
    const std::optional<Board> solved = boardFromColumns(recipe.mode, recipe.solved);
    if (!solved)
        return std::nullopt;
    std::vector<Board> others;
    // A text that boardOfText cannot turn into a board is skipped and does not stop the
    // generation.
    for (const LevelString& text : avoid)
        if (const std::optional<Board> b = boardOfText(text))
            others.push_back(*b);
    CandidateSearch search;
    search.make = [&](std::uint64_t attempt) -> std::optional<Board> {
        // Each attempt seeds its own random source, so its board depends on the attempt number
        // alone and not on which thread runs it or when.
        LevelRandom random(firstSeed + attempt);
        return scrambleBoard(*solved, recipe.scrambleMoves, recipe.holes, random);
    };
    search.same = samePosition;
    // The search holds a pointer to others, and make refers to solved, so both must live until
    // searchCandidates returns.
    search.avoid = &others;
    search.minMoves = recipe.minMoves;
    search.maxMoves = recipe.maxMoves;
    search.limits = limits;
    search.attempts = attempts;
    const SearchOutcome found = searchCandidates(search, threads);
    if (found.status != SearchOutcome::Found)
        return std::nullopt;
    // The seed alone makes the same scramble again: from first seed 2000, attempt 17 is reported
    // as 2017.
    return GeneratedLevel{formatLevelString(found.board), found.solution, firstSeed + found.attempt};
}

SolveLimits generationLimits(const LevelRecipe& recipe)
{
    return positionLimits(recipe.proofStates);
}

int generateLevelFile(unsigned threads, const std::string& output, std::ostream& out, std::string& error)
{
    std::vector<LevelString> made;
    const std::vector<LevelRecipe>& recipes = shippedRecipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const LevelRecipe& recipe = recipes[i];
        // Recipe 1 starts at seed 1000 and recipe 2 at 2000; with 400 attempts each, their ranges
        // cannot overlap.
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
    // replaceFile returns a value only on failure, and that value is the reason.
    if (const std::optional<std::string> fault = replaceFile(output, bytes)) {
        error = "cannot write " + output + ": " + *fault;
        return ExitUsage;
    }
    out << made.size() << " levels written to " << output << "\n";
    return ExitProven;
}
