// Move history: a list of packed moves and a mark between the moves made
// (before it) and the moves undone (after it).
#include "play/move_history.h"
#include "play/move_history_testing.h"

#include <vector>

#include "core/board.h"
#include "core/moves.h"
#include "play/play_aids.h"

namespace {

using PackedMove = std::uint16_t;

// When the list reaches KeptMoves * 2 the older half goes, so between
// KeptMoves and twice as many moves can always be undone.
constexpr std::size_t KeptMoves = 16384;

PackedMove pack(std::uint8_t from, std::uint8_t to, int source, int destination)
{
    return static_cast<PackedMove>(from | to << 4 | source << 8 | destination << 12);
}

int field(PackedMove move, int index)
{
    return move >> (4 * index) & 15;
}

void keep(MoveHistory& history, PackedMove move)
{
    std::vector<PackedMove>& moves = history.moves;
    moves.resize(history.made);
    if (moves.size() >= 2 * KeptMoves)
        moves.erase(moves.begin(), moves.begin() + KeptMoves);
    moves.push_back(move);
    history.made = moves.size();
}

} // namespace

int playMove(std::uint8_t from, std::uint8_t to)
{
    const std::uint32_t countBefore = gameState.moveCount;
    // Taken before the move; tryMove refuses out-of-range columns first.
    const bool inRange = from >= 1 && to >= 1 && from <= board.columnCount && to <= board.columnCount;
    const PackedMove move = inRange ? pack(from, to, sourceSlot(board, from), destinationSlot(board, to)) : 0;
    const int result = tryMove(from, to);
    if (gameState.moveCount != countBefore)
        keep(playAids.level.history, move);
    return result;
}

bool undoMove()
{
    MoveHistory& history = playAids.level.history;
    if (history.made == 0)
        return false;
    const PackedMove move = history.moves[--history.made];
    const int from = field(move, 0), to = field(move, 1);
    ColourIndex& destination = board.piece[to][field(move, 3)];
    board.piece[from][field(move, 2)] = destination;
    destination = 0;
    if (gameState.moveCount > 0)
        --gameState.moveCount;
    // Back at the start the clock stands, as before the first move.
    if (gameState.moveCount == 0)
        gameState.startTime = 0;
    gameState.redrawNeeded = true;
    return true;
}

int redoMove()
{
    MoveHistory& history = playAids.level.history;
    if (history.made == history.moves.size())
        return 0;
    const PackedMove move = history.moves[history.made];
    const std::uint32_t countBefore = gameState.moveCount;
    const int result = tryMove(static_cast<std::uint8_t>(field(move, 0)), static_cast<std::uint8_t>(field(move, 1)));
    if (gameState.moveCount != countBefore)
        ++history.made;
    gameState.redrawNeeded = true;
    return result;
}

// A long game's list is given back with it.
void clearHistory()
{
    playAids.level.history = {};
}

std::size_t undoableMoves()
{
    return playAids.level.history.made;
}

std::size_t redoableMoves()
{
    const MoveHistory& history = playAids.level.history;
    return history.moves.size() - history.made;
}
