// The main loop: one pass reads a key and a mouse sample, applies at most one
// key command, one button press and one wheel step, and redraws when asked
// or when the running clock needs a fresh reading. A pass that did none of
// this, or only drew a clock frame, rests in the layer until input comes or
// the next clock frame is due, unless a drag is under way, and 10 ms more
// when a wheel notch woke it, so that a burst makes one step; a pass whose
// search or clipboard wait gave way to input goes straight on to it; any other pass pauses
// 10 ms. The rule of play is tryMove in core; this file only maps
// input to it and to the editor, and lists its keys for the README
// (keyLines).
#include "play/main_loop.h"
#include "play/main_loop_testing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/moves.h"
#include "generate/level_kinds.h"
#include "gfx/graphics_layer.h"
#include "gfx/key_names.h"
#include "play/answers.h"
#include "play/clipboard.h"
#include "play/editor.h"
#include "play/giving_way.h"
#include "play/help.h"
#include "play/hints.h"
#include "play/keyboard_play.h"
#include "play/level_chooser.h"
#include "play/level_entry.h"
#include "play/level_ids.h"
#include "play/level_making.h"
#include "play/move_history.h"
#include "play/new_level_panel.h"
#include "play/play_aids.h"
#include "play/playback.h"
#include "play/progress.h"
#include "store/level_file.h"
#include "store/temporary_folder.h"
#include "view/board_geometry.h"
#include "view/board_view.h"
#include "view/game_window.h"
#include "view/notice.h"
#include "view/status_bar.h"

