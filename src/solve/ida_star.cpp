// The IDA* phase: depth-first searches under a rising threshold on
// g + bound, children of smaller bound first, with a table of proven lower
// bounds that spares the search every subtree it has already exhausted.
// The table also keeps, for each position, the move that came nearest to a
// solution, which goes first among the children of the smallest bound when
// the threshold rises (not for the generator, whose searches keep the order
// the shipped levels were made with). A table more than a quarter full
// ends the iteration, to grow and run it again: what it proved stays, so
// the run again skips it, and a long last iteration loses no entries.
// A child's bound comes before its table entry, as most children are cut
// by the bound alone; a child whose move is independent of the last one is
// known from the parent's own child (beyondAlready); the column facts are
// kept by column and code (PathColumns).
//
// On several threads every thread searches the same threshold and all
// share the table: what one thread has exhausted the others skip. Worker 0
// and the odd helpers keep one order and split its work, as each leaves a
// child another thread is searching for a second pass; the even helpers
// break ties their own way. The threshold is a proven
// lower bound, so a solution any thread finds under it is a shortest one,
// and the first thread to exhaust it proves the next. The helpers are the
// solve's own threads, kept from one iteration to the next; a helper still
// busy with the first phases when an iteration starts joins it as soon as
// it is done, as worker 0 looks for idle helpers every JoinPollPositions of
// its positions, and from the root skips through the table what the others
// have exhausted. Only the calling thread watches the budget; it ends the
// others' iteration through a flag, and a stop from anywhere ends every
// thread at once.
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <functional>
#include <memory>
#include <mutex>

#include "solve/bound.h"
#include "solve/pool.h"
#include "solve/search.h"
#include "solve/search_threads.h"
#include "solve/searching_now.h"
#include "solve/successors.h"
#include "solve/tables.h"

namespace {

constexpr int Found = -1;
// An iteration ended early to grow the table and run again: what it proved
// stays in the table, so the run again skips it.
constexpr int Regrow = -2;
constexpr std::uint64_t HelperStateBatch = 64;
// Asking a helper whether it is idle takes its lock.
constexpr std::uint64_t JoinPollPositions = 1024;
// Positions with fewer moves left under the threshold are not shared.
constexpr int SharedMoves = 4;

// What the threads of one iteration share: its threshold, whether it is
// over, and its first answer. `join`, called by worker 0 while it searches,
// starts the helpers that have become idle on it.
struct Iteration {
    int threshold = 0;
    std::function<bool()> join; // true while some helper has not joined
    bool regrow = false;        // ended by worker 0 for a larger table
    std::atomic<bool> over{false};
    std::mutex mutex;
    bool answered = false;
    int next = Infinite; // the next threshold, or Found
    std::vector<LevelMove> solution;

    void answer(int r, const std::vector<LevelMove>& moves)
    {
        const std::lock_guard<std::mutex> hold(mutex);
        if (!answered) {
            answered = true;
            next = r;
            if (r == Found)
                solution = moves;
        }
        over.store(true, std::memory_order_relaxed);
    }
};

struct Child {
    LevelMove move;
    std::uint8_t nearest = 0; // the table's move at the child, moveCode's form
    std::uint8_t left = 255;  // the bound at the child's deepest frontier
    int bound = 0;
    Key key{};
    std::uint64_t hash = 0;
    std::uint64_t fromCode = 0, toCode = 0; // the two columns the move changed
};

// A move in the table's seven bits; 0 is none.
std::uint8_t moveCode(LevelMove m)
{
    return static_cast<std::uint8_t>(1 + (m.from - 1) * MaxColumns + (m.to - 1));
}
constexpr int MaxMoveCodes = 1 + MaxColumns * MaxColumns;

// Moves of four different columns: either order gives the same position.
bool independent(LevelMove a, LevelMove b)
{
    return a.from != b.from && a.from != b.to && a.to != b.from && a.to != b.to;
}

// The next threshold of a position's subtree and the move that came
// nearest to a solution: the child whose frontier of that threshold lies
// deepest, the bound leaving the fewest moves there. Every child of that
// threshold ties on its bound when the threshold rises to it, so only a
// deeper frontier says more than the order of the children; where two
// children's are as deep, no move is kept and that order stands.
struct Frontier {
    int next = Infinite;
    int left = Infinite; // the bound at the deepest frontier of `next`
    std::uint8_t move = 0;
    bool alone = true;

