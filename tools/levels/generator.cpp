// Level generation by scrambling solved boards; the recipes of the shipped
// levels are in level_recipes.cpp.
#include "levels/generator.h"

#include <fstream>
#include <sstream>

#include "core/level_string.h"
#include "core/moves.h"
#include "levels/commands.h"
#include "levels/level_check.h"
#include "store/level_file.h"

namespace {

bool digitsOnly(const std::string& text)
{
    for (const char ch : text)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

// One column of the notation as level string fields, or empty when malformed.
std::string columnFields(BoardMode mode, const std::string& column)
{
    const auto colon = column.find(':');
    if (colon == std::string::npos)
        return "";
    const std::string head = column.substr(0, colon);
    std::string pieces = column.substr(colon + 1);
    if (mode == Standard) {
        const auto slash = pieces.find('/');
        if (slash == std::string::npos)
            return "";
        const std::string capText = pieces.substr(slash + 1);
        pieces = pieces.substr(0, slash);
        if (head.size() != 1 || capText.empty() || !digitsOnly(head + capText + pieces))
            return "";
        const int capacity = std::stoi(capText);
        if (capacity < 1 || capacity > MaxCapacity || static_cast<int>(pieces.size()) > capacity)
            return "";
        pieces.resize(capacity, '0');
        return head + std::to_string(capacity - 1) + pieces;
    }
    const int capacity = static_cast<int>(head.size());
    if (capacity < 1 || capacity > MaxCapacity || static_cast<int>(pieces.size()) > capacity ||
        !digitsOnly(head + pieces))
        return "";
    pieces.resize(capacity, '0');
    std::string fields = std::to_string(capacity - 1);
    for (int s = 0; s < capacity; ++s) {
        fields += head[s];
        fields += pieces[s];
    }
    return fields;
}

int topSlot(const Board& b, int c)
{
    for (int s = b.capacity[c]; s >= 1; --s)
        if (b.piece[c][s] != 0)
            return s;
    return 0;
}

LevelString textOf(const Board& b)
{
    board = b;
    return formatLevelString();
}

} // namespace

std::optional<Board> boardFromColumns(BoardMode mode, const std::string& columns)
{
    std::istringstream in(columns);
    std::vector<std::string> parts;
    for (std::string part; in >> part;)
        parts.push_back(part);
    if (parts.empty() || parts.size() > static_cast<std::size_t>(MaxColumns) ||
        (mode != Standard && mode != Extended))
        return std::nullopt;
    std::string text = mode == Standard ? std::to_string(parts.size()) : "01" + std::to_string(parts.size());
    for (const std::string& part : parts) {
        const std::string fields = columnFields(mode, part);
        if (fields.empty())
            return std::nullopt;
        text += fields;
    }
    if (parseLevelString(text) != 1)
        return std::nullopt;
    return board;
}

std::uint64_t LevelRandom::next()
{
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Board scrambleBoard(const Board& solved, int moves, int holes, LevelRandom& random)
{
    Board b = solved;
    LevelMove last;
    for (int i = 0; i < moves; ++i) {
        std::vector<LevelMove> legal;
        for (int from = 1; from <= b.columnCount; ++from) {
            if (topSlot(b, from) == 0)
                continue;
            for (int to = 1; to <= b.columnCount; ++to) {
                Board probe = b;
                const bool straightBack = from == last.to && to == last.from;
                if (!straightBack && moveTopPiece(probe, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)))
                    legal.push_back(LevelMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)});
            }
        }
        if (legal.empty())
            break;
        last = legal[random.below(static_cast<int>(legal.size()))];
        moveTopPiece(b, last.from, last.to);
    }
    for (int i = 0; i < holes; ++i) {
        std::vector<int> liftable;
        for (int c = 1; c <= b.columnCount; ++c) {
            const int t = topSlot(b, c);
            if (t >= 1 && t < b.capacity[c])
                liftable.push_back(c);
        }
        if (liftable.empty())
            break;
        const int c = liftable[random.below(static_cast<int>(liftable.size()))];
        const int t = topSlot(b, c);
        b.piece[c][t + 1] = b.piece[c][t];
        b.piece[c][t] = 0;
    }
    return b;
}

