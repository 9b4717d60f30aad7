// Level string parsing and formatting: result codes, the partial board a
// malformed text leaves, and the normal form that import compares and stores.
#include <gtest/gtest.h>

#include <string>

#include "core/board.h"
#include "core/level_string.h"

namespace {

// A column of capacity 1 with nothing in it takes three digits in both forms, so zeros(24) spells
// eight such columns and zeros(9) three.
std::string zeros(std::size_t n)
{
    return std::string(n, '0');
}

std::string repeat(const std::string& part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// The parser writes to the global board, which outlives a test, so each test starts from a reset
// one.
class LevelStringTest : public ::testing::Test {
protected:
    void SetUp() override { resetGameData(); }
};

struct ParseCase {
    const char* name;
    std::string before; // parsed first, when not empty
    std::string text;
    // 1 for a text read to its end; the negative codes tell where reading stopped, as -4 for
    // "3121", whose first column lacks its second slot.
    int result;
    // What the board formats to after the parse, failed or not; empty when the marker after a
    // leading 0 is neither 0 nor 1.
    std::string normalForm;
};

// A standard text is the column count, then for each column its goal, its capacity less one and
// its slots: "31212022210000" splits into 3, 12 120, 22 210, 00 0. An extended one starts with 01
// and the count, and each column is its capacity less one, then a target and piece pair for each
// slot: "0121300010300" splits into 01 2, 1 30 00, 1 03 00.
const ParseCase cases[] = {
    {"standard example", "", "31212022210000", 1, "31212022210000"},
    {"extended example", "", "0121300010300", 1, "0121300010300"},
    {"empty at start keeps eight columns", "", "", -1, "8" + zeros(24)},
    {"empty after five columns keeps five", "5" + zeros(15), "", -1, "5" + zeros(15)},
    {"lone zero", "", "0", -1, "0"},
    {"extended without columns", "", "010", 1, "010"},
    {"extended without a count digit", "", "01", -2, "010"},
    {"extended too short for three columns", "", "0130", -2, "013" + zeros(9)},
    {"letters read as zeros", "", "abc", -6, "0"},
    {"marker followed by 0", "", "00", -6, "0"},
    {"marker followed by 2", "", "02", -6, ""},
    {"marker followed by 9", "", "09", -6, ""},
    {"too short for three columns", "", "312", -2, "3" + zeros(9)},
    {"single count digit", "", "1", -2, "1000"},
    {"second column has no capacity", "", "20001", -3, "2000100"},
    {"slot missing", "", "3121", -4, "312100000000"},
    {"new level of the editor", "", "100", -4, "1000"},
    {"extended column missing", "", "012000", -3, "012000000"},
    {"extended target missing", "", "0111", -4, "01110000"},
    {"extended piece missing", "", "01203", -5, "012030000"},
    {"space as goal colour", "", "3 212022210000", 1, "30212022210000"},
    {"trailing characters vanish", "", "31212022210000xyz", 1, "31212022210000"},
    {"count digit 9 reads eight columns", "", "9" + repeat("005", 9), 1, "8" + repeat("005", 8)},
    {"lone count digit 9", "", "9", -2, "8" + zeros(24)},
    {"extended count digit 9", "", "019" + repeat("035", 9), 1, "018" + repeat("035", 8)},
    {"colour digit 9 kept", "", "1909", 1, "1909"},
};

TEST_F(LevelStringTest, ResultsAndNormalForms)
{
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, but an empty text keeps the column count it finds:
        // without this reset the third case would inherit two columns from the second.
        resetGameData();
        if (!c.before.empty())
            parseLevelString(c.before);
        EXPECT_EQ(parseLevelString(c.text), c.result);
        const LevelString normal = formatLevelString();
        // Checked after failures too: "3121" stops with -4, yet formats as "312100000000", its
        // unread slots and columns filled with zeros.
        EXPECT_EQ(normal, c.normalForm);
        EXPECT_LE(board.columnCount, MaxColumns);
        // A normal form is its own normal form. The empty one is left out:
        // parsing it keeps whatever column count the board had.
        if (!normal.empty()) {
            parseLevelString(normal);
            EXPECT_EQ(formatLevelString(), normal);
        }
    }
}

// A board of one's own reads and writes exactly as the global one does, and
// the global board is never touched.
TEST_F(LevelStringTest, OwnBoardGivesTheSameAndLeavesTheGlobalOne)
{
    ASSERT_EQ(parseLevelString("31212022210000"), 1);
    const Board screen = board;
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board own = screen;
        // The copy brings three columns from the screen's board, while the case with an empty text
        // and nothing before it expects eight. The copied pieces stay, so that case also shows
        // that an empty text clears them.
        own.columnCount = MaxColumns;
        if (!c.before.empty())
            parseLevelString(own, c.before);
        EXPECT_EQ(parseLevelString(own, c.text), c.result);
        EXPECT_EQ(formatLevelString(own), c.normalForm);
        // Inside the loop, so that a change to the global board is reported under the case that
        // made it.
        EXPECT_EQ(formatLevelString(), "31212022210000");
    }
}

