// Shared by the solver's cases: a board from its level string, and the
// replay of a solution through the game's own tryMove.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/clock.h"
#include "core/level_string.h"
#include "core/moves.h"
#include "solve/solver.h"

inline Board boardOf(const std::string& text)
{
    EXPECT_EQ(parseLevelString(text), 1) << text;
    return board;
}

// Replays the moves with tryMove from the level's start: every move must be
// made and judged unsolved, except the last, which must solve it.
inline void expectSolves(const std::string& text, const std::vector<LevelMove>& moves)
{
    resetGameData();
    useVirtualClock(1000);
    parseLevelString(text);
    ASSERT_FALSE(moves.empty());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::uint32_t before = gameState.moveCount;
        const int result = tryMove(moves[i].from, moves[i].to);
        EXPECT_EQ(gameState.moveCount, before + 1) << text << ": move " << i + 1 << " was refused";
        EXPECT_EQ(result, i + 1 == moves.size() ? 1 : -1) << text << ": after move " << i + 1;
    }
    useWallClock();
}
