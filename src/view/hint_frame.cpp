// The hint frame: drawn around the column the game names, in every frame
// until it names none. Beside the green frame the destination gets an
// arrow of its own shape, so the hint reads without telling colours apart.
#include "view/hint_frame.h"

#include <algorithm>
#include <iterator>

#include "core/board.h"
#include "gfx/graphics_layer.h"
#include "view/board_geometry.h"
#include "view/column_box.h"

namespace {

// The arrow's fill as half widths per row around the tile's middle, top row
// first: a shaft, then a head narrowing to its point. With its outline it
// takes 20 rows, which fit above the head of a column of ten slots.
constexpr int ArrowRows[] = {4, 4, 4, 4, 4, 4, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
constexpr int ArrowRowCount = static_cast<int>(std::size(ArrowRows));
constexpr int TileMiddle = 45;
constexpr int ArrowGap = 3; // rows between the fill's point and the head tile

int arrowHalfWidth(int row)
{
    return row >= 0 && row < ArrowRowCount ? ArrowRows[row] : -1;
}

// Above the column's head, pointing down into it, outlined one pixel all
// round: each outline row is as wide as the fill rows it touches, plus one.
void drawHintArrow(int column)
{
    const int middle = columnX(column) + TileMiddle;
    const int top = slotY(board.capacity[column] + 1) - ArrowGap - ArrowRowCount + 1;
    for (int row = -1; row <= ArrowRowCount; ++row) {
        const int w = std::max({arrowHalfWidth(row - 1), arrowHalfWidth(row), arrowHalfWidth(row + 1)}) + 1;
        fillBox(middle - w, top + row, middle + w, top + row, HintArrowOutline);
    }
    for (int row = 0; row < ArrowRowCount; ++row)
        fillBox(middle - ArrowRows[row], top + row, middle + ArrowRows[row], top + row, HintArrowFill);
}

} // namespace

void drawHintFrame(int column)
{
    if (column <= 0 || column > board.columnCount)
        return;
    drawColumnBox(column, HintColour);
    drawHintArrow(column);
}
