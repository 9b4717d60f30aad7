// The status bar at the foot of the window (level, moves, clock), the editor
// banner with the picked slot's box and tooltip, and the clock's seconds.
#include "view/status_bar.h"

#include <algorithm>
#include <cmath>

#include "core/board.h"
#include "core/game_text.h"
#include "gfx/graphics_layer.h"
#include "view/board_geometry.h"
#include "view/game_window.h"
#include "view/palette.h"

namespace {

// The field cursor moves this far per character; a glyph is only 8 wide.
constexpr int FieldPitch = 10;

// A label, then the number right-aligned in width characters while it fits.
std::string paddedField(const char* label, std::uint32_t value, std::size_t width)
{
    const std::string digits = std::to_string(value);
    return label + std::string(width - std::min(width, digits.size()), ' ') + digits;
}

std::string timeField()
{
    if (gameState.startTime > 0)
        return "Zeit: " + formatElapsed(elapsedWholeSeconds(gameState.startTime));
    return "Zeit:< WARTE >";
}

} // namespace

// The difference is wrapped modulo 2^32 as a signed whole number would be, so
// a clock set back behind startTime gives a very large count. fmod is exact on
// whole doubles, which keeps differences beyond any integer type defined too.
std::uint32_t elapsedWholeSeconds(double startTime)
{
    constexpr double Wrap = 4294967296.0;
    const double whole = std::nearbyint(clockSeconds() - startTime);
    if (!std::isfinite(whole))
        return 0;
    double wrapped = std::fmod(whole, Wrap);
    if (wrapped < 0)
        wrapped += Wrap;
    return static_cast<std::uint32_t>(wrapped);
}

void drawStatusBar()
{
    const int w = static_cast<int>(ScreenWidth);
    const int h = static_cast<int>(ScreenHeight);
    drawLine(3, h - 4, w - 4, h - 20, White, LineKindFilled);
    const std::string fields[] = {
        paddedField("LEVEL:", gameState.currentLevel, 4),
        paddedField("Schritte:", gameState.moveCount, 8),
        timeField(),
    };
    int x = 3;
    for (const std::string& text : fields) {
        drawText(x + 8, h - 15, text, Black);
        const int end = x + FieldPitch * static_cast<int>(text.size());
        drawLine(end, h - 5, end, h - 19, Black, LineKindLine);
        x = end;
    }
    drawLine(4, h - 5, w - 5, h - 19, Black, LineKindOutline);
}

void drawEditorOverlay()
{
    const int halfW = static_cast<int>(ScreenWidth / 2);
    drawLine(halfW - 96, 0, halfW + 96, 17, BannerColour, LineKindFilled);
    drawText(halfW - 48, 5, board.mode == Standard ? "LEVEL EDITOR" : "EXTEND EDITOR", White);
    drawLine(halfW - 95, 1, halfW + 95, 16, Black, LineKindOutline);

    const Selection& pick = gameState.selection;
    const int s = pick.selectedColumn;
    const int r = pick.selectedRow;
    // A pick outside the board's tables has no slot to frame.
    if (s == 0 || r == 0 || s > MaxColumns || r > MaxCapacity + 1)
        return;
    const int k = r - 1;
    const Box box = pick.targetLayerPicked ? targetBox(s, k) : slotBox(s, k);
    drawLine(box.left, box.top, box.right, box.bottom, SlotBoxColour, LineKindOutline);
    const int value = pick.targetLayerPicked ? board.target[s][k] : board.piece[s][k];
    drawText(columnX(s) - 2, slotY(k) - 8, std::to_string(s) + "x" + std::to_string(k) + ": " + std::to_string(value),
             White);
}
