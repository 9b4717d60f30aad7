// The board view: renderFrame paints the whole window from the board.
#pragma once

#include <cstdint>
#include <string_view>

#include "view/palette.h"

struct ChooserContent;
struct HelpPanelText;
struct NewLevelPanelContent;

// What the game's aids put over the board: the game keeps them and passes
// them in.
struct AidsOnScreen {
    int hintColumn = 0;                             // the hint's frame, 0 for none
    const HelpPanelText* help = nullptr;            // the help panel, when open
    const ChooserContent* chooser = nullptr;        // the level chooser, when open
    const NewLevelPanelContent* newLevel = nullptr; // the new-level panel, when open
    std::string_view answer = {};                   // the answer line, when not empty
    bool makingLevel = false;                       // the box of a level being made
};

void renderFrame(const AidsOnScreen& aids = {});
