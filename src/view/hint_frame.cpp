// The hint frame: one column number, kept here so every frame repaints it
// until the game hides it.
#include "view/hint_frame.h"

#include "core/board.h"
#include "view/board_view.h"

namespace {

int framedColumn = 0;

} // namespace

void showHintFrame(int column)
{
    framedColumn = column;
}

void hideHintFrame()
{
    framedColumn = 0;
}

int hintFrameColumn()
{
    return framedColumn;
}

void drawHintFrame()
{
    if (framedColumn > 0 && framedColumn <= board.columnCount)
        drawColumnBox(framedColumn, HintColour);
}