    void offer(int r, int leftThere, LevelMove m)
    {
        if (r < next || (r == next && leftThere < left)) {
            next = r;
            left = leftThere;
            move = moveCode(m);
            alone = true;
        } else if (r == next && leftThere == left) {
            alone = false;
        }
    }
    std::uint8_t nearest() const { return alone ? move : 0; }
};

// The bound's facts of the columns of the position searched, in one mode,
// changed in place as the search goes down and back: a move changes two
// columns, so a child's solved test and bound scan only those two again.
// A column's facts follow from its number and its code alone, and the
// columns of positions near each other in a search are mostly the same, so
// the last facts met are kept by column and code: the moves from one column
// leave it the same each time, and those to one column differ only in the
// piece on top.
template <typename Columns>
struct PathColumns {
    using Column = typename Columns::Fact;
    struct Known {
        std::uint64_t code = 0;
        bool used = false;
        Column fact;
    };
    static constexpr int KnownPerColumn = 64;

    Columns now;
    Column changed[MaxMoves][2]; // those of each child of the position expanded
    Column saved[MaxDepth + 1][2];
    Known known[(MaxColumns + 1) * KnownPerColumn];

    // For a search of another shape.
    void forget()
    {
        for (Known& k : known)
            k.used = false;
    }
    // Column c of a board where its code is `code`.
    const Column& factOf(const Shape& sh, const Board& b, int c, std::uint64_t code)
    {
        Known& k = known[c * KnownPerColumn + ((code * 0x9E3779B97F4A7C15ull) >> 58)];
        if (!k.used || k.code != code) {
            scanColumn(sh, b, c, k.fact);
            k.code = code;
            k.used = true;
        }
        return k.fact;
    }
    // Child i, the position after move m, with those codes: true when it is
    // solved.
    bool scanChild(const Shape& sh, std::size_t i, LevelMove m, const Board& child, const Codes& codes)
    {
        changed[i][0] = factOf(sh, child, m.from, codes[m.from]);
        changed[i][1] = factOf(sh, child, m.to, codes[m.to]);
        if (!columnSettled(changed[i][0]) || !columnSettled(changed[i][1]))
            return false;
        for (int c = 1; c <= sh.n; ++c)
            if (c != m.from && c != m.to && !columnSettled(now.column[c]))
                return false;
        return true;
    }
    int childBound(const Shape& sh, std::size_t i, LevelMove m, int limit, OrderMemo* memo)
    {
        const Column from = now.column[m.from];
        const Column to = now.column[m.to];
        now.column[m.from] = changed[i][0];
        now.column[m.to] = changed[i][1];
        const int bound = boundOf(sh, now, limit, memo);
        now.column[m.from] = from;
        now.column[m.to] = to;
        return bound;
    }
    // To the child at `depth` + 1, the position after move m, whose
    // columns m.from and m.to have those codes, and back.
    void down(const Shape& sh, int depth, LevelMove m, const Board& child, std::uint64_t fromCode, std::uint64_t toCode)
    {
        saved[depth][0] = now.column[m.from];
        saved[depth][1] = now.column[m.to];
        now.column[m.from] = factOf(sh, child, m.from, fromCode);
        now.column[m.to] = factOf(sh, child, m.to, toCode);
    }
    void up(int depth, LevelMove m)
    {
        now.column[m.from] = saved[depth][0];
        now.column[m.to] = saved[depth][1];
    }
};

// A worker's storage, kept from one solve to the next (keepMemory), so that
// no solve maps and touches it afresh: none of it carries over but the
// memo's answers, which hold for any board (a column's facts hold for one
// shape of board, and are forgotten).
struct WorkerMemory {
    // MaxMoves children for each depth.
    MappedArray<Child> children{(MaxDepth + 1) * MaxMoves};
    std::vector<Board> path = std::vector<Board>(MaxDepth + 2);
    std::vector<LevelMove> pathMoves = std::vector<LevelMove>(MaxDepth + 1);
    PathColumns<StandardColumns> standard;
    PathColumns<ExtendedColumns> extended;
    OrderMemo memo;
    // For the position at each depth, what its children are known to need
    // under the running threshold, by moveCode: the f above it that their
    // bound, the table or their search proved, 0 while not known.
    std::vector<std::array<int, MaxMoveCodes>> beyond = std::vector<std::array<int, MaxMoveCodes>>(MaxDepth + 1);
};

class Worker {
    // f(the column facts of the board's mode).
    template <typename F>
    decltype(auto) withColumns(F&& f)
    {
        if (s_.shape.mode == Standard)
            return f(memory_->standard);
        return f(memory_->extended);
    }

public:
    // Worker 0 runs on the calling thread and keeps the budget. What a
    // worker writes is made or taken here, on the calling thread.
    Worker(Search& s, BoundTable& table, SearchingNow* searchingNow, unsigned index, std::uint64_t stateEnd)
        : s_(s), table_(table), searchingNow_(searchingNow), index_(index), end_(stateEnd),
          memory_(std::static_pointer_cast<WorkerMemory>(takeMemory())), children_(nullptr)
    {
        if (!memory_)
            memory_ = std::make_shared<WorkerMemory>();
        children_ = memory_->children.data();
        memory_->standard.forget();
        memory_->extended.forget();
        memory_->path[0] = s.start;
        best_.reserve(MaxDepth + 1);
    }

