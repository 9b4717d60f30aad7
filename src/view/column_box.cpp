// The column's box, where board_geometry places it.
#include "view/column_box.h"

#include "gfx/graphics_layer.h"
#include "view/board_geometry.h"

void drawColumnBox(int s, std::uint32_t colour)
{
    const Box box = columnBox(s);
    drawLine(box.left, box.top, box.right, box.bottom, colour, LineKindOutline);
}
