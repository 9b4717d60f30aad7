// The breadth-first and weighted best-first phases: a queue of positions by
// g + weight * bound, a closed set of every position met, and the tree of
// parents that gives back the moves.
#include <algorithm>
#include <vector>

#include "solve/bound.h"
#include "solve/pool.h"
#include "solve/search.h"
#include "solve/successors.h"
#include "solve/tables.h"

namespace {

struct Node {
    Codes codes;
    std::uint32_t parent;
    std::uint32_t next; // the node after it in its queue, or None
    LevelMove move;
    int g;
};

constexpr std::uint32_t None = ~0u;

// One queue of nodes for each value of f, linked through the nodes. A
// node's index grows with every node made, so taking each queue first in
// first out takes the smallest f first and, among equal f, the node made
// first: the order of a heap on (f, index), without moving any node.
class OpenQueues {
public:
    explicit OpenQueues(Pool<Node>& nodes) : nodes_(nodes) {}

    void push(int f, std::uint32_t index)
    {
        const auto at = static_cast<std::size_t>(f);
        if (at >= open_.size())
            open_.resize(std::max(at + 1, open_.size() * 2));
        Queue& q = open_[at];
        if (q.tail == None)
            q.head = index;
        else
            nodes_[q.tail].next = index;
        q.tail = index;
        lowestF_ = std::min(lowestF_, at);
    }

    // The node of least f, first made; only when not empty.
    std::uint32_t front() const { return open_[lowestF_].head; }

    void pop()
    {
        Queue& q = open_[lowestF_];
        q.head = nodes_[q.head].next;
        if (q.head == None)
            q.tail = None;
    }

    bool empty()
    {
        while (lowestF_ < open_.size() && open_[lowestF_].head == None)
            ++lowestF_;
        return lowestF_ == open_.size();
    }

private:
    struct Queue {
        std::uint32_t head = None;
        std::uint32_t tail = None;
    };
    Pool<Node>& nodes_;
    std::vector<Queue> open_;
    std::size_t lowestF_ = 0;
};

// The moves from the root to node `index`, then `last`.
std::vector<LevelMove> pathTo(Pool<Node>& nodes, std::uint32_t index, LevelMove last)
{
    std::vector<LevelMove> moves{last};
    for (; index != 0; index = nodes[index].parent)
        moves.push_back(nodes[index].move);
    std::reverse(moves.begin(), moves.end());
    return moves;
}

} // namespace

Outcome bestFirst(Search& s, int weight, std::uint64_t budget, Clock::time_point until)
{
    Pool<Node> nodes;
    OpenQueues open(nodes);
    KeySet seen(s.shape.words);
    const Codes rootCodes = codesOf(s.shape, s.start);
    seen.insert(canonicalKey(s.shape, rootCodes));
    open.push(0, nodes.push(Node{rootCodes, 0, None, {}, 0}));
    const std::uint64_t limit = s.states + budget;

    Board b;
    while (!open.empty()) {
        const std::uint32_t index = open.front();
        if (weight == 0)
            s.raiseLowerBound(nodes[index].g + 1);
        if (s.states >= limit || s.overBudget() || ((s.states & 63) == 0 && Clock::now() >= until))
            return Outcome::Stopped;
        open.pop();
        s.count();
        decodeInto(s.shape, nodes[index].codes, b);
        const int g = nodes[index].g;
        std::vector<LevelMove> solution;
        bool cut = false;
        forEachMove(s.shape, b, index == 0 && s.rootSolved, [&](LevelMove m, const Board& child, const Codes& codes) {
            if (judgeBoard(child) == 1) {
                solution = pathTo(nodes, index, m);
                return false;
            }
            // A stop from another thread is not kept waiting for the
            // bound of every child.
            if (weight > 0 && s.calledOffNow()) {
                cut = true;
                return false;
            }
            if (!seen.insert(canonicalKey(s.shape, codes)))
                return true;
            const std::uint32_t next = nodes.push(Node{codes, index, None, m, g + 1});
            // The cheap form of the bound is enough to steer this search.
            open.push(weight == 0 ? g + 1 : g + 1 + weight * boundOf(s.shape, child, -1), next);
            return true;
        });
        if (!solution.empty()) {
            s.offer(std::move(solution));
            return Outcome::Solved;
        }
        if (cut)
            return Outcome::Stopped;
    }
    return Outcome::Exhausted;
}