    // The storage goes to the next solve.
    ~Worker() { keepMemory(std::move(memory_)); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // One iteration; the answer, unless cut short, goes to `it`.
    void iterate(Iteration& it)
    {
        it_ = &it;
        halted_ = false;
        // A search cut short leaves the facts of where it stopped.
        withColumns([this](auto& cols) { columnsOf(s_.shape, s_.start, cols.now); });
        const int r = depthFirst(0, 0, it.threshold, rootNearest_);
        rootNearest_ = nearestBelow_;
        if (uncounted_ > 0)
            s_.addStates(uncounted_);
        uncounted_ = 0;
        if (r == Found || !halted_)
            it.answer(r, best_);
        else
            it.over.store(true, std::memory_order_relaxed);
    }

    bool ended() const { return ended_; }

private:
    bool halt();
    void count();
    // The children of the position at `depth` into kids, less those known
    // to lie beyond `threshold` (beyondAlready), which go to the frontier;
    // false, with the solution in best_, when one solves the board.
    bool makeChildren(int depth, int g, int threshold, Child* kids, std::size_t& made, Frontier& frontier);
    // Child x of the position P reached by move m is P's parent after x
    // and then m. When the parent's own child x was proven above the
    // threshold, with an f of F, then P's child x, one move further from
    // the parent's, can need at most one move less, so its f is at least
    // F too: it goes to the frontier at F unsearched, its bound not even
    // made, and is known so for P's own children in turn. (Not for the
    // generator, whose searches count every child.)
    int beyondAlready(int depth, int threshold, LevelMove x) const;
    // Child m of the position at `depth` lies beyond the threshold, at f:
    // to the frontier, with the bound `left` at its deepest frontier, and
    // known so for the position's own children.
    void passed(int depth, Frontier& frontier, LevelMove m, int f, int left);
    // The child's key and hash from its codes, its table entry fetched.
    void keyChild(Child& k, const Codes& codes) const;
    int childBound(int g, int threshold, std::size_t i, LevelMove m);
    // Each child's bound, the table's where it knows more; the children
    // under `threshold` kept at the front of kids, their count returned,
    // the others offered to the frontier. The bound goes first, so that
    // only the children it keeps are keyed and looked up: most are not.
    std::size_t rate(int depth, int g, int threshold, Child* kids, std::size_t made, Frontier& frontier);
    // The same for the generator, as its levels were made: the table
    // first, the bound only where it has nothing.
    std::size_t rateAsBefore(int g, int threshold, Child* kids, std::size_t made, Frontier& frontier);
    // Smaller bound first, ties as the thread's order says; with today's
    // bound, the move `nearest` names goes first among those of the
    // smallest bound (first of all it can lead the search astray), and
    // worker 0 and the odd helpers take ties by the bound at each child's
    // deepest frontier, which the table keeps: the deeper the frontier of
    // the last threshold lay, the fewer moves it left to a solution.
    void orderChildren(Child* kids, std::size_t kept, std::uint8_t nearest) const;
    // The moves left after `depth` moves, `g` of them counted, under
    // `threshold`; `nearest` is the move the table keeps for the position.
    int depthFirst(int depth, int g, int threshold, std::uint8_t nearest);
    // Whether the children of a position `g` moves deep under `threshold`
    // are worth telling the other threads about: not those near the
    // frontier, whose subtrees cost less than the telling.
    bool sharing(int g, int threshold) const;
    // The search below child k of the position at `depth`, its result kept
    // in the table; Found, or with halted_ set, whatever it returned.
    int searchChild(int depth, int g, int threshold, const Child& k, bool share);

    Search& s_;
    BoundTable& table_;
    SearchingNow* searchingNow_; // none on one thread
    unsigned index_;
    std::uint64_t end_;
    Iteration* it_ = nullptr;
    bool halted_ = false;
    bool ended_ = false;
    std::uint64_t uncounted_ = 0;
    // The move that came nearest to a solution from the position the last
    // depthFirst searched, which its caller keeps in the table, the bound
    // at the deepest frontier it reached, and the root's move, which no
    // table entry holds.
    std::uint8_t nearestBelow_ = 0;
    int leftBelow_ = Infinite;
    std::uint8_t rootNearest_ = 0;
    std::vector<LevelMove> best_;
    std::shared_ptr<WorkerMemory> memory_;
    Child* children_;
};

// A solution found beside IDA* that meets the proven bound ends the
// iteration too: it is a shortest one.
bool Worker::halt()
{
    if (!halted_ && index_ == 0) {
        if (s_.allStates() >= end_ && !s_.hasSolution())
            ended_ = true;
        halted_ = ended_ || s_.overBudget() || s_.bestLength() <= s_.lowerBound();
        if (!halted_ && s_.states % JoinPollPositions == 0) {
            if (it_->join && !it_->join())
                it_->join = nullptr;
            // The generator's searches keep the positions they were made with.
            if (!s_.shape.classicBound && table_.crowded()) {
                it_->regrow = true;
                it_->over.store(true, std::memory_order_relaxed);
            }
        }
    }
    halted_ = halted_ || it_->over.load(std::memory_order_relaxed) || s_.everyoneStopped();
    return halted_;
}

// A helper checks the position budget with every batch it counts, so that
// it keeps to it while the calling thread waits for a core.
void Worker::count()
{
    if (index_ == 0) {
        s_.count();
    } else if (++uncounted_ == HelperStateBatch) {
        s_.addStates(uncounted_);
        uncounted_ = 0;
        s_.positionsSpent();
    }
}

int Worker::beyondAlready(int depth, int threshold, LevelMove x) const
{
    if (depth == 0 || s_.shape.classicBound || !independent(x, memory_->pathMoves[depth - 1]))
        return 0;
    const int f = memory_->beyond[depth - 1][moveCode(x)];
    return f > threshold ? f : 0;
}

bool Worker::makeChildren(int depth, int g, int threshold, Child* kids, std::size_t& made, Frontier& frontier)
{
    bool solved = false;
    // For the generator, every child's table entry is fetched while the
    // rest are made, and read only after, so that the memory reads overlap
    // with work; the other searches key only the children their bound keeps.
    withColumns([&](auto& cols) {
        forEachMove(s_.shape, memory_->path[depth], depth == 0 && s_.rootSolved,
                    [&](LevelMove m, const Board& child, const Codes& codes) {
                        if (const int f = beyondAlready(depth, threshold, m); f > 0) {
                            passed(depth, frontier, m, f, f - g - 1);
                            return true;
                        }
                        if (cols.scanChild(s_.shape, made, m, child, codes)) {
                            memory_->pathMoves[depth] = m;
                            best_.assign(memory_->pathMoves.begin(), memory_->pathMoves.begin() + depth + 1);
                            solved = true;
                            return false;
                        }
                        Child& k = kids[made];
                        k.move = m;
                        k.nearest = 0; // find leaves it as it was when the table has none
                        k.fromCode = codes[m.from];
                        k.toCode = codes[m.to];
                        if (s_.shape.classicBound)
                            keyChild(k, codes);
                        ++made;
                        return true;
                    });
    });
    return !solved;
}

void Worker::passed(int depth, Frontier& frontier, LevelMove m, int f, int left)
{
    frontier.offer(f, left, m);
    memory_->beyond[depth][moveCode(m)] = f;
}

void Worker::keyChild(Child& k, const Codes& codes) const
{
    k.key = canonicalKey(s_.shape, codes);
    k.hash = hashKey(k.key, s_.shape.words);
    table_.prefetch(k.hash);
}

int Worker::childBound(int g, int threshold, std::size_t i, LevelMove m)
{
    return withColumns([&](auto& cols) { return cols.childBound(s_.shape, i, m, threshold - g - 1, &memory_->memo); });
}

std::size_t Worker::rate(int depth, int g, int threshold, Child* kids, std::size_t made, Frontier& frontier)
{
    const Codes codes = codesOf(s_.shape, memory_->path[depth]);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < made; ++i) {
        Child& k = kids[i];
        k.bound = childBound(g, threshold, i, k.move);
        if (g + 1 + k.bound > threshold) {
            passed(depth, frontier, k.move, g + 1 + k.bound, k.bound);
            continue;
        }
        Codes childCodes = codes;
        childCodes[k.move.from] = k.fromCode;
        childCodes[k.move.to] = k.toCode;
        keyChild(k, childCodes);
        kids[kept++] = k;
    }
    std::size_t under = 0;
    for (std::size_t i = 0; i < kept; ++i) {
        Child& k = kids[i];
        k.left = static_cast<std::uint8_t>(std::min(k.bound, 255));
        k.bound = std::max(k.bound, table_.find(k.key, k.hash, &k.nearest, &k.left));
        if (g + 1 + k.bound > threshold)
            passed(depth, frontier, k.move, g + 1 + k.bound, k.bound);
        else
            kids[under++] = k;
    }
    return under;
}

std::size_t Worker::rateAsBefore(int g, int threshold, Child* kids, std::size_t made, Frontier& frontier)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < made; ++i) {
        Child& k = kids[i];
        const int known = table_.find(k.key, k.hash, &k.nearest);
        k.bound = known >= 0 ? known : childBound(g, threshold, i, k.move);
        const int f = g + 1 + k.bound;
        if (f > threshold)
            frontier.offer(f, k.bound, k.move);
        else
            kids[kept++] = k;
    }
    return kept;
}

