// The new-level panel: a box over the board with its title, one line a
// field (name and value, the field under the cursor marked), the ID the
// fields make, the keys, and a line of why the last level asked for could
// not be made. The game fills in the contents; every frame paints them
// while the game has the panel open.
#pragma once

#include <string>
#include <vector>

constexpr const char* NewLevelPanelTitle = "NEUES LEVEL";

struct NewLevelField {
    std::string name;
    std::string value;
    bool operator==(const NewLevelField&) const = default;
};

struct NewLevelPanelContent {
    std::vector<NewLevelField> fields;
    int cursor = 0;     // the field marked
    std::string idLine; // the ID to be made
    std::string reason; // empty, or why the last try made no level
    bool operator==(const NewLevelPanelContent&) const = default;
};

// Part of renderFrame: the panel over the board.
void drawNewLevelPanel(const NewLevelPanelContent& content);
