// Every position reachable from a small board and the moves really left
// there, found with nothing of the solver: the truth the solver's cases and
// the bound's are measured against.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/moves.h"

// Every position reachable from a board, found with nothing of the solver:
// plain moveTopPiece over every pair of columns, positions told apart by
// their pieces alone. moves[i] lists where each move from position i leads,
// including the counted move from an empty column that changes nothing.
struct ReachableGraph {
    std::vector<Board> positions;
    std::vector<std::vector<int>> moves;
};

inline std::string piecesOf(const Board& b)
{
    std::string text;
    for (int c = 1; c <= b.columnCount; ++c)
        for (int s = 1; s <= b.capacity[c]; ++s)
            text += static_cast<char>('0' + b.piece[c][s]);
    return text;
}

inline ReachableGraph reachableFrom(const Board& start)
{
    ReachableGraph g{{start}, {{}}};
    std::unordered_map<std::string, int> seen{{piecesOf(start), 0}};
    for (std::size_t i = 0; i < g.positions.size(); ++i)
        for (int from = 1; from <= start.columnCount; ++from)
            for (int to = 1; to <= start.columnCount; ++to) {
                Board next = g.positions[i];
                if (!moveTopPiece(next, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)))
                    continue;
                const auto [at, added] = seen.try_emplace(piecesOf(next), static_cast<int>(g.positions.size()));
                if (added) {
                    g.positions.push_back(next);
                    g.moves.emplace_back();
                }
                g.moves[i].push_back(at->second);
            }
    return g;
}

// Moves from each position to the nearest solved one (0 when it is solved,
// -1 when none can be reached), counted backwards from the solved ones.
inline std::vector<int> movesToSolved(const ReachableGraph& g)
{
    const std::size_t n = g.positions.size();
    std::vector<std::vector<int>> comesFrom(n);
    for (std::size_t i = 0; i < n; ++i)
        for (int j : g.moves[i])
            comesFrom[j].push_back(static_cast<int>(i));
    std::vector<int> left(n, -1);
    std::deque<int> queue;
    for (std::size_t i = 0; i < n; ++i)
        if (judgeBoard(g.positions[i]) == 1) {
            left[i] = 0;
            queue.push_back(static_cast<int>(i));
        }
    for (; !queue.empty(); queue.pop_front())
        for (int i : comesFrom[queue.front()])
            if (left[i] < 0) {
                left[i] = left[queue.front()] + 1;
                queue.push_back(i);
            }
    return left;
}