void Worker::orderChildren(Child* kids, std::size_t kept, std::uint8_t nearest) const
{
    // Worker 0 and the odd helpers keep one order and split its work
    // through searchingNow_; the even helpers break ties by a hash of the
    // position that differs from thread to thread, so that some go their
    // own way where that order meets the solution late. The generator's
    // searches break no ties by the frontier, as its levels were made.
    if (index_ % 2 == 1 || index_ == 0) {
        const bool byFrontier = !s_.shape.classicBound;
        std::stable_sort(kids, kids + kept, [byFrontier](const Child& a, const Child& b) {
            return a.bound != b.bound ? a.bound < b.bound : byFrontier && a.left < b.left;
        });
    } else {
        const std::uint64_t salt = 0x9E3779B97F4A7C15ull * index_;
        std::sort(kids, kids + kept, [salt](const Child& a, const Child& b) {
            return a.bound != b.bound ? a.bound < b.bound : ((a.hash ^ salt) * salt) < ((b.hash ^ salt) * salt);
        });
    }
    // The generator's searches keep the order the shipped levels were
    // made with.
    if (nearest == 0 || s_.shape.classicBound)
        return;
    Child* const first =
        std::find_if(kids, kids + kept, [nearest](const Child& k) { return moveCode(k.move) == nearest; });
    if (first != kids + kept && first->bound == kids[0].bound)
        std::rotate(kids, first, first + 1);
}

