// The play aids' state: all that the game keeps for its aids beside the one
// Board and the one GameState, with one owner, sorted by how long it lives.
// The files of play change the parts of their aid; view draws from what
// aidsOnScreen passes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/board.h"
#include "generate/level_id.h"
#include "solve/solver.h"
#include "store/level_ids.h"
#include "store/progress_file.h"
#include "view/board_view.h"
#include "view/help_panel.h"
#include "view/level_chooser.h"
#include "view/new_level_panel.h"

// The book of the progress file with this run's solves, and what saving
// them takes.
struct ProgressKeeping {
    ProgressBook book;
    ProgressLevels pending; // solves whose save failed, tried again with the next
    bool kept = false;      // the file could be read: solves are recorded
    bool written = false;   // and written: they are saved
    // Proven optima of the levels made this run, by layout.
    std::map<std::string, std::uint32_t, std::less<>> provenOptima;
    // The daily levels made this run, by their dates (YYYY-MM-DD).
    std::map<std::string, std::string, std::less<>> dailyLayouts;
    LevelIdBook levelIds; // the IDs of made levels, by layout
};

// The reading of the level file while the chooser is open.
struct ChooserReading {
    bool running = false;
    std::uint32_t next = 1;   // the next record to read
    std::uint32_t stored = 0; // the records to read
    Board board;              // the parse as the last step left it
    std::uint32_t solved = 0, stars = 0, unsolvable = 0, firstUnsolved = 0;
    // Once the player moved the cursor, or it went to the first level not
    // yet solved, the reading leaves it where it is.
    bool cursorSettled = false;
};

// The daily level's state, found a day a pass once the reading is done:
// today's level and the days before it back to the first not solved.
struct DailyReading {
    bool running = false;
    int day = 0; // the next day to look at, back from today
    bool todaySolved = false;
    std::uint32_t streak = 0; // days in a row solved, up to today or yesterday
};

struct ChooserState {
    ChooserContent content; // the page as it shows
    // The entries of the runs of the content's marks, one a run, for the
    // cursor's line; valid while it is open, as the book changes only with a
    // solve.
    std::vector<const LevelProgress*> entries;
    std::uint32_t typedNumber = 0; // the digits typed so far
    ChooserReading reading;
    DailyReading daily;
};

// Undo's list of moves, four bits each: from, to, source slot, destination
// slot; those before made were made, those after it undone.
struct MoveHistory {
    std::vector<std::uint16_t> moves;
    std::size_t made = 0;
};

// A drag in play: the left button held alone since a press on the board.
struct Drag {
    std::uint8_t column = 0; // last seen over, 0 for none
    bool fromBoard = false;  // pressed on the board, not on the chooser
};

// The solution v plays: the moves still to make and when the next is due.
struct Playback {
    std::vector<LevelMove> moves;
    std::size_t next = 0;
    double nextMoveAt = 0;
};

// The aid over the board that takes the keys.
enum class Overlay { None, Help, Chooser, NewLevel };

SolveLimits defaultHintLimits();
SolveLimits defaultOptimumLimits();

// The new-level panel's fields while it is open.
struct NewLevelChoice {
    int kind = 0; // the tabled kinds' index, or their count for a custom kind
    CustomKind custom;
    std::string seed; // digits, empty for a fresh seed
    int field = 0;    // under the cursor
};

// While the game runs.
struct RunAids {
    ProgressKeeping progress;
    ChooserState chooser;
    NewLevelChoice newLevel;
    SolveLimits hintLimits = defaultHintLimits();
    SolveLimits optimumLimits = defaultOptimumLimits();
    // The kind of new level chosen, when its file could not be written: it
    // holds for this run; empty when the file has the choice.
    std::string unsavedKind;
};

// For the level entered: enterLevel starts it afresh, but for a drag under
// way.
struct LevelAids {
    MoveHistory history;
    bool hintUsed = false; // h or v was used since the start layout was entered
    Drag drag;
    Playback playback;
};

// What the next frames show over the board.
struct FrameAids {
    int hintColumn = 0; // the hint's frame, 0 for none
    Overlay overlay = Overlay::None;
    HelpPanelText help;            // while the help panel is open
    NewLevelPanelContent newLevel; // while the new-level panel is open
    bool makingLevel = false;
    std::string answer; // the answer line, empty for none
    double answerUntil = 0;
};

struct PlayAids {
    RunAids run;
    LevelAids level;
    FrameAids frame;
};

extern PlayAids playAids;

// The aids as renderFrame draws them.
AidsOnScreen aidsOnScreen();

// Takes an aid off the screen, asking for a redraw: false when it was not
// on it.
template <class Aid>
bool takeOff(Aid& aid)
{
    if (aid == Aid{})
        return false;
    aid = Aid{};
    gameState.redrawNeeded = true;
    return true;
}

// Closes the help panel or the level chooser; false when neither was open.
bool closeOverlay();
