// The IDA* phase: depth-first searches under a rising threshold on
// g + bound, children of smaller bound first, with a table of proven lower
// bounds that spares the search every subtree it has already exhausted.
#include <algorithm>
#include <memory>

#include "solve/bound.h"
#include "solve/search.h"
#include "solve/successors.h"
#include "solve/tables.h"

namespace {

constexpr int Found = -1;

class IdaStar {
public:
    IdaStar(Search& s, std::uint64_t stateEnd) : s_(s), end_(stateEnd)
    {
        path_.assign(MaxDepth + 2, s.start);
        pathMoves_.assign(MaxDepth + 1, {});
        children_.resize(MaxDepth + 1);
    }

    Outcome run();

private:
    struct Child {
        LevelMove move;
        int bound = 0;
        Key key{};
        std::uint64_t hash = 0;
    };

    int depthFirst(int depth, int g, int threshold);

    Search& s_;
    std::uint64_t end_;
    bool ended_ = false;
    std::unique_ptr<BoundTable> table_;
    std::vector<Board> path_;
    std::vector<LevelMove> pathMoves_;
    std::vector<std::vector<Child>> children_;
};

Outcome IdaStar::run()
{
    int threshold = std::max({1, s_.lowerBound, boundOf(s_.shape, s_.start)});
    for (;;) {
        s_.lowerBound = std::max(s_.lowerBound, threshold);
        if (!s_.best.empty() && static_cast<int>(s_.best.size()) <= s_.lowerBound)
            return Outcome::Solved;
        if (s_.stopped)
            return Outcome::Stopped;
        if (threshold >= MaxDepth) {
            s_.stopped = true;
            s_.stopReason = "more than " + std::to_string(MaxDepth) + " moves";
            return Outcome::Stopped;
        }
        // Made only now: a search stopped before this point needs no table.
        if (!table_)
            table_ = std::make_unique<BoundTable>(s_.shape.words, s_.limits.maxStates);
        const int r = depthFirst(0, 0, threshold);
        if (r == Found)
            return Outcome::Solved;
        if (r == Infinite && !s_.stopped && !ended_)
            return Outcome::Exhausted;
        if (ended_ || s_.stopped)
            return Outcome::Stopped;
        threshold = r;
    }
}

int IdaStar::depthFirst(int depth, int g, int threshold)
{
    if (s_.states >= end_)
        ended_ = true;
    if (ended_ || s_.overBudget())
        return Infinite;
    ++s_.states;
    std::vector<Child>& kids = children_[depth];
    kids.clear();
    int next = Infinite;
    bool solved = false;
    // Each child waits for its table entry while the next one is made, so
    // that the memory read overlaps with work; the order stays the same.
    Child waiting;
    Board waitingBoard;
    bool pending = false;
    auto settle = [&] {
        const int known = table_->find(waiting.key, waiting.hash);
        waiting.bound = known >= 0 ? known : boundOf(s_.shape, waitingBoard, threshold - g - 1);
        const int f = g + 1 + waiting.bound;
        if (f > threshold)
            next = std::min(next, f);
        else
            kids.push_back(waiting);
    };
    forEachMove(s_.shape, path_[depth], depth == 0 && s_.rootSolved,
                [&](LevelMove m, const Board& child, const Codes& codes) {
        if (judgeBoard(child) == 1) {
            pathMoves_[depth] = m;
            s_.best.assign(pathMoves_.begin(), pathMoves_.begin() + depth + 1);
            solved = true;
            return false;
        }
        if (pending)
            settle();
        waiting.move = m;
        waiting.key = canonicalKey(s_.shape, codes);
        waiting.hash = hashKey(waiting.key, s_.shape.words);
        table_->prefetch(waiting.hash);
        waitingBoard = child;
        pending = true;
        return true;
    });
    if (solved)
        return Found;
    if (pending)
        settle();
    std::stable_sort(kids.begin(), kids.end(), [](const Child& a, const Child& b) { return a.bound < b.bound; });
    for (std::size_t i = 0; i < kids.size(); ++i) {
        // Deeper calls reuse children_, so take what is needed first.
        const Child& k = children_[depth][i];
        path_[depth + 1] = path_[depth];
        moveTopPiece(path_[depth + 1], k.move.from, k.move.to);
        pathMoves_[depth] = k.move;
        const Key key = k.key;
        const std::uint64_t hash = k.hash;
        const int bound = k.bound;
        const int r = depthFirst(depth + 1, g + 1, threshold);
        if (r == Found)
            return Found;
        if (s_.stopped || ended_)
            return Infinite;
        // No frontier at all: no move is ever possible below this child.
        table_->store(key, hash, r == Infinite ? 255 : std::max(bound, r - (g + 1)));
        next = std::min(next, r);
    }
    return next;
}

} // namespace

Outcome idaStar(Search& s, std::uint64_t stateEnd)
{
    return IdaStar(s, stateEnd).run();
}
