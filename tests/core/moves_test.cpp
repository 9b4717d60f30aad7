// The move rule and the solved tests, played as level strings and move lists,
// and the clock that the first counted move starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "core/board.h"
#include "core/level_string.h"
#include "core/moves.h"

namespace {

// The columns are bytes so that a case can name ones off the board, such as 0 or 255. The result
// is what tryMove must return: 1 when the move leaves the board solved, otherwise -1.
struct Move {
    std::uint8_t from;
    std::uint8_t to;
    int result;
};

struct MoveCase {
    const char* name;
    std::string level;
    std::vector<Move> moves;
    std::string after;
    std::uint32_t moveCount;
};

class MovesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGameData();
        useVirtualClock(1000.0);
    }
    void TearDown() override { useWallClock(); }
};

TEST_F(MovesTest, PlayedLevels)
{
    const std::string example = "31212022210000";
    // The first case parks a piece of column 1 in column 3, fills column 1 from column 2 and then
    // brings the parked piece to column 2; its string ends up changed in two digits, one 2 turned
    // 1 and one 1 turned 2. Refused moves leave moveCount alone, while a move from an empty column
    // raises it without changing the board.
    const MoveCase cases[] = {
        {"standard example solved in three", example, {{1, 3, -1}, {2, 1, -1}, {3, 2, 1}}, "31211022220000", 3},
        {"extended example solved in one", "0121300010300", {{2, 1, 1}}, "0121330010000", 1},
        {"refused moves change nothing",
         example,
         {{2, 2, -1}, {0, 1, -1}, {1, 0, -1}, {0, 0, -1}, {4, 1, -1}, {1, 4, -1}, {255, 1, -1}},
         example,
         0},
        {"full top slot refuses even above a hole", "202102003", {{2, 1, -1}, {1, 2, -1}}, "202102003", 0},
        {"piece lands above the topmost, the hole stays", "202010003", {{2, 1, 1}}, "202013000", 1},
        {"source gives its topmost piece above a hole", "2020400100", {{1, 2, 1}}, "2020000140", 1},
        {"move from an empty column is counted", example, {{3, 1, -1}}, example, 1},
        {"empty board is solved by any move", "2000000", {{1, 2, 1}}, "2000000", 1},
        {"stray colour in a goal column keeps it unsolved", "311150000100", {{2, 3, -1}, {1, 3, 1}}, "311100000150", 2},
        {"shared goal colour", "321202120002", {{1, 2, -1}, {3, 1, 1}}, "321202122000", 2},
        {"extended wrong colour on a target", "012030004", {{2, 1, -1}}, "012034000", 1},
        {"extended without targets is solved by any move", "012000005", {{2, 1, 1}}, "012005000", 1},
        {"extended empty source first", "0121300010300", {{1, 2, -1}, {2, 1, 1}}, "0121330010000", 2},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The board and gameState are shared by all cases, so each starts from a reset and its
        // moveCount covers its own moves alone.
        resetGameData();
        ASSERT_EQ(parseLevelString(c.level), 1);
        for (const Move& m : c.moves)
            EXPECT_EQ(tryMove(m.from, m.to), m.result) << int(m.from) << "->" << int(m.to);
        EXPECT_EQ(formatLevelString(), c.after);
        EXPECT_EQ(gameState.moveCount, c.moveCount);
    }
}

TEST_F(MovesTest, EightEmptyColumnsOfAnEmptyFileAreSolvedByTheFirstMove)
{
    parseLevelString("");
    ASSERT_EQ(board.columnCount, 8);
    EXPECT_EQ(tryMove(3, 7), 1);
    EXPECT_EQ(gameState.moveCount, 1u);
}

TEST_F(MovesTest, ClockStartsAtTheFirstCountedMove)
{
    parseLevelString("31212022210000");
    EXPECT_EQ(tryMove(2, 2), -1);
    EXPECT_EQ(gameState.startTime, 0);
    EXPECT_EQ(tryMove(3, 1), -1); // from the empty column: counted
    EXPECT_EQ(gameState.startTime, 1000.0);
    // Moves the virtual clock on, so that a start time written again by the next counted move
    // would no longer read 1000.0.
    sleepMs(1500);
    EXPECT_EQ(tryMove(1, 3), -1);
    EXPECT_EQ(gameState.startTime, 1000.0);
    EXPECT_EQ(gameState.moveCount, 2u);
}

TEST_F(MovesTest, EntriesBeyondTheBoardTakeNoPart)
{
    parseLevelString("1101");
    // Wrong colours are planted outside the playable range; judgeBoard must stop at the capacity
    // and the column count and still return 1.
    board.piece[1][2] = 2; // above the capacity
    board.piece[2][0] = 3; // a column beyond the count
    board.piece[2][1] = 1;
    EXPECT_EQ(judgeBoard(board), 1);

    parseLevelString("011033");
    board.target[1][2] = 5;
    board.target[2][1] = 5;
    EXPECT_EQ(judgeBoard(board), 1);
    // This slot is on the board, so the verdict turns to -1, which shows that the 1 before it did
    // not come from overlooking pieces.
    board.piece[1][1] = 4;
    EXPECT_EQ(judgeBoard(board), -1);
}

TEST_F(MovesTest, OtherModesAreNeverSolved)
{
    parseLevelString("0121330010000");
    ASSERT_EQ(judgeBoard(board), 1);
    // The same layout was judged solved just above, so the mode alone makes the difference. The
    // move below still counts.
    board.mode = 2;
    EXPECT_EQ(judgeBoard(board), -1);
    EXPECT_EQ(tryMove(2, 1), -1);
    EXPECT_EQ(gameState.moveCount, 1u);
}

} // namespace