namespace {

constexpr int PassPause = 10;       // ms
constexpr double ClockRedraw = 0.5; // s

// Mouse state of the last valid reading.
int previousButtons = 0;
int previousWheel = 0;
// pressesForgotten() at the last valid reading.
std::uint32_t forgottenAtReading = 0;
// Keys that waited when the next level came after a solved one: they were
// typed for the level solved, whose start layout this is.
std::size_t keysForSolvedLevel = 0;
std::string solvedLayout;
bool loopRests = true;

void requestRedraw()
{
    gameState.redrawNeeded = true;
}

// The level after the current one; after the last (or with no level at all) 1.
std::uint32_t levelAfter(std::uint32_t level)
{
    return level >= gameState.levelCount ? 1 : level + 1;
}

// The level before the current one; before 1 the last, staying on 1 when the
// file holds no level, so no number without a record is ever browsed to.
std::uint32_t levelBefore(std::uint32_t level)
{
    if (level > 1)
        return level - 1;
    return gameState.levelCount > 0 ? gameState.levelCount : 1;
}

// Shared by keys and mouse; defined with the mouse handling below.
void solvedSequence();
void playWheelStep(bool rolledUp);

// --- keys -------------------------------------------------------------------

// Each key's action takes the argument its table gives; most need none.

void keyEditor(int)
{
    toggleEditor();
    requestRedraw();
}

void keyNewLevel(int)
{
    if (gameState.editMode)
        newLevel();
    requestRedraw();
}

void keySave(int)
{
    showNotice(saveBoard() ? NoticeForm::Saved : NoticeForm::NotSaved);
    requestRedraw();
}

void keyReload(int)
{
    if (!gameState.editMode) {
        enterLevel(gameState.currentLevel, {.takeStartLayout = false});
        showNotice(NoticeForm::Reloaded);
    }
    requestRedraw();
}

void keyBoardMode(int)
{
    if (!gameState.editMode)
        return;
    toggleBoardMode();
    clearHistory();
    requestRedraw();
}

void keyUndo(int)
{
    undoMove();
}

void keyRedo(int)
{
    if (redoMove() == 1)
        solvedSequence();
}

// The digit keys: the column's number.
void keyColumn(int column)
{
    if (columnKey(static_cast<std::uint8_t>(column)) == 1)
        solvedSequence();
}

void keyHint(int)
{
    if (gameState.editMode) {
        showVerdict();
    } else if (showHint()) {
        // A search cut short by the next input showed nothing to use.
        noteHintUsed();
    }
}

// F5 to F8: a level of each kind, easiest first, which becomes the chosen one.
void keyKind(int index)
{
    makeLevelOfKind(levelKinds()[static_cast<std::size_t>(index)]);
}

// Page Up and Page Down browse as the wheel does: rolledUp.
void keyBrowse(int rolledUp)
{
    playWheelStep(rolledUp != 0);
}

// An action that needs no argument.
template <void (*Action)()>
void plain(int)
{
    Action();
}

using KeyAction = void (*)(int arg);

constexpr bool InPlayOnly = true;
constexpr bool Anywhere = false;

struct KeyCommand {
    int code;
    KeyAction act;
    int arg = 0;
    bool inPlayOnly = false; // does nothing in the editor
    // The key's line in the README's key table (keyLines); keys with the same
    // line share a row.
    const char* says = nullptr;
};

constexpr const char* ColumnSays = "in play: pick that column; with it picked, drop the pick; with another column "
                                   "picked, move that column's top piece here";
constexpr const char* UndoSays = "take the last move back (in play and for right-click moves in the editor)";
constexpr const char* RedoSays = "make the last move taken back again";
constexpr const char* HelpSays =
    "the help panel with the rules, every key and the level's fewest moves; F1 turns to "
    "its second page and back, any other key or click closes it, and only the play aids' keys do "
    "nothing more; Escape quits from it too";
constexpr const char* DropSays = "in play: drop the pick";
constexpr const char* BrowseSays = "in play, while the clock stands: the previous and the next level, as the wheel";
constexpr const char* KindSays =
    "in play: a new level of the kind \"Leicht\", \"Mittel\", \"Schwer\" or \"Erweitert\", which becomes "
    "the chosen one";
constexpr const char* EscapeSays = "quit. Nothing is saved on the way out, and the window's close button does not quit";

// Exact codes only: upper case does nothing, and keys without a character
// (the prefix first) go to the named table below. Escape is taken before these
// tables, as it ends the loop.
//
// The game's own commands act whatever else is on screen.
constexpr KeyCommand commandKeys[] = {
    {'e', keyEditor, 0, Anywhere, "the level editor on or off"},
    {'n', keyNewLevel, 0, Anywhere, "in the editor: a new level after the last one"},
    {'s', keySave, 0, Anywhere,
     "save the board as it stands, moves included, as this level's record in `levels.dat` (`GESPEICHERT!`)"},
    {'l', keyReload, 0, Anywhere, "reload this level from `levels.dat` (`GELADEN!`); moves and clock start again"},
    {'x', keyBoardMode, 0, Anywhere, "in the editor: switch the level between Standard and Extended"},
};

// Play aids: a key that closes the help panel does nothing more.
constexpr KeyCommand aidKeys[] = {
    {'u', keyUndo, 0, Anywhere, UndoSays},
    {CtrlZ, keyUndo, 0, Anywhere, UndoSays},
    {'r', keyRedo, 0, Anywhere, RedoSays},
    {CtrlY, keyRedo, 0, Anywhere, RedoSays},
    {'h', keyHint, 0, Anywhere,
     "in play: a hint, the next move of a shortest solution (red frame: from, green frame and arrow: to); in the "
     "editor: the solver's verdict on the edited level"},
    {'v', plain<startPlayback>, 0, InPlayOnly,
     "in play: play a shortest solution from here, a move every 0.4 s, each shown first as a hint; any key or "
     "click stops it and then acts (`v` only stops); the solve counts as hinted"},
    {'?', plain<openHelp>, 0, Anywhere, HelpSays},
    {'1', keyColumn, 1, Anywhere, ColumnSays},
    {'2', keyColumn, 2, Anywhere, ColumnSays},
    {'3', keyColumn, 3, Anywhere, ColumnSays},
    {'4', keyColumn, 4, Anywhere, ColumnSays},
    {'5', keyColumn, 5, Anywhere, ColumnSays},
    {'6', keyColumn, 6, Anywhere, ColumnSays},
    {'7', keyColumn, 7, Anywhere, ColumnSays},
    {'8', keyColumn, 8, Anywhere, ColumnSays},
    {'0', plain<dropPickKey>, 0, Anywhere, DropSays},
    {' ', plain<dropPickKey>, 0, Anywhere, DropSays},
    // The level chooser, a new level and the daily level, and passing
    // levels on.
    {TabKey, plain<openChooser>, 0, InPlayOnly, "in play: the level chooser"},
    {'z', plain<makeLevelOfChosenKind>, 0, InPlayOnly,
     "in play: a new level of the kind chosen last, added to `levels.dat` and entered"},
    {'t', plain<makeDailyLevel>, 0, InPlayOnly, "in play: the level of the day"},
    {CtrlC, plain<copyLevel>, 0, InPlayOnly, "in play: copy the level's string to the clipboard"},
    {CtrlV, plain<pasteLevel>, 0, InPlayOnly, "in play: add and enter the level string pasted"},
};

// Aids on keys without a character, by the second character after the prefix.
constexpr KeyCommand namedAidKeys[] = {
    {PageUpKey, keyBrowse, 1, InPlayOnly, BrowseSays},
    {PageDownKey, keyBrowse, 0, InPlayOnly, BrowseSays},
    {F1Key, plain<openHelp>, 0, Anywhere, HelpSays},
    {ShiftCtrlCKey, plain<copyLevelId>, 0, InPlayOnly,
     "in play: copy a made level's ID to the clipboard (its string for a level without one)"},
    {functionKey(5), keyKind, 0, InPlayOnly, KindSays},
    {functionKey(6), keyKind, 1, InPlayOnly, KindSays},
    {functionKey(7), keyKind, 2, InPlayOnly, KindSays},
    {functionKey(8), keyKind, 3, InPlayOnly, KindSays},
    {functionKey(10), plain<openNewLevelPanel>, 0, InPlayOnly,
     "in play and in the chooser: the new-level panel, a kind of one's own (\"Eigene\") and a seed to type"},
};

// The command of a key's code in a table, none when it has none.
const KeyCommand* commandOf(std::span<const KeyCommand> table, int code)
{
    for (const KeyCommand& command : table)
        if (command.code == code)
            return &command;
    return nullptr;
}

void run(const KeyCommand* command)
{
    if (command && !(command->inPlayOnly && gameState.editMode))
        command->act(command->arg);
}

int namedCode(const std::string& key)
{
    return key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
}

// The aid a key asks for, none when it asks for none.
const KeyCommand* aidOf(const std::string& key)
{
    if (key[0] == NamedKeyPrefix)
        return commandOf(namedAidKeys, namedCode(key));
    return commandOf(aidKeys, static_cast<unsigned char>(key[0]));
}

// closedOverlay: this key closed the help panel or the level chooser, so
// only a command acts.
void applyKey(const std::string& key, bool closedOverlay)
{
    clearHint();
    run(commandOf(commandKeys, static_cast<unsigned char>(key[0])));
    if (!closedOverlay)
        run(aidOf(key));
}

// Any key but F1, which turns its page, closes the help panel, and any but
// the chooser's or the new-level panel's own closes those: true when the
// open one took it.
bool overlayTakes(const std::string& key)
{
    return (levelChooserShown() && chooserKey(key)) || (helpPanelShown() && helpPageKey(key)) ||
        (newLevelPanelShown() && newLevelPanelKey(key));
}

// --- mouse ------------------------------------------------------------------

void clearRow()
{
    gameState.selection.selectedRow = 0;
    gameState.selection.targetLayerPicked = 0;
}

// The column under (x, y), 0 for none, leaving the selection as it is.
std::uint8_t columnAt(int x, int y)
{
    const int column = boardCellAt(x, y).column;
    return column > board.columnCount ? 0 : static_cast<std::uint8_t>(column);
}

// Picks the row under (x, y) into the selection (none off the board) and
// gives the column, 0 for none; the caller picks or moves with it.
std::uint8_t pickRowAt(int x, int y)
{
    const std::uint8_t clickedColumn = columnAt(x, y);
    if (clickedColumn == 0) {
        clearRow();
        return 0;
    }
    auto clickedRow = static_cast<std::uint8_t>(boardCellAt(x, y).row);
    if (board.mode != Standard && clickedRow == 1)
        clickedRow = 0;
    if (clickedRow > board.capacity[clickedColumn] + 1)
        clickedRow = 0;

    Selection& pick = gameState.selection;
    if (board.mode == Standard) {
        pick.selectedRow = clickedRow;
        pick.targetLayerPicked = 0;
        return clickedColumn;
    }
    pickExtendedSlot(clickedColumn, clickedRow);
    requestRedraw();
    return clickedColumn;
}

void solvedSequence()
{
    renderFrame(aidsOnScreen());
    const std::uint32_t moves = gameState.moveCount;
    const std::uint32_t seconds = elapsedWholeSeconds(gameState.startTime);
    bool saved = true;
    showNotice(NoticeForm::Solved, moves, seconds, [&] { saved = recordSolve(moves, seconds); });
    solvedLayout = gameState.startLayout;
    enterLevel(levelAfter(gameState.currentLevel));
    if (!saved)
        showAnswer("Lösung nicht gespeichert");
    keysForSolvedLevel = keysWaiting();
}

void pressButton(int x, int y, int buttons)
{
    const std::uint8_t clickedColumn = pickRowAt(x, y);
    if (buttons == LeftButton) {
        gameState.selection.selectedColumn = clickedColumn;
    } else if (playMove(gameState.selection.selectedColumn, clickedColumn) == 1) {
        solvedSequence();
    }
    requestRedraw();
}

// Browsing levels: only while the clock stands; one step whatever the notches.
void playWheelStep(bool rolledUp)
{
    if (gameState.startTime != 0)
        return;
    // The panel's fewest moves belong to the level browsed away from, so
    // entering closes it.
    enterLevel(rolledUp ? levelBefore(gameState.currentLevel) : levelAfter(gameState.currentLevel));
}

// A drag in play: the left button held alone, last seen over this column.
// Its release over the same column moves there as a right press would; a
// release the pointer jumped to between readings, beside the columns or
// after a missed reading is no drop.
void followDrag(int x, int y, int buttons)
{
    Drag& drag = playAids.level.drag;
    if (buttons == LeftButton) {
        drag.column = columnAt(x, y);
        return;
    }
    const Drag released = drag;
    drag = {};
    const std::uint8_t over = released.column;
    if (buttons != 0 || previousButtons != LeftButton || !released.fromBoard || gameState.editMode ||
        playAids.frame.overlay != Overlay::None)
        return;
    const std::uint8_t from = gameState.selection.selectedColumn;
    if (from == 0 || over == 0 || over == from || columnAt(x, y) != over)
        return;
    clearHint();
    if (playMove(from, over) == 1)
        solvedSequence();
    requestRedraw();
}

// True when the buttons or the wheel changed.
bool applyMouse()
{
    int x = 0, y = 0, wheel = 0, buttons = 0;
    const bool readable = readMouse(x, y, wheel, buttons) == 0;
    // A release made while a notice held the loop is no drop.
    if (!readable || pressesForgotten() != forgottenAtReading)
        playAids.level.drag = {};
    forgottenAtReading = pressesForgotten();
    if (!readable)
        return false;
    const bool pressed = buttons != previousButtons && (buttons == LeftButton || buttons == RightButton);
    const bool changed = buttons != previousButtons || wheel != previousWheel;
    const bool chooserShown = levelChooserShown();
    if (pressed)
        stopPlayback();
    if (pressed && buttons == LeftButton)
        playAids.level.drag.fromBoard = !chooserShown;
    if (pressed && chooserShown) {
        if (buttons == LeftButton)
            chooserPress(x, y);
    } else if (pressed) {
        closeOverlay();
        clearHint();
        pressButton(x, y, buttons);
    }
    followDrag(x, y, buttons);
    previousButtons = buttons;
    if (wheel != previousWheel) {
        // Compared, not subtracted: the counters may lie far apart.
        const bool rolledUp = wheel > previousWheel;
        // A click may have just opened a level and closed the chooser.
        if (levelChooserShown())
            chooserWheelStep(rolledUp);
        else if (newLevelPanelShown())
            newLevelPanelWheelStep(rolledUp);
        else if (gameState.editMode)
            editorWheelStep(rolledUp ? WheelRolledUp : WheelRolledDown);
        else
            playWheelStep(rolledUp);
    }
    previousWheel = wheel;
    return changed;
}

void redrawIfDue()
{
    dropExpiredAnswer();
    const bool clockTick = gameState.startTime > 0 && clockSeconds() > gameState.nextClockRedraw;
    if (!gameState.redrawNeeded && !clockTick)
        return;
    renderFrame(aidsOnScreen());
    gameState.redrawNeeded = false;
    gameState.nextClockRedraw = clockSeconds() + ClockRedraw;
}

// After a pass that took nothing and drew no frame that input asked for,
// nothing can change before the next input or, while the clock runs, its
// next frame; a clock frame alone is no reason to pause, so each tick
// costs one wake-up.
void endPass(bool idle)
{
    if (workGaveWay())
        return;
    if (!idle || !loopRests) {
        sleepMs(PassPause);
        return;
    }
    const double clockFrame = gameState.startTime > 0 ? gameState.nextClockRedraw : NoDeadline;
    waitForInput(std::min({clockFrame, answerDeadline(), playbackDeadline()}));
    // A quick turn of the wheel is a burst of notches: those within a pass's
    // pause of the one that woke the loop make the same step.
    if (wheelTurned())
        sleepMs(PassPause);
}

// The next key waiting. Of those typed for a level solved since, the hint
// and the help panel's keys, which ask about the level on screen, are
// dropped, and Ctrl+C and Shift+Ctrl+C copy the level solved. A key that
// work held comes first.
std::string nextKey()
{
    if (std::string held = takeHeldKey(); !held.empty())
        return held;
    std::string key = pollKey();
    if (key.empty() || keysForSolvedLevel == 0)
        return key;
    --keysForSolvedLevel;
    const KeyCommand* aid = aidOf(key);
    const KeyAction act = aid ? aid->act : nullptr;
    const bool copy = act == plain<copyLevel> || act == plain<copyLevelId>;
    if (copy && !gameState.editMode && playAids.frame.overlay == Overlay::None) {
        if (act == plain<copyLevel>)
            copyLayout(solvedLayout);
        else
            copyIdOf(solvedLayout);
        return {};
    }
    const bool asksAboutTheBoard = act == keyHint || act == plain<openHelp> || act == plain<startPlayback>;
    return asksAboutTheBoard ? std::string() : key;
}

} // namespace

