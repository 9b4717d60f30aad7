// Where the board lies in the window: the columns, their slots, the boxes
// drawn around them, and which column and row a point falls on. The view
// draws with these and play hit-tests with them, so they live only here.
#pragma once

// Pixel rectangles with both edges included, as drawLine takes them.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

// A point on the board: column from 1 (0 for a point off the columns' area)
// and row from 0 up, row 1 being the base (slot 0) and row k + 1 slot k.
struct BoardCell {
    int column;
    int row;
};

int columnX(int j);
int slotY(int k);

// The selection box around column j.
Box columnBox(int j);

// The editor's box around slot k of column j, and the narrower one around
// that slot's target.
Box slotBox(int j, int k);
Box targetBox(int j, int k);

// The cell under (x, y), whatever the board holds; no column is checked
// against the board's column count here.
BoardCell boardCellAt(int x, int y);
