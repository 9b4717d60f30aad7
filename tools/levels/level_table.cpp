// The table page as farbstapel-levels table writes it.
#include "levels/level_table.h"

// The order of the tests decides: a malformed level is named so before its solution is looked at,
// and a duplicate points to the earlier level's number instead of giving a result. A duplicateOf
// of 0 means none, which works because levels are numbered from 1.
std::string fewestMovesText(const LevelFinding& f)
{
    if (!f.malformed.empty())
        return "malformed";
    if (f.duplicateOf != 0)
        return "duplicate of " + std::to_string(f.duplicateOf);
    switch (f.solution.status) {
    case SolveStatus::Optimal:
        return std::to_string(f.solution.moves.size());
    case SolveStatus::Unsolvable:
        return "unsolvable";
    case SolveStatus::Unproven:
        // Leaves the switch for the lower bound below, the one thing known without a proof.
        break;
    }
    return "at least " + std::to_string(f.solution.lowerBound) + ", not proven";
}

// titles must have the same value here and in levelTableRow: the head has six columns with it and
// five without, and a row of the other width would not line up.
std::string levelTableHead(const std::string& heading, const std::string& command, bool titles)
{
    return "# " + heading +
        "\n"
        "\n"
        "Written by `" +
        command +
        "`. \"Fewest moves\" is the proven optimum under the game's own move rule and solved "
        "test; the level string is what `import` takes.\n"
        "\n" +
        (titles ? "| Level | Title | Mode | Columns | Fewest moves | Level string |\n|---:|---|---|---:|---:|---|\n"
                : "| Level | Mode | Columns | Fewest moves | Level string |\n|---:|---|---:|---:|---|\n");
}

std::string levelTableRow(const LevelFinding& f, bool titles)
{
    // A pipe in a title would end its cell.
    std::string title;
    // The title "a|b" becomes "a\|b", which Markdown shows as a plain pipe.
    for (const char c : f.title)
        title += c == '|' ? std::string("\\|") : std::string(1, c);
    return "| " + std::to_string(f.number) + " | " + (titles ? title + " | " : "") + modeName(f.parsed.board.mode) +
        " | " + std::to_string(f.parsed.board.columnCount) + " | " + fewestMovesText(f) + " | `" + f.text + "` |\n";
}
