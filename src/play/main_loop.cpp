// The main loop: one pass reads a key and a mouse sample, applies at most one
// key command, one button press and one wheel step, and redraws when asked
// or when the running clock needs a fresh reading. A pass that did none of
// this, or only drew a clock frame, rests in the layer until input comes or
// the next clock frame is due, unless a drag is under way, and 10 ms more
// when a wheel notch woke it, so that a burst makes one step; a pass whose
// search or clipboard wait gave way to input goes straight on to it; any other pass pauses
// 10 ms. The rule of play is tryMove in core; this file only maps
// input to it and to the editor, the keys through the tables of
// key_table.cpp.
#include "play/main_loop.h"
#include "play/main_loop_testing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/board.h"
#include "core/moves.h"
#include "gfx/graphics_layer.h"
#include "gfx/key_names.h"
#include "play/answers.h"
#include "play/clipboard.h"
#include "play/editor.h"
#include "play/giving_way.h"
#include "play/help.h"
#include "play/hints.h"
#include "play/key_table.h"
#include "play/level_chooser.h"
#include "play/level_entry.h"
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

// --- keys -------------------------------------------------------------------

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
            browseLevel(rolledUp);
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
    const KeyAsks asks = keyAsks(key);
    const bool copy = asks == KeyAsks::CopyLevel || asks == KeyAsks::CopyLevelId;
    if (copy && !gameState.editMode && playAids.frame.overlay == Overlay::None) {
        if (asks == KeyAsks::CopyLevel)
            copyLayout(solvedLayout);
        else
            copyIdOf(solvedLayout);
        return {};
    }
    return asks == KeyAsks::AboutTheBoard ? std::string() : key;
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
    if (code != 0 && !onlyStops && !overlayTakes(key) && applyKey(key, closeOverlay()))
        solvedSequence();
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
