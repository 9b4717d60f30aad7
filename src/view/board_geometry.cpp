// The board's geometry in a window of ScreenHeight rows: columns 100 pixels
// apart, slots a tile high stacked up from 70 pixels above the foot.
#include "view/board_geometry.h"

#include "view/game_window.h"

namespace {

constexpr int ColumnPitch = 100;

int screenHeight()
{
    return static_cast<int>(ScreenHeight);
}

// A column's box reaches 4 pixels left of its tiles and 95 to the right,
// from 25 pixels below the top down to 35 above the foot.
constexpr int BoxLeft = 4;
constexpr int BoxRight = 95;
constexpr int BoxTop = 25;
constexpr int BoxFootMargin = 35;

} // namespace

int columnX(int j)
{
    return ColumnPitch * (j - 1) + 50;
}

int slotY(int k)
{
    return screenHeight() - 70 - TileHeight * k;
}

Box columnBox(int j)
{
    return {columnX(j) - BoxLeft, BoxTop, columnX(j) + BoxRight, screenHeight() - BoxFootMargin};
}

Box slotBox(int j, int k)
{
    return {columnX(j) - BoxLeft, slotY(k), columnX(j) + BoxRight, slotY(k) + TileHeight};
}

// The target's box is the middle of the slot's tile.
Box targetBox(int j, int k)
{
    constexpr int TargetBoxLeft = 26;
    constexpr int TargetBoxRight = 65;
    return {columnX(j) + TargetBoxLeft, slotY(k), columnX(j) + TargetBoxRight, slotY(k) + TileHeight};
}

// Clicks count from the first box's left edge, from 10 pixels below the top
// down to the boxes' foot; rows are a tile high, counted up from 14 pixels
// above the window's foot.
BoardCell boardCellAt(int x, int y)
{
    constexpr int HitTop = 10;
    constexpr int RowFootMargin = 14;
    const int h = screenHeight();
    const int left = columnX(1) - BoxLeft;
    if (x < left || y < HitTop || y > h - BoxFootMargin)
        return {0, 0};
    return {(x - left) / ColumnPitch + 1, (h - RowFootMargin - y) / TileHeight};
}
