// The one board and the one game state that the whole game works on.
//
// Both are plain global data, used only by the game thread. Columns and slots
// are numbered from 1; index 0 of a column's piece layer is its goal colour,
// index 0 of the target layer is unused. Entries beyond columnCount or a
// column's capacity may hold stale values that reappear when raised again.
#pragma once

#include <cstdint>
#include <string>

constexpr int MaxColumns = 8;
constexpr int MaxCapacity = 10;
constexpr int ColourCount = 8;

using ColourIndex = std::uint8_t;
using BoardMode = std::uint8_t;
constexpr BoardMode Standard = 0;
constexpr BoardMode Extended = 1;

// A level as text: one decimal digit per field, no separators.
using LevelString = std::string;

struct Board {
    BoardMode mode = Standard;
    std::uint8_t columnCount = MaxColumns;
    std::uint8_t capacity[MaxColumns + 1] = {};
    ColourIndex piece[MaxColumns + 1][MaxCapacity + 1] = {};
    ColourIndex target[MaxColumns + 1][MaxCapacity + 1] = {};
};

struct Selection {
    std::uint8_t selectedColumn = 0;
    std::uint8_t selectedRow = 0; // slot + 1; 1 is the goal colour
    std::uint8_t targetLayerPicked = 0;
};

struct GameState {
    std::uint32_t currentLevel = 0;
    std::uint32_t levelCount = 0;
    std::uint32_t moveCount = 0;
    double startTime = 0; // 0: the clock stands
    std::uint8_t editMode = 0;
    LevelString startLayout;
    Selection selection;
    bool redrawNeeded = true;
    double nextClockRedraw = 0;
    std::uint32_t unsavedNewLevel = 0; // the number n gave a level not saved since; 0 for none
};

extern Board board;
extern GameState gameState;

// Puts board and game state back to their values at program start.
void resetGameData();
