// Playback: the solver's moves kept with the level, made through the move
// history one per step, the next one framed as a hint.
#include "play/playback.h"

#include "core/board.h"
#include "gfx/graphics_layer.h"
#include "play/answers.h"
#include "play/hints.h"
#include "play/move_history.h"
#include "play/play_aids.h"
#include "play/progress.h"

namespace {

Playback& playback()
{
    return playAids.level.playback;
}

// The next move as the hint shows one: its source picked, its destination framed.
void frameNextMove()
{
    const LevelMove& m = playback().moves[playback().next];
    gameState.selection.selectedColumn = m.from;
    playAids.frame.hintColumn = m.to;
    gameState.redrawNeeded = true;
}

} // namespace

void startPlayback()
{
    const std::optional<SolveResult> found = solveUnlessInput(board);
    if (!found)
        return;
    gameState.redrawNeeded = true;
    if (found->moves.empty()) {
        if (found->status == SolveStatus::Unsolvable)
            showLostBoard();
        else
            showAnswer("Keine Lösung gefunden");
        return;
    }
    if (found->status != SolveStatus::Optimal)
        showAnswer("Kürzeste Lösung nicht sicher: spiele die beste gefundene");
    noteHintUsed();
    playback() = {.moves = found->moves, .next = 0, .nextMoveAt = clockSeconds() + PlaybackStep};
    frameNextMove();
}

bool stopPlayback()
{
    if (!playbackRunning())
        return false;
    playback() = {};
    clearHint();
    return true;
}

bool playbackRunning()
{
    return playback().next < playback().moves.size();
}

double playbackDeadline()
{
    return playbackRunning() ? playback().nextMoveAt : NoDeadline;
}

int stepPlayback()
{
    if (!playbackRunning() || clockSeconds() < playback().nextMoveAt)
        return 0;
    const LevelMove m = playback().moves[playback().next++];
    clearHint();
    const int result = playMove(m.from, m.to);
    gameState.redrawNeeded = true;
    // The solving move enters the next level, which plays nothing.
    if (result == 1 || !playbackRunning()) {
        playback() = {};
        return result;
    }
    playback().nextMoveAt = clockSeconds() + PlaybackStep;
    frameNextMove();
    return result;
}