int Worker::depthFirst(int depth, int g, int threshold, std::uint8_t nearest)
{
    if (halt())
        return Infinite;
    count();
    Child* const kids = &children_[static_cast<std::size_t>(depth) * MaxMoves];
    std::size_t made = 0;
    Frontier frontier;
    memory_->beyond[depth].fill(0);
    if (!makeChildren(depth, g, threshold, kids, made, frontier))
        return Found;
    const std::size_t kept = s_.shape.classicBound ? rateAsBefore(g, threshold, kids, made, frontier)
                                                   : rate(depth, g, threshold, kids, made, frontier);
    orderChildren(kids, kept, nearest);
    // Children another thread is searching now wait for a second pass, by
    // when that thread may have exhausted them; the first child is never
    // left, so that a thread alone goes its way.
    const bool share = sharing(g, threshold);
    static_assert(MaxMoves <= 64, "a bit of `later` for every child");
    std::uint64_t later = 0;
    for (std::size_t i = 0; i < kept; ++i) {
        if (share && i > 0 && searchingNow_->searched(kids[i].hash)) {
            later |= std::uint64_t{1} << i;
            continue;
        }
        const int r = searchChild(depth, g, threshold, kids[i], share);
        if (r == Found || halted_)
            return r == Found ? Found : Infinite;
        passed(depth, frontier, kids[i].move, r, leftBelow_);
    }
    for (; later != 0; later &= later - 1) {
        const Child& k = kids[std::countr_zero(later)];
        const int known = table_.find(k.key, k.hash);
        if (known >= 0 && g + 1 + known > threshold) {
            passed(depth, frontier, k.move, g + 1 + known, known);
            continue;
        }
        const int r = searchChild(depth, g, threshold, k, share);
        if (r == Found || halted_)
            return r == Found ? Found : Infinite;
        passed(depth, frontier, k.move, r, leftBelow_);
    }
    nearestBelow_ = frontier.nearest();
    leftBelow_ = frontier.left;
    return frontier.next;
}

