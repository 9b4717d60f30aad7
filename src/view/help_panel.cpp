// The help panel: a filled box with a black frame one pixel inside it, as the
// notices have, and the lines in the built-in font: on the first page what
// solves a level of the mode on screen, with the other mode's rule in one
// line and how a move is made, then every input; on the second the new
// levels, playing the solution, the chooser's menu and the clipboard at
// length. The font has the umlauts.
#include "view/help_panel.h"

#include <cstdint>
#include <iterator>

#include "core/board.h"
#include "gfx/font8x8.h"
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
    "  u, Strg+Z     Zug zurück (r, Strg+Y: wiederholen)",
    "  h             Hinweis: Säule gewählt, Pfeil aufs Ziel; im Editor: lösbar?",
    "  v             Lösung vorspielen, Zug um Zug; jede Taste hält an",
    "  Bild auf/ab   voriges/nächstes Level, solange die Zeit steht",
    "  Tab           Levelauswahl mit Sternen; Tab, Enter: weiter, wo du warst",
    "  z, t          neues Level (Art: Tab, F5 bis F8); t: Level des Tages",
    "  Strg+C/V      Level als Text kopieren / eingefügtes Level spielen",
    "  l             Level neu laden",
    "  s             Level speichern",
    "  e             Editor an/aus",
    "  ?, F1         diese Hilfe; F1: Seite 2, jede andere Taste schließt sie",
    "  Escape        Spiel beenden, auch aus der Hilfe",
    "Im Editor: Linksklick wählt Säule oder Feld, das Mausrad ändert es",
    "  n             neues Level",
    "  x             Standard/Extended umschalten",
};

constexpr const char* secondPage[] = {
    "FARBSTAPEL - HILFE, SEITE 2",
    "",
    "Neue Level (im Spiel und in der Levelauswahl)",
    "  z             neues Level der gewählten Art; mehrmals: bis zu 5 nacheinander",
    "  F5 bis F8     neues Level: Leicht, Mittel, Schwer, Erweitert; wird gewählt",
    "  t             Level des Tages, für alle gleich; schon da: bleibt, wie es ist",
    "  Tab           Zeile \"Neu:\" mit F5 bis F9; ob heute gelöst, wie viele Tage",
    "Lösung vorspielen",
    "  v             spielt die kürzeste Lösung ab hier vor, alle 0,4 s ein Zug;",
    "                jede Taste oder Maustaste hält an und wirkt; v hält nur an.",
    "                Die Züge zählen, u nimmt sie zurück; gelöst zählt mit Hinweis.",
    "Level als Text",
    "  Strg+C        Level kopieren, wie es begann",
    "  Strg+V        Level einfügen: Ziffern, auch nach \"Level-N:\" wie beim Export;",
    "                ein Level ohne Säule oder nicht lösbar wird nicht gespeichert",
    "  Strg+Umsch+C  ID des Levels kopieren (Mittel-48213, Tag-2027-01-03);",
    "                Strg+V nimmt auch IDs und macht ihr Level",
    "  F10           Fenster \"Neues Level\": Art, eigene Art \"Eigene\", Seed",
    "Antworten oben über dem Brett sagen, was geschah; sie gehen nach 2 Sekunden.",
    "",
    "  F1            zurück zu Seite 1; jede andere Taste schließt die Hilfe",
};

} // namespace

std::span<const char* const> helpPanelLines()
{
    return helpLines;
}

std::span<const char* const> helpSecondPageLines()
{
    return secondPage;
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
    const std::size_t fixed =
        text.page == 2 ? std::size(secondPage) : helpRuleLines(mode).size() + std::size(helpLines);
    const int lines = static_cast<int>(fixed) + (text.playerBest.empty() ? 1 : 2);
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
    const int nameWidth = 8 * static_cast<int>(textCells(text.levelName));
    drawText(x2 - Margin - nameWidth, y, text.levelName, Black);
    if (text.page == 2) {
        for (const char* help : secondPage)
            line(help);
    } else {
        for (const char* rule : helpRuleLines(board.mode))
            line(rule);
        for (const char* help : helpLines)
            line(help);
    }
    line(text.lastLine);
    if (!text.playerBest.empty())
        line(text.playerBest);
    drawLine(x1 + 1, Top + 1, x2 - 1, bottom - 1, Black, LineKindOutline);
}
