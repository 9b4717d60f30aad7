// Storage for the global board and game state.
#include "core/board.h"

Board board;
GameState gameState;

void resetGameData()
{
    board = Board{};
    gameState = GameState{};
}
