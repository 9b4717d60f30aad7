// Entering a level: the one sequence that puts a level on the board, for
// start-up, browsing, the solved sequence, reloading, the level chooser and
// the editor's steps alike.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/board.h"
#include "store/level_file.h"

// Where the board of the level entered comes from.
enum class LevelSource {
    Record,      // the level file's record of the level
    StartLayout, // the start layout: the moves made since entering are undone
    Board,       // the board as it stands, built or edited in place
};

// What entering does besides clearing the move history and asking for a
// redraw, which it always does. The defaults enter a level as browsing does.
struct LevelEntry {
    LevelSource source = LevelSource::Record;
    bool takeStartLayout = true; // the board entered becomes startLayout
    bool resetPlay = true;       // moves 0, clock standing, no column picked
    bool clearAids = true;       // the hint frame and the help panel or chooser go
};

// Makes level the current one and brings it on the board as entry says.
void enterLevel(std::uint32_t level, const LevelEntry& entry = {});

// The level after this one; after the last (or with no level at all) 1.
std::uint32_t levelAfter(std::uint32_t level);

// Browsing, by the wheel or Page Up and Page Down: the level before
// (rolledUp) or after the current one, entered only while the clock stands;
// one step whatever the notches. Before 1 comes the last, and 1 stays when
// the file holds no level, so no number without a record is browsed to.
void browseLevel(bool rolledUp);

// A level given in play, made or pasted, added to the level file as import
// adds it and entered; one stored already enters the stored copy. When the
// file takes nothing, "NICHT GESPEICHERT!" shows over the board as it was.
// Returns the store's answer.
AddedLevel addAndEnterLevel(std::string_view normalForm);

// The start layout as a board of its own; the board on screen stays.
Board startBoard();
