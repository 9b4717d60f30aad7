// The help panel: a filled box with a black frame one pixel inside it, as the
// notices have, and the lines in the built-in font. The font has no umlauts,
// so the German is written with ae, oe, ue.
#include "view/help_panel.h"

#include <cstdint>
#include <iterator>

#include "gfx/graphics_layer.h"
#include "view/game_window.h"

namespace {

constexpr std::uint32_t PanelFill = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr int HalfWidth = 320; // the box's half width around the window's middle
constexpr int Top = 30;
constexpr int Margin = 16;     // from the box's edge to the text
constexpr int LineHeight = 12;

constexpr const char* helpLines[] = {
    "FARBSTAPEL - HILFE",
    "",
    "Maus",
    "  Linksklick    Saeule waehlen; daneben: Wahl aufheben",
    "  Rechtsklick   obersten Stein der gewaehlten Saeule hierher",
    "  Mausrad       voriges/naechstes Level, solange die Zeit steht",
    "Tasten",
    "  1 bis 8       Saeule waehlen, abwaehlen oder Stein dorthin",
    "  0, Leertaste  Wahl aufheben",
    "  u, Strg+Z     Zug zurueck",
    "  r, Strg+Y     Zug wiederholen",
    "  h             Hinweis: Saeule gewaehlt, Ziel gruen umrahmt",
    "  Bild auf/ab   voriges/naechstes Level, solange die Zeit steht",
    "  Tab           Levelauswahl: geloeste Level, Sterne, jedes Level",
    "  l             Level neu laden",
    "  s             Level speichern",
    "  e             Editor an/aus",
    "  ?, F1         diese Hilfe; jede Taste oder Maustaste schliesst sie",
    "  Escape        Spiel beenden",
    "Im Editor",
    "  Linksklick    Saeule oder Feld waehlen; Mausrad aendert es",
    "  n             neues Level",
    "  x             Standard/Extended umschalten",
    "",
};

bool shown = false;
std::string finalLine;
std::string bestLine;

} // namespace

std::span<const char* const> helpPanelLines()
{
    return helpLines;
}

void showHelpPanel(const std::string& lastLine, const std::string& playerBest)
{
    shown = true;
    finalLine = lastLine;
    bestLine = playerBest;
}

void hideHelpPanel()
{
    shown = false;
}

bool helpPanelShown()
{
    return shown;
}

void drawHelpPanel()
{
    if (!shown)
        return;
    const int halfW = static_cast<int>(ScreenWidth / 2);
    const int x1 = halfW - HalfWidth, x2 = halfW + HalfWidth;
    const int extra = bestLine.empty() ? 0 : LineHeight;
    const int bottom = Top + 2 * Margin + LineHeight * static_cast<int>(std::size(helpLines)) + 8 + extra;
    drawLine(x1, Top, x2, bottom, PanelFill, LineKindFilled);
    int y = Top + Margin;
    for (const char* line : helpLines) {
        drawText(x1 + Margin, y, line, Black);
        y += LineHeight;
    }
    drawText(x1 + Margin, y, finalLine, Black);
    drawText(x1 + Margin, y + LineHeight, bestLine, Black);
    drawLine(x1 + 1, Top + 1, x2 - 1, bottom - 1, Black, LineKindOutline);
}