std::vector<KeyLine> keyLines()
{
    std::vector<KeyLine> lines;
    const auto add = [&lines](std::span<const KeyCommand> table, const std::string& prefix) {
        for (const KeyCommand& command : table)
            lines.push_back({prefix + static_cast<char>(command.code), command.says});
    };
    add(commandKeys, "");
    add(aidKeys, "");
    add(namedAidKeys, std::string(1, NamedKeyPrefix));
    lines.push_back({std::string(1, EscapeKey), EscapeSays});
    return lines;
}

void startMainLoop()
{
    previousButtons = 0;
    previousWheel = 0;
    forgottenAtReading = pressesForgotten();
    keysForSolvedLevel = 0;
    gameState.redrawNeeded = true;
    gameState.nextClockRedraw = 0;
    // The hint mark goes with the start layout, not with the loop.
    playAids.level = {.history = {}, .hintUsed = playAids.level.hintUsed, .drag = {}, .playback = {}};
    playAids.frame = {};
}

bool runPass()
{
    if (screenLost())
        return false;
    const std::string key = nextKey();
    const int code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
    if (code == EscapeKey)
        return false;
    // Any key stops a playback, and v does nothing more.
    const bool onlyStops = code != 0 && stopPlayback() && code == 'v';
    if (code != 0 && !onlyStops && !overlayTakes(key))
        applyKey(key, closeOverlay());
    const bool mouseChanged = applyMouse();
    if (stepPlayback() == 1)
        solvedSequence();
    // A step asks for its frame, so the loop does not rest while it reads.
    readChooserStep();
    const bool redrawAsked = gameState.redrawNeeded;
    redrawIfDue();
    // Motion does not end a rest, and a drag must see where the pointer goes.
    const bool dragging = previousButtons == LeftButton && !gameState.editMode;
    endPass(code == 0 && !mouseChanged && !redrawAsked && !dragging);
    return true;
}

void setLoopRests(bool rests)
{
    loopRests = rests;
}

void runMainLoop()
{
    startMainLoop();
    while (runPass()) {}
}

namespace {

std::string windowError()
{
    const std::string display = displayName();
    if (display.empty())
        return "farbstapel: cannot open the game window: DISPLAY is not set";
    return "farbstapel: cannot open the game window on display " + display;
}

} // namespace

GameOutcome runGame()
{
    if (!openGameWindow())
        return {1, windowError()};
    // Played in a folder that goes when the game ends: said before anything.
    if (inTemporaryFolder()) {
        renderFrame(aidsOnScreen());
        showNotice(NoticeForm::NothingKept);
    }
    runMainLoop();
    // Without its window no Escape can ever come: the game ends instead.
    const bool lost = screenLost();
    closeScreen();
    if (lost)
        return {1, "farbstapel: lost the game window on display " + displayName()};
    return {};
}