std::optional<GeneratedLevel> generateLevel(const LevelRecipe& recipe, std::uint64_t firstSeed, int attempts,
                                            const std::vector<LevelString>& avoid, const SolveLimits& limits)
{
    const std::optional<Board> solved = boardFromColumns(recipe.mode, recipe.solved);
    if (!solved)
        return std::nullopt;
    std::vector<Board> others;
    for (const LevelString& text : avoid) {
        parseLevelString(text);
        others.push_back(board);
    }
    // Candidates are solved sixteen at a time on every core. Of the fitting
    // ones in the first batch that has any, the one that took the most
    // positions to prove wins (the earliest seed on a tie); a fixed batch
    // keeps the outcome the same on any number of cores.
    const unsigned threads = defaultThreads();
    constexpr int batch = 16;
    for (int done = 0; done < attempts; done += batch) {
        std::vector<Board> candidates;
        std::vector<std::uint64_t> seeds;
        for (int i = done; i < std::min(attempts, done + batch); ++i) {
            LevelRandom random(firstSeed + static_cast<std::uint64_t>(i));
            const Board b = scrambleBoard(*solved, recipe.scrambleMoves, recipe.holes, random);
            if (judgeBoard(b) == 1)
                continue;
            bool repeated = false;
            for (const Board& o : others)
                repeated = repeated || samePosition(o, b);
            for (const Board& o : candidates)
                repeated = repeated || samePosition(o, b);
            if (repeated)
                continue;
            candidates.push_back(b);
            seeds.push_back(firstSeed + static_cast<std::uint64_t>(i));
        }
        const std::vector<SolveResult> results = solveBoards(candidates, limits, threads);
        std::optional<std::size_t> pick;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const SolveResult& r = results[i];
            const int length = static_cast<int>(r.moves.size());
            if (r.status == SolveStatus::Optimal && length >= recipe.minMoves && length <= recipe.maxMoves &&
                (!pick || r.states > results[*pick].states))
                pick = i;
        }
        if (pick)
            return GeneratedLevel{textOf(candidates[*pick]), results[*pick], seeds[*pick]};
    }
    return std::nullopt;
}

SolveLimits generationLimits(const LevelRecipe& recipe)
{
    SolveLimits limits;
    limits.maxStates = recipe.proofStates;
    limits.maxSeconds = 1e9;
    limits.threads = 1; // the choice of a candidate depends on the positions counted
    return limits;
}

int generateLevelFile(std::ostream& out, std::string& error)
{
    std::vector<LevelString> made;
    const std::vector<LevelRecipe>& recipes = shippedRecipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const LevelRecipe& recipe = recipes[i];
        const auto level = generateLevel(recipe, 1000 * (i + 1), 400, made, generationLimits(recipe));
        if (!level) {
            error = "no level found for recipe " + std::to_string(i + 1) + " (" + recipe.idea + ")";
            return ExitUsage;
        }
        out << "level " << i + 1 << ": " << recipe.idea << ": fewest moves " << level->solution.moves.size()
            << ", " << level->solution.states << " states, seed " << level->seed << ": " << level->text
            << std::endl;
        made.push_back(level->text);
    }
    if (!std::ofstream(LevelFileName, std::ios::trunc)) {
        error = std::string("cannot write ") + LevelFileName;
        return ExitUsage;
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        gameState.currentLevel = static_cast<std::uint32_t>(i + 1);
        if (!writeLevelRecord(made[i])) {
            error = std::string("cannot write ") + LevelFileName;
            return ExitUsage;
        }
    }
    out << made.size() << " levels written to " << LevelFileName << "\n";
    return ExitProven;
}
