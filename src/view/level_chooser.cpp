// The level chooser's page: cells 40 x 26 pixels on a 44 x 30 grid, so the
// cursor's two-pixel red frame fits in the gap; cells as wide as the level
// numbers of six digits and more need, four pixels apart, on the same 880
// pixels. Colour and mark tell the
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
constexpr int CellGap = PitchX - CellW;
constexpr int GridWidth = PitchX * ChooserColumns;
constexpr int GlyphSize = 8;
constexpr int CellMargin = 4; // between a cell's edge and its number or mark

// Two lines above the grid: the title and the page, then the row.
constexpr int TitleY = 4;
constexpr int RowY = 17;
// The row's label stands two cells right of the title's twelve, the choices
// after it keep two apart, room for the brackets.
constexpr int RowLabelX = GridX + GlyphSize * 14;
constexpr const char* RowLabel = "Neu:";
constexpr int ChoicesX = RowLabelX + GlyphSize * 5;
constexpr int ChoiceGap = GlyphSize * 2;
constexpr int ChoiceReach = 2; // pixels above and below the glyphs that still hit
// The last row of cells ends at 30 + 9 * 30 + 25 = 325 and a cursor frame there at 327, so the
// text lines stay clear of the grid.
constexpr int CursorLineY = 342;
constexpr int SummaryLineY = 358;
constexpr int KeysLineY = 378;

// The width of a cell: up to five digits fill the smallest, longer numbers
// keep a margin.
int cellWidth(const ChooserContent& content)
{
    const int digits = static_cast<int>(std::to_string(content.levels).size());
    return GlyphSize * digits <= CellW ? CellW : GlyphSize * digits + 2 * CellMargin;
}

int pitchX(const ChooserContent& content)
{
    return cellWidth(content) + CellGap;
}

std::uint32_t firstOnPage(const ChooserContent& content)
{
    const std::uint32_t perPage = levelsPerPage(content);
    return content.cursor == 0 ? 1 : (content.cursor - 1) / perPage * perPage + 1;
}

void drawCell(const ChooserContent& content, std::uint32_t level, int x, int y)
{
    const int cellW = cellWidth(content);
    const std::uint8_t mark = content.marks[chooserRunOf(content, level)].mark;
    const bool star = mark & MarkStar;
    const bool solved = mark & MarkSolved;
    const bool unsolvable = mark & MarkUnsolvable;
    const std::uint32_t ink = star ? Black : White;
    const std::uint32_t fill = star ? StarFill : solved ? SolvedFill : unsolvable ? UnsolvableFill : UnsolvedFill;
    fillBox(x, y, x + cellW - 1, y + CellH - 1, fill);
    const std::string number = std::to_string(level);
    drawText(x + (cellW - GlyphSize * static_cast<int>(number.size())) / 2, y + 3, number, ink);
    if (!(mark & MarkUnread))
        drawText(x + CellMargin, y + 15, star ? "*" : solved ? "+" : unsolvable ? "x" : "-", ink);
    if (mark & MarkHint)
        drawText(x + cellW - CellMargin - GlyphSize, y + 15, "h", ink);
    // In the ink, as white on gold would hardly show.
    if (level == content.currentLevel)
        drawLine(x, y, x + cellW - 1, y + CellH - 1, ink, LineKindOutline);
    if (level == content.cursor) {
        drawLine(x - 1, y - 1, x + cellW, y + CellH, CursorColour, LineKindOutline);
        drawLine(x - 2, y - 2, x + cellW + 1, y + CellH + 1, CursorColour, LineKindOutline);
    }
}

// Counts cells, not bytes, since a label may hold umlauts.
int choiceWidth(const std::string& label)
{
    return GlyphSize * static_cast<int>(textCells(label));
}

void drawChoices(const ChooserContent& content)
{
    drawText(RowLabelX, RowY, RowLabel, White);
    int x = ChoicesX;
    for (std::size_t i = 0; i < content.choices.size(); ++i) {
        const std::string& label = content.choices[i];
        drawText(x, RowY, label, White);
        if (static_cast<int>(i) == content.chosenChoice) {
            drawText(x - GlyphSize, RowY, "[", White);
            drawText(x + choiceWidth(label), RowY, "]", White);
        }
        x += choiceWidth(label) + ChoiceGap;
    }
    drawText(x - ChoiceGap + GlyphSize, RowY, content.dailyState, White);
}

} // namespace

// Finds the first run starting after level and steps back one: with runs starting at 1, 5 and 9,
// level 6 gives index 1. Level 0 or an empty list would wrap the result past every index, and
// count is not checked.
std::size_t chooserRunOf(const ChooserContent& content, std::uint32_t level)
{
    const auto after = std::upper_bound(content.marks.begin(), content.marks.end(), level,
                                        [](std::uint32_t l, const MarkRun& run) { return l < run.first; });
    return static_cast<std::size_t>(after - content.marks.begin()) - 1;
}

int chooserColumns(const ChooserContent& content)
{
    return GridWidth / pitchX(content);
}

std::uint32_t levelsPerPage(const ChooserContent& content)
{
    return static_cast<std::uint32_t>(chooserColumns(content) * ChooserRows);
}

std::uint32_t chooserLevelAt(const ChooserContent& content, int x, int y)
{
    const int pitch = pitchX(content);
    if (x < GridX || y < GridY || (x - GridX) % pitch >= cellWidth(content) || (y - GridY) % PitchY >= CellH)
        return 0;
    const int column = (x - GridX) / pitch;
    const int row = (y - GridY) / PitchY;
    const int columns = chooserColumns(content);
    if (column >= columns || row >= ChooserRows)
        return 0;
    const std::uint32_t level = firstOnPage(content) + static_cast<std::uint32_t>(row * columns + column);
    return level <= content.levels ? level : 0;
}

int chooserChoiceAt(const ChooserContent& content, int x, int y)
{
    if (!content.choicesShown || y < RowY - ChoiceReach || y >= RowY + GlyphSize + ChoiceReach)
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
    const std::uint32_t perPage = levelsPerPage(content);
    const std::uint32_t pages = levels == 0 ? 1 : (levels - 1) / perPage + 1;
    drawText(GridX, TitleY, "LEVEL WÄHLEN", White);
    if (content.choicesShown)
        drawChoices(content);
    const std::string page = "Seite " + std::to_string((first - 1) / perPage + 1) + " von " + std::to_string(pages);
    drawText(GridX + GridWidth - CellGap - GlyphSize * static_cast<int>(page.size()), TitleY, page, White);
    const int columns = chooserColumns(content);
    const auto perRow = static_cast<std::uint32_t>(columns);
    for (std::uint32_t i = 0; i < perPage && first + i <= levels; ++i)
        drawCell(content, first + i, GridX + pitchX(content) * static_cast<int>(i % perRow),
                 GridY + PitchY * static_cast<int>(i / perRow));
    drawText(GridX, CursorLineY, content.cursorLine, White);
    drawText(GridX, SummaryLineY, content.summaryLine, White);
    drawText(GridX, KeysLineY,
             "Pfeile, Bild auf/ab, Pos1/Ende, Ziffern: wählen  Enter: spielen  Tab: zurück  F5-F10, z, t: neu", White);
}
