// The help panel: the rules of play in a box over the board, and the lines
// the game fills in: every mouse action and key, the level's fewest moves
// last, and the level's number and ID beside the title. Painted by every frame while the game has it open, with the
// drawing calls of the notices.
#pragma once

#include <string>
#include <vector>

#include "core/board.h"

constexpr const char* HelpTitle = "FARBSTAPEL - HILFE";

// The panel's first lines: the title, what solves a level of this mode,
// the other mode's rule and how a move is made.
std::vector<const char*> helpRuleLines(BoardMode mode);

// The lines of every input, which the game writes from its key tables: on
// the first page below the rules, on the second from its title on; both
// above the last line.
struct HelpPages {
    std::vector<std::string> first;
    std::vector<std::string> second;
};

// The lines the game fills in, and the page shown.
struct HelpPanelText {
    std::string lastLine;
    std::string playerBest;           // when not empty, below the last line
    int page = 1;                     // 1 or 2
    std::string levelName = {};       // when not empty, at the right of the title line
    const HelpPages* pages = nullptr; // none: the rules and the last lines alone
};

// The box's last row for a board of this mode with these lines; the panel
// spans from 4.
int helpPanelBottom(BoardMode mode, const HelpPanelText& text);

// Part of renderFrame: the panel over everything else.
void drawHelpPanel(const HelpPanelText& text);
