// Rendering a level as the game window shows it at the level's start: the
// game's own renderFrame on the headless layer, with the tile files of a
// folder, written as a PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"
#include "gfx/image.h"

// The folder render reads the 27 tile files from: `requested` when given,
// else the working directory when it holds 1.bmp, else the installed
// game's shipped tiles when the tool lies beside them, else data/.
std::string tileFolder(const std::string& requested);

// Paints `level` with level number `number` on the status bar, no moves and
// the clock standing. False, with a message, when a tile file is missing.
bool paintLevel(const Board& level, std::uint32_t number, const std::string& folder, Image& frame, std::string& error);

// The same for several levels, the tiles loaded once, each frame handed to
// take in order.
struct NumberedBoard {
    Board board;
    std::uint32_t number = 0;
};
bool paintLevels(const std::vector<NumberedBoard>& levels, const std::string& folder,
                 const std::function<void(const Image&)>& take, std::string& error);

bool renderLevelPng(const Board& level, std::uint32_t number, const std::string& tiles, const std::string& path,
                    std::string& error);
