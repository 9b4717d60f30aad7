// Level strings and IDs through the clipboard, to pass levels on: Ctrl+C,
// Shift+Ctrl+C and Ctrl+V in play, each answered by a line over the board.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/board.h"

// How long a paste waits for the clipboard's owner to answer.
constexpr double PasteAnswerLimit = 1.0; // s

// Positions the proof that a pasted level cannot be solved may take: a
// budget, not a time, so that the same text is refused on every machine.
constexpr std::uint64_t PasteProofStates = 50'000;

// The level string a pasted text holds: one level string in normal form,
// with any white space around it, and "Level-N:" before it as export
// prints it, with or without white space after the colon. None for
// anything else. The board on screen stays as it is.
std::optional<LevelString> levelInText(std::string_view text);

// Why a level string is not taken: it has no column, or it is proven
// unsolvable at its start within PasteProofStates; empty when it is taken.
std::string unplayableLevel(std::string_view normalForm);

// Ctrl+C: the start layout of the level on screen goes to the clipboard.
void copyLevel();

// A layout goes to the clipboard, and the answer says so.
void copyLayout(const std::string& layout);

// Shift+Ctrl+C: the ID of the level on screen, or its start layout when it
// has none.
void copyLevelId();

// The ID of a layout, or the layout when it has none, to the clipboard, and
// the answer says which.
void copyIdOf(const std::string& layout);

// Ctrl+V: a playable level string in the clipboard is added as import adds
// it and entered, or its stored copy entered; a level ID, white space around
// it allowed, makes its level, which is added and entered so. The answer
// names the level. Anything else, an ID whose level cannot be made, or no
// answer within PasteAnswerLimit, adds nothing, and the answer says why; a
// key or button pressed meanwhile ends the wait or the making, and the loop
// takes it next.
void pasteLevel();
