// The IDs of made levels in play: read from the ID file with the progress,
// kept for each level made from then on, and asked for by layout, so that a
// level keeps its ID across starts and wherever it stands in the level file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "generate/level_id.h"

// Reads the ID file of the working directory; lines whose ID is not in a
// level ID's normal form are passed over.
void loadLevelIds();

// The level made from id has this start layout: kept, and added to the file,
// unless the layout has an ID already.
void keepLevelId(const LevelId& id, std::string_view layout);

// The ID of a start layout, empty for a level without one.
std::string levelIdOf(std::string_view layout);

// The ID of the level on screen, empty for none: the text a new level's
// answer names.
std::string shownLevelId();

// The ID of the level in the file's record, empty for none.
std::string recordLevelId(std::uint32_t level);

// What Shift+Ctrl+C offers for a start layout: its ID, or the layout itself.
std::string idOrLayout(const std::string& layout);
