// The level chooser: a page of numbered cells over the whole window, one per
// level, each marked unsolved ("-"), solved ("+"), solved without a hint in
// the proven fewest moves ("*", a star) or proven unsolvable ("x"), with an
// "h" when the best solve used a hint, or with no mark while its record is
// still being read; a line for the level under the cursor and a summary line
// below. On request a second title line holds a row of choices for new
// levels, "Neu:", the one chosen bracketed, and the state of the daily
// level after it. Pages of long level numbers have fewer, wider cells. The
// game fills in the contents; every frame paints them while the game has
// the chooser open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The page while no level number has more than five digits.
constexpr int ChooserColumns = 20;
constexpr int ChooserRows = 10;
constexpr std::uint32_t LevelsPerPage = ChooserColumns * ChooserRows;

// Bits of a level's mark.
constexpr std::uint8_t MarkSolved = 1;
constexpr std::uint8_t MarkStar = 2;
constexpr std::uint8_t MarkHint = 4;
constexpr std::uint8_t MarkUnread = 8;
constexpr std::uint8_t MarkUnsolvable = 16;

// Levels first to first + count - 1, all of one mark.
struct MarkRun {
    std::uint32_t first = 1;
    std::uint32_t count = 0;
    std::uint8_t mark = 0;
};

struct ChooserContent {
    std::uint32_t levels = 0;
    // In order from level 1, alike neighbours in one run, so that a file of
    // two thousand million records, mostly holes, costs a few runs.
    std::vector<MarkRun> marks;
    std::uint32_t currentLevel = 0; // outlined
    std::uint32_t cursor = 0;       // its page is shown; 0 with no levels
    std::string cursorLine;
    std::string summaryLine;
    bool choicesShown = false;
    std::vector<std::string> choices; // labels in the font's characters
    int chosenChoice = -1;            // bracketed; -1 for none
    std::string dailyState;           // after the row, while it is shown
};

// Cells a row of the content's pages, and cells a page: fewer for level
// numbers of more than five digits, so that each fits its cell.
int chooserColumns(const ChooserContent& content);
std::uint32_t levelsPerPage(const ChooserContent& content);

// The run of marks holding level 1 .. levels.
std::size_t chooserRunOf(const ChooserContent& content, std::uint32_t level);

// The level of the cell under (x, y) on the page shown, 0 for none.
std::uint32_t chooserLevelAt(const ChooserContent& content, int x, int y);

// The choice under (x, y) while the row is shown, -1 for none.
int chooserChoiceAt(const ChooserContent& content, int x, int y);

// Part of renderFrame: the chooser over everything else.
void drawLevelChooser(const ChooserContent& content);
