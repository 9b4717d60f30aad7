// The board view: one frame painted from scratch out of the board, the
// selection and the tiles, with the status bar and the editor overlay on top.
#include "view/board_view.h"

#include <algorithm>

#include "core/board.h"
#include "gfx/graphics_layer.h"
#include "view/answer_line.h"
#include "view/board_geometry.h"
#include "view/column_box.h"
#include "view/game_window.h"
#include "view/help_panel.h"
#include "view/hint_frame.h"
#include "view/level_chooser.h"
#include "view/making_level.h"
#include "view/new_level_panel.h"
#include "view/status_bar.h"

namespace {

// The goal strip: rows 5..10 of the goal colour's piece tile, laid across
// the base tile 13 pixels below its top.
constexpr int GoalStripTop = 5;
constexpr int GoalStripBottom = 10;
constexpr int GoalStripOffset = 57;

// Tile numbers come from colours plus a fixed offset; a number outside the
// set paints nothing rather than reading past the table.
const Image* tileImage(int number)
{
    return number >= 1 && number <= TileCount ? &tileSet[number] : nullptr;
}

void blendTile(int number, int x, int y)
{
    if (const Image* tile = tileImage(number))
        blendImage(x, y, *tile);
}

int screenHeight()
{
    return static_cast<int>(ScreenHeight);
}

void paintStandardSlot(int j, int k, int x)
{
    const int c = board.piece[j][k];
    blendTile(c != 0 ? pieceTile(c) : emptySlotTile, x, slotY(k));
}

// The slot's own tile first, then its piece over it.
void paintExtendedSlot(int j, int k, int x)
{
    const int t = board.target[j][k];
    blendTile(t != 0 ? targetTile(t) : emptySlotTile, x, slotY(k));
    const int c = board.piece[j][k];
    if (c != 0)
        blendTile(overlayPieceTile(c), x, slotY(k));
}

// Slots above the capacity keep stale colours; they are never painted.
void paintColumn(int j)
{
    const bool standard = board.mode == Standard;
    const int x = columnX(j);
    const int n = std::min<int>(board.capacity[j], MaxCapacity);
    for (int k = 1; k <= n; ++k)
        (standard ? paintStandardSlot : paintExtendedSlot)(j, k, x);
    blendTile(topTile, x, slotY(n + 1));
    blendTile(baseTile, x, slotY(0));
    const int g = board.piece[j][0];
    if (const Image* strip = standard && g != 0 ? tileImage(pieceTile(g)) : nullptr)
        blendImage(x, screenHeight() - GoalStripOffset, *strip, 0, GoalStripTop, TileWidth, GoalStripBottom);
}

// A mode that is neither Standard nor Extended paints no column at all.
void paintColumns()
{
    if (board.mode != Standard && board.mode != Extended)
        return;
    const int count = std::min<int>(board.columnCount, MaxColumns);
    for (int j = 1; j <= count; ++j)
        paintColumn(j);
}

void paintSelectionBox()
{
    const int s = gameState.selection.selectedColumn;
    if (s == 0)
        return;
    drawColumnBox(s, SelectionColour);
}

} // namespace

void renderFrame(const AidsOnScreen& aids)
{
    lockScreen();
    drawLine(0, 0, static_cast<int>(ScreenWidth) - 1, screenHeight() - 1, BackgroundColour, LineKindFilled);
    if (board.columnCount > 0) {
        paintColumns();
        paintSelectionBox();
        drawHintFrame(aids.hintColumn);
    }
    drawStatusBar();
    if (gameState.editMode)
        drawEditorOverlay();
    if (aids.help)
        drawHelpPanel(*aids.help);
    if (aids.chooser)
        drawLevelChooser(*aids.chooser);
    if (aids.newLevel)
        drawNewLevelPanel(*aids.newLevel);
    if (aids.makingLevel)
        drawMakingLevel();
    if (!aids.answer.empty())
        drawAnswerLine(aids.answer);
    unlockScreen();
}
