// docs/levels.md as farbstapel-levels table writes it.
#include "levels/level_table.h"

#include <cstdio>

namespace {

// Writes the levels page as Markdown text: a fixed heading, one row per finding and a closing list
// of pictures. The caller joins the three parts in that order, and no state is kept between them.
// The last cell of a row tests for a malformed record first, because only well-formed ones have a
// meaningful solution.
std::string fewestMoves(const LevelFinding& f)
{
    if (!f.malformed.empty())
        return "malformed";
    // Record numbers start at 1, so 0 can mean that there is no earlier twin.
    if (f.duplicateOf != 0)
        return "duplicate of " + std::to_string(f.duplicateOf);
    switch (f.solution.status) {
    case SolveStatus::Optimal:
        return std::to_string(f.solution.moves.size());
    case SolveStatus::Unsolvable:
        return "unsolvable";
    case SolveStatus::Unproven:
        break;
    }
    return "at least " + std::to_string(f.solution.lowerBound) + ", not proven";
}

std::string pictureName(unsigned level)
{
    // Two digits are a minimum: 9 gives level-09.png and 120 gives level-120.png.
    char name[32];
    std::snprintf(name, sizeof name, "level-%02u.png", level);
    return name;
}

} // namespace

const std::vector<unsigned>& pictureLevels()
{
    static const std::vector<unsigned> levels{1, 9, 30, 40, 80, 120};
    return levels;
}

std::string levelTableHead()
{
    return "# The shipped levels\n"
           "\n"
           "`data/levels.dat` as `farbstapel-levels table data/levels.dat` writes this\n"
           "page; a test fails when the two differ. \"Fewest moves\" is the proven optimum\n"
           "under the game's own move rule and solved test. The levels come from\n"
           "`farbstapel-levels generate` (see the README, \"Tools for level authors\").\n"
           "\n"
           "| Level | Mode | Columns | Fewest moves |\n"
           "|---:|---|---:|---:|\n";
}

std::string levelTableRow(const LevelFinding& f)
{
    // The four cells must match the columns of levelTableHead.
    return "| " + std::to_string(f.number) + " | " + modeName(f.parsed.board.mode) + " | " +
        std::to_string(f.parsed.board.columnCount) + " | " + fewestMoves(f) + " |\n";
}

std::string levelTableTail(std::uint64_t levels)
{
    std::string md = "\n"
                     "## Pictures\n"
                     "\n"
                     "Drawn with the game's own board view and the shipped tiles by\n"
                     "`farbstapel-levels render <level string> docs/level-NN.png --level NN`:\n"
                     "\n";
    // A file of 40 levels shows pictures 1, 9, 30 and 40, so no link points past its end.
    for (const unsigned level : pictureLevels())
        if (level <= levels)
            md += "![Level " + std::to_string(level) + "](" + pictureName(level) + ")\n\n";
    return md;
}
