// The answer line: a short text of the game's own on a dark strip at the top
// of the board area, for actions that must not hold the game. The game
// decides what it says and for how long; every frame paints it while the
// game passes it.
#pragma once

#include <cstdint>
#include <string_view>

constexpr std::uint32_t AnswerFill = 0x000000;
constexpr std::uint32_t AnswerInk = 0xFFFFFF;

// The strip's rows: above the head of the tallest column, whose tile starts
// at y 22.
constexpr int AnswerTop = 3;
constexpr int AnswerBottom = 18;

// Part of renderFrame: the strip, centred on the window, over everything else.
void drawAnswerLine(std::string_view text);
