// The breadth-first and weighted best-first phases: a priority queue of
// positions by g + weight * bound, a closed set of every position met, and
// the tree of parents that gives back the moves.
#include <algorithm>
#include <queue>

#include "solve/bound.h"
#include "solve/search.h"
#include "solve/successors.h"
#include "solve/tables.h"

Outcome bestFirst(Search& s, int weight, std::uint64_t budget, Clock::time_point until)
{
    struct Node {
        Codes codes;
        std::uint32_t parent;
        LevelMove move;
        int g;
    };
    struct Entry {
        int f;
        std::uint32_t index;
        bool operator>(const Entry& o) const { return f != o.f ? f > o.f : index > o.index; }
    };
    std::vector<Node> nodes;
    KeySet seen(s.shape.words);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const Codes rootCodes = codesOf(s.shape, s.start);
    seen.insert(canonicalKey(s.shape, rootCodes));
    nodes.push_back(Node{rootCodes, 0, {}, 0});
    open.push(Entry{0, 0});
    const std::uint64_t limit = s.states + budget;

    auto pathTo = [&](std::uint32_t index, LevelMove last) {
        std::vector<LevelMove> moves{last};
        for (; index != 0; index = nodes[index].parent)
            moves.push_back(nodes[index].move);
        std::reverse(moves.begin(), moves.end());
        return moves;
    };

    Board b;
    while (!open.empty()) {
        const std::uint32_t index = open.top().index;
        if (weight == 0)
            s.lowerBound = std::max(s.lowerBound, nodes[index].g + 1);
        if (s.states >= limit || s.overBudget() || ((s.states & 63) == 0 && Clock::now() >= until))
            return Outcome::Stopped;
        open.pop();
        ++s.states;
        decodeInto(s.shape, nodes[index].codes, b);
        const int g = nodes[index].g;
        std::vector<LevelMove> solution;
        forEachMove(s.shape, b, index == 0 && s.rootSolved, [&](LevelMove m, const Board& child, const Codes& codes) {
            if (judgeBoard(child) == 1) {
                solution = pathTo(index, m);
                return false;
            }
            if (!seen.insert(canonicalKey(s.shape, codes)))
                return true;
            const auto next = static_cast<std::uint32_t>(nodes.size());
            nodes.push_back(Node{codes, index, m, g + 1});
            // The cheap form of the bound is enough to steer this search.
            const int f = weight == 0 ? g + 1 : g + 1 + weight * boundOf(s.shape, child, -1);
            open.push(Entry{f, next});
            return true;
        });
        if (!solution.empty()) {
            if (s.best.empty() || solution.size() < s.best.size())
                s.best = std::move(solution);
            return Outcome::Solved;
        }
    }
    return Outcome::Exhausted;
}
