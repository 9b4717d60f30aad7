// The board's geometry in the 900 x 400 window: which column and row a click
// falls on at the edges of the area, and the boxes drawn around a column and
// a slot.
#include <gtest/gtest.h>

#include "view/board_geometry.h"
#include "view/game_window.h"

namespace {

class BoardGeometryTest : public ::testing::Test {
protected:
    // The window size is global state, and the numbers expected below hold for this size only.
    void SetUp() override
    {
        ScreenWidth = 900;
        ScreenHeight = 400;
    }
};

// One click position and the cell expected for it; the name is printed when the case fails.
struct CellCase {
    const char* name;
    int x;
    int y;
    int column;
    int row;
};

TEST_F(BoardGeometryTest, PointsFallOnTheColumnAndRowAroundThem)
{
    // Columns are 100 pixels wide from x = 46, counted from 1: (5000 - 46) / 100 + 1 gives 50, so
    // a caller must check the upper end itself. Rows count upwards and fit a height of 28: y = 300
    // gives (358 - 300) / 28 + 1 = 3. A miss on either axis gives 0 for both, but row 0 is also a
    // real row, so only column 0 marks a miss.
    const CellCase cases[] = {
        {.name = "left of the first box", .x = 45, .y = 300, .column = 0, .row = 0},
        {.name = "first box's left edge", .x = 46, .y = 300, .column = 1, .row = 3},
        {.name = "last pixel of column 1", .x = 145, .y = 300, .column = 1, .row = 3},
        {.name = "first pixel of column 2", .x = 146, .y = 300, .column = 2, .row = 3},
        {.name = "far right, no column check", .x = 5000, .y = 300, .column = 50, .row = 3},
        {.name = "above the area", .x = 100, .y = 9, .column = 0, .row = 0},
        {.name = "top of the area", .x = 100, .y = 10, .column = 1, .row = 13},
        {.name = "foot of the boxes", .x = 100, .y = 365, .column = 1, .row = 0},
        {.name = "below the boxes", .x = 100, .y = 366, .column = 0, .row = 0},
        {.name = "lowest pixel of row 1", .x = 100, .y = 358, .column = 1, .row = 1},
        {.name = "highest pixel of row 0", .x = 100, .y = 359, .column = 1, .row = 0},
        {.name = "negative x", .x = -1000, .y = 300, .column = 0, .row = 0},
    };
    for (const CellCase& c : cases) {
        const BoardCell cell = boardCellAt(c.x, c.y);
        EXPECT_EQ(cell.column, c.column) << c.name;
        EXPECT_EQ(cell.row, c.row) << c.name;
    }
}

TEST_F(BoardGeometryTest, BoxesFrameTheColumnAndItsSlots)
{
    // The edges are inclusive: 146 to 245 are exactly the 100 pixels that clicks assign to column
    // 2.
    const Box column = columnBox(2);
    EXPECT_EQ(column.left, 146);
    EXPECT_EQ(column.top, 25);
    EXPECT_EQ(column.right, 245);
    EXPECT_EQ(column.bottom, 365);

    const Box slot = slotBox(2, 1);
    EXPECT_EQ(slot.left, 146);
    EXPECT_EQ(slot.top, 302);
    EXPECT_EQ(slot.right, 245);
    EXPECT_EQ(slot.bottom, 330);

    // The target box keeps the height of the slot and is 30 pixels narrower on either side.
    const Box target = targetBox(2, 1);
    EXPECT_EQ(target.left, 176);
    EXPECT_EQ(target.top, 302);
    EXPECT_EQ(target.right, 215);
    EXPECT_EQ(target.bottom, 330);
}

} // namespace
