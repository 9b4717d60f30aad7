// The new-level panel: a filled box with a black frame one pixel inside, as
// the help panel has, the cursor's field in a red band, a reason in dark red.
#include "view/new_level_panel.h"

#include <cstdint>

#include "gfx/graphics_layer.h"
#include "view/game_window.h"

namespace {

constexpr std::uint32_t PanelFill = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t CursorFill = 0xC00000;
constexpr std::uint32_t ReasonInk = 0x8B0000;
constexpr int HalfWidth = 300;
constexpr int Top = 40;
constexpr int Margin = 8;
constexpr int LineHeight = 14;
constexpr int ValueColumn = 16; // characters from the left margin
constexpr const char* KeysLine = "Pfeile: Feld, Wert  Rad: Wert  Enter: machen  F10, Tab: zurück";

} // namespace

void drawNewLevelPanel(const NewLevelPanelContent& content)
{
    const int halfW = static_cast<int>(ScreenWidth / 2);
    const int x1 = halfW - HalfWidth, x2 = halfW + HalfWidth;
    const int lines = static_cast<int>(content.fields.size()) + 5;
    const int bottom = Top + 2 * Margin + LineHeight * lines;
    fillBox(x1, Top, x2, bottom, PanelFill);
    int y = Top + Margin;
    drawText(x1 + Margin, y, NewLevelPanelTitle, Black);
    y += 2 * LineHeight;
    for (std::size_t i = 0; i < content.fields.size(); ++i) {
        const bool marked = static_cast<int>(i) == content.cursor;
        const std::uint32_t ink = marked ? PanelFill : Black;
        if (marked)
            fillBox(x1 + Margin - 2, y - 3, x2 - Margin + 2, y + 10, CursorFill);
        drawText(x1 + Margin, y, content.fields[i].name, ink);
        drawText(x1 + Margin + 8 * ValueColumn, y, content.fields[i].value, ink);
        y += LineHeight;
    }
    drawText(x1 + Margin, y, content.idLine, Black);
    y += LineHeight;
    drawText(x1 + Margin, y, content.reason, ReasonInk);
    y += LineHeight;
    drawText(x1 + Margin, y, KeysLine, Black);
    drawLine(x1 + 1, Top + 1, x2 - 1, bottom - 1, Black, LineKindOutline);
}