TEST_F(LevelStringTest, StandardExampleFillsTheBoard)
{
    ASSERT_EQ(parseLevelString("31212022210000"), 1);
    EXPECT_EQ(board.mode, Standard);
    EXPECT_EQ(board.columnCount, 3);
    // Columns count from 1, so entry 0 is filler. The goal is kept in slot 0 of the piece layer,
    // below the slots proper.
    const int goal[] = {0, 1, 2, 0};
    const int capacity[] = {0, 3, 3, 1};
    const int pieces[4][4] = {{}, {0, 1, 2, 0}, {0, 2, 1, 0}, {0, 0, 0, 0}};
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(board.piece[c][0], goal[c]);
        EXPECT_EQ(board.capacity[c], capacity[c]);
        // Bounded by the expected capacity, not the parsed one, so a wrong parse can't lead past
        // the local table.
        for (int s = 1; s <= capacity[c]; ++s)
            EXPECT_EQ(board.piece[c][s], pieces[c][s]);
    }
}

TEST_F(LevelStringTest, ExtendedExampleFillsTargetsAndPieces)
{
    ASSERT_EQ(parseLevelString("0121300010300"), 1);
    EXPECT_EQ(board.mode, Extended);
    EXPECT_EQ(board.columnCount, 2);
    EXPECT_EQ(board.capacity[1], 2);
    EXPECT_EQ(board.capacity[2], 2);
    EXPECT_EQ(board.target[1][1], 3);
    EXPECT_EQ(board.piece[1][1], 0);
    EXPECT_EQ(board.target[2][1], 0);
    EXPECT_EQ(board.piece[2][1], 3);
    // The second slot of both columns, target and piece: the 00 pair that ends each column's
    // digits.
    EXPECT_EQ(board.target[1][2] + board.piece[1][2] + board.target[2][2] + board.piece[2][2], 0);
}

TEST_F(LevelStringTest, FailureKeepsTheFieldsReadSoFar)
{
    EXPECT_EQ(parseLevelString("3121"), -4);
    EXPECT_EQ(board.columnCount, 3);
    EXPECT_EQ(board.piece[1][0], 1);
    EXPECT_EQ(board.capacity[1], 3);
    EXPECT_EQ(board.piece[1][1], 1);
    // Column 2 was never reached and has the capacity of a cleared column, 1.
    EXPECT_EQ(board.capacity[2], 1);

    EXPECT_EQ(parseLevelString("02"), -6);
    // The unknown marker is stored as the mode before the parse gives up, and the three columns of
    // the text before are gone.
    EXPECT_EQ(board.mode, 2);
    EXPECT_EQ(board.columnCount, 0);
}

TEST_F(LevelStringTest, ParseClearsEveryColumnFirst)
{
    // Fills all eight columns with ten slots of 7 and a goal of 1; the extended text after it then
    // puts a 3 in the target layer, so both layers have something to clear.
    parseLevelString("8" + repeat("19" + std::string(10, '7'), 8));
    parseLevelString("0121300010300");
    parseLevelString("1000");
    // Runs over all the columns, though "1000" has just one: leftovers beyond the column count
    // must go as well.
    for (int c = 1; c <= MaxColumns; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(board.capacity[c], 1);
        for (int s = 0; s <= MaxCapacity; ++s) {
            EXPECT_EQ(board.piece[c][s], 0);
            EXPECT_EQ(board.target[c][s], 0);
        }
    }
}

// A ninth column would lie past the end of the piece layer, inside the
// target layer; nothing of it may be stored anywhere.
TEST_F(LevelStringTest, NinthColumnIsNeverStored)
{
    // Goal and slot are 9 in each column, so a stray write of the ninth would show as a value
    // other than 0.
    ASSERT_EQ(parseLevelString("9" + repeat("909", 9)), 1);
    EXPECT_EQ(board.columnCount, MaxColumns);
    for (int c = 0; c <= MaxColumns; ++c)
        for (int s = 0; s <= MaxCapacity; ++s)
            EXPECT_EQ(board.target[c][s], 0) << c << "," << s;
    for (int s = 0; s <= MaxCapacity; ++s)
        EXPECT_EQ(board.piece[0][s], 0);
}

} // namespace
