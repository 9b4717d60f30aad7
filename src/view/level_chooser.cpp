// The level chooser's page: cells 40 x 26 pixels on a 44 x 30 grid, so the
// cursor's two-pixel red frame fits in the gap. Colour and mark tell the
// state both, so neither alone is needed to read it; each cell's ink stands
// out from its fill by at least 4.5:1.
#include "view/level_chooser.h"

#include <algorithm>

#include "gfx/font8x8.h"
#include "gfx/graphics_layer.h"
#include "view/game_window.h"
#include "view/palette.h"

namespace {

constexpr int GridX = 10;
constexpr int GridY = 30;
constexpr int PitchX = 44;
constexpr int PitchY = 30;
constexpr int CellW = 40;
constexpr int CellH = 26;
constexpr int GlyphSize = 8;

constexpr int TitleY = 11;
// The choices start two cells after the title's twelve and keep three apart,
// room for the brackets.
constexpr int ChoicesX = GridX + GlyphSize * 14;
constexpr int ChoiceGap = GlyphSize * 3;
constexpr int ChoiceReach = 4; // pixels above and below the glyphs that still hit
constexpr int CursorLineY = 342;
constexpr int SummaryLineY = 358;
constexpr int KeysLineY = 378;

std::uint32_t firstOnPage(const ChooserContent& content)
{
    return content.cursor == 0 ? 1 : (content.cursor - 1) / LevelsPerPage * LevelsPerPage + 1;
}

void drawCell(const ChooserContent& content, std::uint32_t level, int x, int y)
{
    const std::uint8_t mark = content.marks[chooserRunOf(content, level)].mark;
    const bool star = mark & MarkStar;
    const bool solved = mark & MarkSolved;
    const bool unsolvable = mark & MarkUnsolvable;
    const std::uint32_t ink = star ? Black : White;
    const std::uint32_t fill = star ? StarFill : solved ? SolvedFill : unsolvable ? UnsolvableFill : UnsolvedFill;
    fillBox(x, y, x + CellW - 1, y + CellH - 1, fill);
    const std::string number = std::to_string(level);
    drawText(x + (CellW - GlyphSize * static_cast<int>(number.size())) / 2, y + 3, number, ink);
    if (!(mark & MarkUnread))
        drawText(x + 4, y + 15, star ? "*" : solved ? "+" : unsolvable ? "x" : "-", ink);
    if (mark & MarkHint)
        drawText(x + CellW - 4 - GlyphSize, y + 15, "h", ink);
    // In the ink, as white on gold would hardly show.
    if (level == content.currentLevel)
        drawLine(x, y, x + CellW - 1, y + CellH - 1, ink, LineKindOutline);
    if (level == content.cursor) {
        drawLine(x - 1, y - 1, x + CellW, y + CellH, CursorColour, LineKindOutline);
        drawLine(x - 2, y - 2, x + CellW + 1, y + CellH + 1, CursorColour, LineKindOutline);
    }
}

int choiceWidth(const std::string& label)
{
    return GlyphSize * static_cast<int>(textCells(label));
}

void drawChoices(const ChooserContent& content)
{
    int x = ChoicesX;
    for (std::size_t i = 0; i < content.choices.size(); ++i) {
        const std::string& label = content.choices[i];
        drawText(x, TitleY, label, White);
        if (static_cast<int>(i) == content.chosenChoice) {
            drawText(x - GlyphSize, TitleY, "[", White);
            drawText(x + choiceWidth(label), TitleY, "]", White);
        }
        x += choiceWidth(label) + ChoiceGap;
    }
}

} // namespace

std::size_t chooserRunOf(const ChooserContent& content, std::uint32_t level)
{
    const auto after = std::upper_bound(content.marks.begin(), content.marks.end(), level,
                                        [](std::uint32_t l, const MarkRun& run) { return l < run.first; });
    return static_cast<std::size_t>(after - content.marks.begin()) - 1;
}

std::uint32_t chooserLevelAt(const ChooserContent& content, int x, int y)
{
    if (x < GridX || y < GridY || (x - GridX) % PitchX >= CellW || (y - GridY) % PitchY >= CellH)
        return 0;
    const int column = (x - GridX) / PitchX;
    const int row = (y - GridY) / PitchY;
    if (column >= ChooserColumns || row >= ChooserRows)
        return 0;
    const std::uint32_t level = firstOnPage(content) + static_cast<std::uint32_t>(row * ChooserColumns + column);
    return level <= content.levels ? level : 0;
}

int chooserChoiceAt(const ChooserContent& content, int x, int y)
{
    if (!content.choicesShown || y < TitleY - ChoiceReach || y >= TitleY + GlyphSize + ChoiceReach)
        return -1;
    int left = ChoicesX;
    for (std::size_t i = 0; i < content.choices.size(); ++i) {
        const int right = left + choiceWidth(content.choices[i]);
        if (x >= left && x < right)
            return static_cast<int>(i);
        left = right + ChoiceGap;
    }
    return -1;
}

void drawLevelChooser(const ChooserContent& content)
{
    fillBox(0, 0, static_cast<int>(ScreenWidth) - 1, static_cast<int>(ScreenHeight) - 1, ChooserGround);
    const std::uint32_t levels = content.levels;
    const std::uint32_t first = firstOnPage(content);
    const std::uint32_t pages = levels == 0 ? 1 : (levels - 1) / LevelsPerPage + 1;
    drawText(GridX, TitleY, "LEVEL WÄHLEN", White);
    if (content.choicesShown)
        drawChoices(content);
    const std::string page =
        "Seite " + std::to_string((first - 1) / LevelsPerPage + 1) + " von " + std::to_string(pages);
    drawText(GridX + PitchX * ChooserColumns - 4 - GlyphSize * static_cast<int>(page.size()), TitleY, page, White);
    for (std::uint32_t i = 0; i < LevelsPerPage && first + i <= levels; ++i)
        drawCell(content, first + i, GridX + PitchX * static_cast<int>(i % ChooserColumns),
                 GridY + PitchY * static_cast<int>(i / ChooserColumns));
    drawText(GridX, CursorLineY, content.cursorLine, White);
    drawText(GridX, SummaryLineY, content.summaryLine, White);
    drawText(GridX, KeysLineY, "Pfeile, Bild auf/ab, Pos1/Ende, Ziffern: wählen  Enter: spielen  Tab: zurück", White);
}
