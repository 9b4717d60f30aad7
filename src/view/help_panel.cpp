// The help panel: a filled box with a black frame one pixel inside it, as the
// notices have, and the lines in the built-in font: on the first page what
// solves a level of the mode on screen, with the other mode's rule in one
// line and how a move is made, then the lines of every input that the game
// passes; on the second only the game's lines. The font has the umlauts.
#include "view/help_panel.h"

#include <cstdint>
#include <iterator>
#include <span>

#include "core/board.h"
#include "gfx/font8x8.h"
#include "gfx/graphics_layer.h"
#include "view/game_window.h"
#include "view/palette.h"

namespace {

// In the 900 pixel window the box runs from x = 130 to x = 770.
constexpr int HalfWidth = 320; // the box's half width around the window's middle
constexpr int Top = 4;
constexpr int Margin = 8; // from the box's edge to the text
constexpr int LineHeight = 11;

// Each entry is drawn as one line and is not wrapped here, so a longer rule has to be split by
// hand, and every entry makes the panel 11 pixels taller.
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

// The lines of the page shown below the rules, or the whole second page.
std::span<const std::string> pageLines(const HelpPanelText& text)
{
    if (!text.pages)
        return {};
    return text.page == 2 ? text.pages->second : text.pages->first;
}

} // namespace

// Title, rules of the given mode, then the move rule: 6 lines for Standard, 5 for any other mode,
// which gets the Extended rules.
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
    const std::size_t fixed = pageLines(text).size() + (text.page == 2 ? 0 : helpRuleLines(mode).size());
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
    if (text.page != 2)
        for (const char* rule : helpRuleLines(board.mode))
            line(rule);
    for (const std::string& help : pageLines(text))
        line(help);
    line(text.lastLine);
    if (!text.playerBest.empty())
        line(text.playerBest);
    drawLine(x1 + 1, Top + 1, x2 - 1, bottom - 1, Black, LineKindOutline);
}
