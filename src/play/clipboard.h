// Level strings and IDs through the clipboard, to pass levels on: Ctrl+C,
// Shift+Ctrl+C and Ctrl+V in play.
#pragma once

#include <optional>
#include <string_view>

#include "core/board.h"

// How long a paste waits for the clipboard's owner to answer.
constexpr double PasteAnswerLimit = 1.0; // s

// The level string a pasted text holds: one level string in normal form,
// with white space around it and "Level-N: " before it allowed, as export
// prints it. None for anything else. The board stays as it is.
std::optional<LevelString> levelInText(std::string_view text);

// Ctrl+C: the start layout of the level on screen goes to the clipboard.
void copyLevel();

// Shift+Ctrl+C: the ID of the level on screen, or its start layout when it
// has none.
void copyLevelId();

// Ctrl+V: a level string in the clipboard is added as import adds it and
// entered, or its stored copy entered; a level ID, white space around it
// allowed, makes its level, which is added and entered so. Anything else, an
// ID whose level cannot be made, or no answer within PasteAnswerLimit, shows
// the no-level notice and adds nothing; a key or button pressed meanwhile
// ends the wait or the making, and the loop takes it next.
void pasteLevel();
