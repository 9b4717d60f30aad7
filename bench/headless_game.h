// The game as start-up brings it up, on the level file of the working
// directory, in the layer's headless form: for the benchmarks that drive the
// main loop pass by pass.
#pragma once

#include "core/board.h"
#include "play/level_entry.h"
#include "play/main_loop_testing.h"
#include "play/progress.h"
#include "store/level_file.h"
#include "view/game_window.h"

inline void startHeadlessGame()
{
    resetGameData();
    countLevels();
    enterLevel(1);
    loadProgress();
    openHeadlessGameWindow();
    startMainLoop();
    runPass();
}
