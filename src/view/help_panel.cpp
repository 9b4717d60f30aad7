// The help panel: a filled box with a black frame one pixel inside it, as the
// notices have, and the lines in the built-in font: first what solves a
// level of the mode on screen, with the other mode's rule in one line and
// how a move is made, then every input. The font has the umlauts.
#include "view/help_panel.h"

#include <cstdint>
#include <iterator>

#include "core/board.h"
#include "gfx/graphics_layer.h"
#include "view/game_window.h"
#include "view/palette.h"

namespace {

constexpr int HalfWidth = 320; // the box's half width around the window's middle
constexpr int Top = 4;
constexpr int Margin = 8; // from the box's edge to the text
constexpr int LineHeight = 11;

constexpr const char* standardRules[] = {
    "Standard: Die Farbe im Fuß einer Säule ist ihre Zielfarbe. Gelöst, wenn",
    "  jeder Stein einer Zielfarbe in einer Säule mit dieser Zielfarbe steht",
    "  und keine Säule mit Zielfarbe einen fremden Stein hält.",
    "Extended: gelöst, wenn jeder Sockel einen Stein seiner Farbe hält.",
};

constexpr const char* extendedRules[] = {
    "Extended: Ein Feld mit Farbmarke ist ein Sockel. Gelöst, wenn jeder",
    "  Sockel einen Stein seiner Farbe hält.",
    "Standard: Säulen mit Zielfarbe (im Fuß) halten alle Steine der Farbe, nur sie.",
};

constexpr const char* moveRule = "Zug: Säule wählen, dann Rechtsklick aufs Ziel, hinziehen oder Ziffer.";

constexpr const char* helpLines[] = {
    "",
    "Maus",
    "  Linksklick    Säule wählen; daneben: Wahl aufheben",
    "  Ziehen        mit der linken Taste: obersten Stein auf die Zielsäule",
    "  Rechtsklick   obersten Stein der gewählten Säule hierher",
    "  Mausrad       voriges/nächstes Level, solange die Zeit steht",
    "Tasten",
    "  1 bis 8       Säule wählen, abwählen oder Stein dorthin",
    "  0, Leertaste  Wahl aufheben",
    "  u, Strg+Z     Zug zurück",
    "  r, Strg+Y     Zug wiederholen",
    "  h             Hinweis: Säule gewählt, Pfeil aufs Ziel; im Editor: lösbar?",
    "  Bild auf/ab   voriges/nächstes Level, solange die Zeit steht",
    "  Tab           Levelauswahl mit Sternen; Tab, Enter: weiter, wo du warst",
    "  z, t          neues Level (Art: Tab, F5 bis F8); t: Level des Tages",
    "  Strg+C/V      Level als Text kopieren / eingefügtes Level spielen",
    "  l             Level neu laden",
    "  s             Level speichern",
    "  e             Editor an/aus",
    "  ?, F1         diese Hilfe; jede Taste oder Maustaste schließt sie",
    "  Escape        Spiel beenden",
    "Im Editor: Linksklick wählt Säule oder Feld, das Mausrad ändert es",
    "  n             neues Level",
    "  x             Standard/Extended umschalten",
};

} // namespace

std::span<const char* const> helpPanelLines()
{
    return helpLines;
}

std::vector<const char*> helpRuleLines(BoardMode mode)
{
    std::vector<const char*> lines{HelpTitle};
    if (mode == Standard)
        lines.insert(lines.end(), std::begin(standardRules), std::end(standardRules));
    else
        lines.insert(lines.end(), std::begin(extendedRules), std::end(extendedRules));
    lines.push_back(moveRule);
    return lines;
}

int helpPanelBottom(BoardMode mode, const HelpPanelText& text)
{
    const int lines =
        static_cast<int>(helpRuleLines(mode).size() + std::size(helpLines)) + (text.playerBest.empty() ? 1 : 2);
    return Top + 2 * Margin + LineHeight * lines;
}

void drawHelpPanel(const HelpPanelText& text)
{
    const int halfW = static_cast<int>(ScreenWidth / 2);
    const int x1 = halfW - HalfWidth, x2 = halfW + HalfWidth;
    const int bottom = helpPanelBottom(board.mode, text);
    fillBox(x1, Top, x2, bottom, PanelFill);
    int y = Top + Margin;
    auto line = [&](std::string_view shown) {
        drawText(x1 + Margin, y, shown, Black);
        y += LineHeight;
    };
    for (const char* rule : helpRuleLines(board.mode))
        line(rule);
    for (const char* help : helpLines)
        line(help);
    line(text.lastLine);
    if (!text.playerBest.empty())
        line(text.playerBest);
    drawLine(x1 + 1, Top + 1, x2 - 1, bottom - 1, Black, LineKindOutline);
}
