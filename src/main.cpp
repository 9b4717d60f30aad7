// Farbstapel: a colour-stacking puzzle for the X11 desktop.
//
// Start reading here. The program counts the levels in "levels.dat", then
// either runs one console command (store/command_line) and prints its line,
// or puts level 1 on the board and runs the game (play/main_loop) until
// Escape. docs/architecture.md says what each folder of src/ holds.
#include <csignal>
#include <cstdio>

#include "play/level_entry.h"
#include "play/main_loop.h"
#include "play/progress.h"
#include "store/command_line.h"
#include "store/level_file.h"

namespace {

// The game runs until Escape; without a window it names the display tried.
int playGame()
{
    const GameOutcome game = runGame();
    if (!game.errorLine.empty())
        std::fprintf(stderr, "%s\n", game.errorLine.c_str());
    return game.exitStatus;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG and is reported
    // like any failed write, instead of the signal ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    countLevels();
    const CommandOutcome outcome = runCommandLine(joinArguments(argc, argv));
    if (!outcome.startGame) {
        std::printf("%s\n", outcome.line.c_str());
        return outcome.exitStatus;
    }
    // The game always starts on level 1, whatever the file holds.
    enterLevel(1);
    loadProgress();
    const int status = playGame();
    finishProgress();
    return status;
}
