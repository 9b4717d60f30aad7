// The main loop: one pass reads a key and a mouse sample, applies at most one
// key command, one button press and one wheel step, and redraws when asked
// or when the running clock needs a fresh reading. A pass that did none of
// this, or only drew a clock frame, rests in the layer until input comes or
// the next clock frame is due, unless a drag is under way, and 10 ms more
// when a wheel notch woke it, so that a burst makes one step; a pass whose
// search or clipboard wait gave way to input goes straight on to it; any other pass pauses
// 10 ms. The rule of play is tryMove in core; this file only maps
// input to it and to the editor.
#include "play/main_loop.h"
#include "play/main_loop_testing.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/board.h"
#include "core/moves.h"
#include "gfx/graphics_layer.h"
#include "gfx/key_names.h"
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

struct KeyCommand {
    int code;
    KeyAction act;
    int arg = 0;
    bool inPlayOnly = false; // does nothing in the editor
};

// Exact codes only: upper case does nothing, and keys without a character
// (the prefix first) go to the named table below. Escape is taken before these
// tables, as it ends the loop.
//
// The game's own commands act whatever else is on screen.
constexpr KeyCommand commandKeys[] = {
    {'e', keyEditor}, {'n', keyNewLevel}, {'s', keySave}, {'l', keyReload}, {'x', keyBoardMode},
};

// Play aids: a key that closes the help panel does nothing more.
constexpr KeyCommand aidKeys[] = {
    {'u', keyUndo},
    {CtrlZ, keyUndo},
    {'r', keyRedo},
    {CtrlY, keyRedo},
    {'h', keyHint},
    {'?', plain<openHelp>},
    {'1', keyColumn, 1},
    {'2', keyColumn, 2},
    {'3', keyColumn, 3},
    {'4', keyColumn, 4},
    {'5', keyColumn, 5},
    {'6', keyColumn, 6},
    {'7', keyColumn, 7},
    {'8', keyColumn, 8},
    {'0', plain<dropPickKey>},
    {' ', plain<dropPickKey>},
    // The level chooser, a new level and the daily level, and passing
    // levels on.
    {TabKey, plain<openChooser>, 0, InPlayOnly},
    {'z', plain<makeLevelOfChosenKind>, 0, InPlayOnly},
    {'t', plain<makeDailyLevel>, 0, InPlayOnly},
    {CtrlC, plain<copyLevel>, 0, InPlayOnly},
    {CtrlV, plain<pasteLevel>, 0, InPlayOnly},
};

// Aids on keys without a character, by the second character after the prefix.
constexpr KeyCommand namedAidKeys[] = {
    {PageUpKey, keyBrowse, 1, InPlayOnly},
    {PageDownKey, keyBrowse, 0, InPlayOnly},
    {F1Key, plain<openHelp>},
    {ShiftCtrlCKey, plain<copyLevelId>, 0, InPlayOnly},
    {functionKey(10), plain<openNewLevelPanel>, 0, InPlayOnly},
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
    showNotice(NoticeForm::Solved, moves, seconds, [&] { recordSolve(moves, seconds); });
    solvedLayout = gameState.startLayout;
    enterLevel(levelAfter(gameState.currentLevel));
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
    waitForInput(gameState.startTime > 0 ? gameState.nextClockRedraw : NoDeadline);
    // A quick turn of the wheel is a burst of notches: those within a pass's
    // pause of the one that woke the loop make the same step.
    if (wheelTurned())
        sleepMs(PassPause);
}

// The next key waiting. Of those typed for a level solved since, the hint
// and the help panel's keys, which ask about the level on screen, are
// dropped, and Ctrl+C and Shift+Ctrl+C copy the level solved.
std::string nextKey()
{
    std::string key = pollKey();
    if (key.empty() || keysForSolvedLevel == 0)
        return key;
    --keysForSolvedLevel;
    const KeyCommand* aid = aidOf(key);
    const KeyAction act = aid ? aid->act : nullptr;
    const bool copy = act == plain<copyLevel> || act == plain<copyLevelId>;
    if (copy && !gameState.editMode && playAids.frame.overlay == Overlay::None) {
        offerClipboard(act == plain<copyLevel> ? solvedLayout : idOrLayout(solvedLayout));
        return {};
    }
    return act == keyHint || act == plain<openHelp> ? std::string() : key;
}

} // namespace

void startMainLoop()
{
    previousButtons = 0;
    previousWheel = 0;
    forgottenAtReading = pressesForgotten();
    keysForSolvedLevel = 0;
    gameState.redrawNeeded = true;
    gameState.nextClockRedraw = 0;
    // The hint mark goes with the start layout, not with the loop.
    playAids.level = {.history = {}, .hintUsed = playAids.level.hintUsed, .drag = {}};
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
    // Any other key closes the help panel, and any but the chooser's or the
    // new-level panel's own closes those.
    if (code != 0 && !(levelChooserShown() && chooserKey(key)) && !(newLevelPanelShown() && newLevelPanelKey(key)))
        applyKey(key, closeOverlay());
    const bool mouseChanged = applyMouse();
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
