// The first-solution phase, for a caller that needs some move soon: half of
// its time to a dive, which mostly finds one at once; the other half, if
// needed, to a best-first search that leans less on the bound than the
// weighted phase before it: where the dive fails, the bound misleads, and a
// broader search finds a solution sooner.
#include <algorithm>

#include "solve/bound.h"
#include "solve/pool.h"
#include "solve/search.h"
#include "solve/successors.h"
#include "solve/tables.h"

namespace {

constexpr int SecondTryWeight = 2;

// Depth first, the child of smallest bound first, never into a position
// met before: no shortest solution, but mostly some solution soon, where
// best-first search spreads out over the many positions of equal bound.
// Its children are kept MaxMoves to a depth, on storage made once.
struct Dive {
    struct Option {
        int bound;
        LevelMove move;
        Board child;
    };

    Search& s;
    KeySet& seen;
    std::vector<LevelMove>& path;
    Clock::time_point until;
    MappedArray<Option> options{static_cast<std::size_t>(MaxDepth) * MaxMoves};
    bool ended = false;

    bool run(const Board& b, bool root)
    {
        if (s.overBudget() || ((s.states & 63) == 0 && Clock::now() >= until))
            ended = true;
        if (ended || path.size() >= MaxDepth)
            return false;
        s.count();
        Option* const first = &options[path.size() * MaxMoves];
        Option* last = first;
        bool solved = false;
        forEachMove(s.shape, b, root && s.rootSolved, [&](LevelMove m, const Board& child, const Codes& codes) {
            if (judgeBoard(child) == 1) {
                path.push_back(m);
                solved = true;
                return false;
            }
            if (s.calledOffNow()) {
                ended = true;
                return false;
            }
            if (seen.insert(canonicalKey(s.shape, codes)))
                *last++ = Option{boundOf(s.shape, child), m, child};
            return true;
        });
        if (solved)
            return true;
        if (ended)
            return false;
        std::stable_sort(first, last, [](const Option& x, const Option& y) { return x.bound < y.bound; });
        for (const Option* o = first; o != last; ++o) {
            path.push_back(o->move);
            if (run(o->child, false))
                return true;
            path.pop_back();
            if (ended)
                return false;
        }
        return false;
    }
};

} // namespace

void findFirstSolution(Search& s)
{
    const auto half =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.limits.firstSolutionSeconds / 2));
    KeySet seen(s.shape.words);
    seen.insert(canonicalKey(s.shape, codesOf(s.shape, s.start)));
    std::vector<LevelMove> path;
    path.reserve(MaxDepth + 1);
    if (Dive{s, seen, path, Clock::now() + half}.run(s.start, true))
        s.offer(std::move(path));
    else
        bestFirst(s, SecondTryWeight, s.limits.maxStates - std::min(s.limits.maxStates, s.allStates()),
                  Clock::now() + half);
}
