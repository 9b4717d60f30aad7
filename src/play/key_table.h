// The keys of play: the tables that map each key to its action, with what it
// does in the editor, its line in the README's key table and its lines in
// the help panel. The loop hands every key it does not take itself to
// applyKey.
#pragma once

#include <string>
#include <vector>

#include "play/help_lines.h"
#include "view/help_panel.h"

// Runs the game's own command of a key and, unless closedOverlay (the key
// closed the help panel or the level chooser), its play aid. True when that
// solved the board: the solved sequence is the caller's.
bool applyKey(const std::string& key, bool closedOverlay);

// What a key's aid asks of the level on screen.
enum class KeyAsks {
    Nothing,       // anything else
    CopyLevel,     // Ctrl+C
    CopyLevelId,   // Shift+Ctrl+C
    AboutTheBoard, // the hint, the help panel and playing the solution
};
KeyAsks keyAsks(const std::string& key);

// A key of play as the README's key table and the help panel list it: its
// text as pollKey gives it, one line on what it does, and its help lines.
struct KeyLine {
    std::string key;
    const char* says; // null when the key has no line yet
    KeyHelp help;     // on the help panel's first page
    KeyHelp atLength; // on its second page
};

// Every key of the tables, in their order, then Escape, which the loop
// takes before them.
std::vector<KeyLine> keyLines();

// The help panel's pages from every key's lines, made once.
const HelpPages& helpPages();
