// Farbstapel: a colour-stacking puzzle for the X11 desktop.
//
// Start reading here. The program counts the levels in "levels.dat", then
// either runs one console command (store/command_line) and prints its line,
// or puts level 1 on the board and runs the game (play/main_loop) until
// Escape. Layers: core (rule of play), store (level file and commands),
// gfx (window, drawing, input), view (what is painted), play (controls).
#include <cstdio>

#include "core/board.h"
#include "core/level_string.h"
#include "store/command_line.h"
#include "store/level_file.h"

namespace {

// The game always starts on level 1, whatever the file holds.
void enterFirstLevel()
{
    gameState.currentLevel = 1;
    loadLevel();
    gameState.startLayout = formatLevelString();
}

// This build has no game window yet; the console commands work without it.
int playGame()
{
    std::fprintf(stderr, "farbstapel: the game window is not available in this build\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    countLevels();
    const CommandOutcome outcome = runCommandLine(joinArguments(argc, argv));
    if (!outcome.startGame) {
        std::printf("%s\n", outcome.line.c_str());
        return outcome.exitStatus;
    }
    enterFirstLevel();
    return playGame();
}