bool Worker::sharing(int g, int threshold) const
{
    return searchingNow_ != nullptr && threshold - g > SharedMoves;
}

int Worker::searchChild(int depth, int g, int threshold, const Child& k, bool share)
{
    memory_->path[depth + 1] = memory_->path[depth];
    moveTopPiece(memory_->path[depth + 1], k.move.from, k.move.to);
    withColumns(
        [&](auto& cols) { cols.down(s_.shape, depth, k.move, memory_->path[depth + 1], k.fromCode, k.toCode); });
    memory_->pathMoves[depth] = k.move;
    const Child child = k;
    if (share)
        searchingNow_->enter(child.hash);
    const int r = depthFirst(depth + 1, g + 1, threshold, child.nearest);
    if (share)
        searchingNow_->leave(child.hash);
    withColumns([&](auto& cols) { cols.up(depth, child.move); });
    if (r == Found || halted_)
        return r;
    // What the table holds is proven: no line under this threshold
    // solves from here, so the moves left exceed threshold - (g + 1).
    assert(r > threshold);
    // No frontier at all: no move is ever possible below this child.
    table_.store(child.key, child.hash, r == Infinite ? 255 : std::max(child.bound, r - (g + 1)), nearestBelow_,
                 static_cast<std::uint8_t>(std::min(leftBelow_, 255)));
    return r;
}

class IdaStar {
public:
    IdaStar(Search& s, SearchThreads* threads, std::uint64_t stateEnd) : s_(s), threads_(threads), end_(stateEnd) {}

    Outcome run();
    // Keeps the workers' storage for the next solve and gives the table
    // back to the system on a parked thread: with many threads, unmapping
    // costs the caller milliseconds.
    void releaseLater();

private:
    // One threshold on every thread free for it, or that becomes free
    // while it runs; the answer of the first to finish.
    int iterate(int threshold);
    // Starts the idle helpers not yet on `it`; true while some are busy
    // with another task.
    bool join(Iteration& it);

    Search& s_;
    SearchThreads* threads_;
    std::uint64_t end_;
    std::unique_ptr<BoundTable> table_;
    std::unique_ptr<SearchingNow> searchingNow_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<char> taking_; // which helpers search the iteration
};

bool IdaStar::join(Iteration& it)
{
    bool waiting = false;
    for (unsigned h = 0; h + 1 < workers_.size(); ++h) {
        if (taking_[h])
            continue;
        taking_[h] = threads_->idle(h);
        if (taking_[h])
            threads_->start(h, [w = workers_[h + 1].get(), at = &it] { w->iterate(*at); });
        else
            waiting = true;
    }
    return waiting;
}

int IdaStar::iterate(int threshold)
{
    Iteration it;
    it.threshold = threshold;
    it.solution.reserve(MaxDepth + 1);
    std::fill(taking_.begin(), taking_.end(), 0);
    if (join(it))
        it.join = [this, &it] { return join(it); };
    workers_[0]->iterate(it);
    for (unsigned h = 0; h + 1 < workers_.size(); ++h)
        if (taking_[h])
            threads_->wait(h);
    if (it.next == Found)
        s_.offer(it.solution);
    if (it.regrow && !it.answered)
        return Regrow;
    return it.answered ? it.next : Infinite;
}

void IdaStar::releaseLater()
{
    workers_.clear();
    if (table_)
        runParked([table = table_.release()] { delete table; });
}

Outcome IdaStar::run()
{
    int threshold = std::max({1, s_.lowerBound(), boundOf(s_.shape, s_.start)});
    for (;;) {
        // A breadth-first search beside it may have proven more.
        threshold = std::max(threshold, s_.lowerBound());
        s_.raiseLowerBound(threshold);
        if (s_.bestLength() <= s_.lowerBound())
            return Outcome::Solved;
        if (s_.stopped)
            return Outcome::Stopped;
        if (threshold >= MaxDepth) {
            s_.stopAll("more than " + std::to_string(MaxDepth) + " moves");
            return Outcome::Stopped;
        }
        // Made only now: a search stopped before this point needs no table.
        if (!table_) {
            const unsigned helpers = threads_ ? threads_->helpers() : 0;
            table_ = std::make_unique<BoundTable>(s_.shape.words, s_.limits.maxStates, true);
            if (helpers > 0)
                searchingNow_ = std::make_unique<SearchingNow>();
            for (unsigned w = 0; w <= helpers; ++w)
                workers_.push_back(std::make_unique<Worker>(s_, *table_, searchingNow_.get(), w, end_));
            taking_.assign(helpers, 0);
        } else {
            table_->growIfFull(!s_.shape.classicBound);
            // Else an iteration ended for a larger table would only run again
            // as it was.
            assert(s_.shape.classicBound || !table_->crowded());
        }
        const int r = iterate(threshold);
        if (r == Regrow)
            continue;
        if (r == Found || s_.bestLength() <= s_.lowerBound())
            return Outcome::Solved;
        // A helper may have seen a stop that worker 0 had not seen yet.
        s_.stopped = s_.stopped || s_.everyoneStopped();
        const bool halted = s_.stopped || workers_[0]->ended();
        if (r == Infinite && !halted)
            return Outcome::Exhausted;
        if (halted)
            return Outcome::Stopped;
        threshold = r;
    }
}

} // namespace

Outcome idaStar(Search& s, SearchThreads* threads, std::uint64_t stateEnd)
{
    IdaStar search(s, threads, stateEnd);
    const Outcome outcome = search.run();
    if (threads)
        search.releaseLater();
    return outcome;
}
