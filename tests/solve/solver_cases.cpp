// The level solver against levels whose fewest moves are known by hand, its
// static faults and limits, against its own breadth-first search on
// scrambled boards, against every position reachable from small random
// boards, and its first-solution phase on boards the other quick phases
// miss. Every solution is replayed through the game's tryMove.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "clock/clock.h"
#include "core/level_string.h"
#include "core/moves.h"
#include "levels/generator.h"
#include "solve/bound.h"
#include "solve/reachable_positions.h"
#include "solve/solver.h"
#include "solve/solver_replay.h"
#include "solve/solver_testing.h"

namespace {

// The default limits without their deadline: positions alone end a search,
// so that no answer depends on the machine's speed or load.
const SolveLimits Untimed = [] {
    SolveLimits limits;
    limits.maxSeconds = 1e9;
    return limits;
}();

struct KnownLevel {
    const char* what;
    const char* text;
    int fewest;
};

// Worked out by hand; the comments give the reason.
const KnownLevel Known[] = {
    // 1-3, 2-1, 3-2; two pieces are misplaced and each goal column holds the
    // other's piece, so one of them has to wait in column 3.
    {"the Standard example", "31212022210000", 3},
    // 2-1 puts the 3 on the target slot.
    {"the Extended example", "0121300010300", 1},
    // Column 1 (goal 1, capacity 2) holds 2 over a hole and counts as full;
    // 1-3 parks the 2, 2-1 drops the 1 to slot 1, 3-2 brings the 2 home.
    {"a hole makes a column full", "311022110000", 3},
    // Two columns with goal 1: 3-2 takes the stray 1 to the second one,
    // 1-3 the 2 to its goal.
    {"two columns share goal 1", "3111211102110", 2},
    // Colour 5 has no goal column: it must go to column 3 (no goal) before
    // the 1 can reach column 1: 1-3, 2-1.
    {"a colour with no goal column", "31150001000", 2},
    // A 5 in the goal column of 1 keeps it unsolved; 1-2 moves it out.
    {"a stray colour in a goal column", "21115000", 1},
    // Solved at the start: one counted move is still needed, and the only
    // one keeping it solved is a move from the empty column 3.
    {"solved at the start, with an empty column", "31211022220000", 1},
    // Solved at the start with no empty column: every move spoils it, so
    // the piece goes out and back: 1-2, 2-1.
    {"solved at the start, every move spoils it", "211102120", 2},
    // No targets: any counted move solves.
    {"Extended without targets", "012000000", 1},
    // The 3 stands over a hole above the target slot 1: 1-2 takes it off,
    // and straight back, 2-1, it lands on slot 1.
    {"Extended, a hole under the piece", "01213003000", 2},
    // Target 1 in slot 2 of column 1 needs some piece below it: 2-1 puts
    // the 2 in slot 1, 3-1 the 1 in slot 2.
    {"Extended, a target above an empty slot", "01310010002001", 2},
};

void PrintTo(const KnownLevel& k, std::ostream* os)
{
    *os << k.what << " (" << k.text << ")";
}

class KnownLevels : public ::testing::TestWithParam<KnownLevel> {};

TEST_P(KnownLevels, FewestMovesAndReplay)
{
    const KnownLevel& k = GetParam();
    const SolveResult r = solveBoard(boardOf(k.text), Untimed);
    ASSERT_EQ(r.status, SolveStatus::Optimal) << k.what << ": " << r.reason;
    EXPECT_EQ(static_cast<int>(r.moves.size()), k.fewest) << k.what << ": " << formatMoves(r.moves);
    EXPECT_EQ(r.lowerBound, k.fewest);
    expectSolves(k.text, r.moves);
}

TEST_P(KnownLevels, BoundNeverAboveTheOptimum)
{
    const KnownLevel& k = GetParam();
    EXPECT_LE(lowerBoundOf(boardOf(k.text)), k.fewest) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Hand, KnownLevels, ::testing::ValuesIn(Known));

TEST(Solver, DesignExamplesGiveTheirMoves)
{
    EXPECT_EQ(formatMoves(solveBoard(boardOf("31212022210000"), Untimed).moves), "1-3 2-1 3-2");
    EXPECT_EQ(formatMoves(solveBoard(boardOf("0121300010300"), Untimed).moves), "2-1");
}

TEST(Solver, AlreadySolvedStartIsReported)
{
    EXPECT_TRUE(solvedAtStart(boardOf("31211022220000")));
    EXPECT_FALSE(solvedAtStart(boardOf("31212022210000")));
    // The one-move answer is a counted move from the empty column, which
    // changes nothing on the board.
    const SolveResult r = solveBoard(boardOf("31211022220000"), Untimed);
    ASSERT_EQ(r.moves.size(), 1u);
    EXPECT_EQ(r.moves[0].from, 3);
}

struct Unsolvable {
    const char* what;
    const char* text;
    const char* because; // part of the reason, empty when found by search
};

const Unsolvable Hopeless[] = {
    // Column 2 frees only while the 1 sits on the 2 in column 1.
    {"the 2 can never reach column 2", "21120201", ""},
    {"one column: no move at all", "1200", "fewer than two columns"},
    {"no free top slot, though solved", "2101202", "no column has a free top slot"},
    {"colour 5 has no column to end in", "2111522150", "colour 5 has no column to end in"},
    {"three 1s for two goal slots", "31111001000", "3 pieces of colour 1 but only 2 slots"},
    {"strays overflow the spare", "30145105100", "3 pieces of colours without a goal column"},
    {"more targets than pieces", "01211010001", "2 targets of colour 1 but only 1 piece of it"},
    {"a high target with too few pieces below", "0122000010001", "the targets need 3 occupied slots"},
    {"an empty Extended board", "010", "fewer than two columns"},
};

void PrintTo(const Unsolvable& u, std::ostream* os)
{
    *os << u.what << " (" << u.text << ")";
}

class UnsolvableLevels : public ::testing::TestWithParam<Unsolvable> {};

TEST_P(UnsolvableLevels, Unsolvable)
{
    const Unsolvable& u = GetParam();
    const SolveResult r = solveBoard(boardOf(u.text), Untimed);
    EXPECT_EQ(r.status, SolveStatus::Unsolvable) << u.what;
    EXPECT_TRUE(r.moves.empty());
    EXPECT_NE(r.reason.find(u.because), std::string::npos) << u.what << ": " << r.reason;
    EXPECT_EQ(staticFault(boardOf(u.text)).empty(), std::string(u.because).empty()) << u.what;
}

INSTANTIATE_TEST_SUITE_P(Hand, UnsolvableLevels, ::testing::ValuesIn(Hopeless));

TEST(Solver, BoardModeThatIsNeverSolved)
{
    Board b = boardOf("31212022210000");
    b.mode = 2;
    const SolveResult r = solveBoard(b, Untimed);
    EXPECT_EQ(r.status, SolveStatus::Unsolvable);
    EXPECT_NE(r.reason.find("never solved"), std::string::npos);
}

// The game never makes colour values above 15, but a caller may: they are
// refused before any table of 16 colours is read with them.
TEST(Solver, ColourValuesAboveFifteenAreRefused)
{
    struct Case {
        const char* what;
        const char* text;
        int column, slot;
        bool targetLayer;
        ColourIndex value;
    };
    const Case cases[] = {
        {"a Standard goal of 16", "31212022210000", 1, 0, false, 16},
        {"a Standard goal of 255", "31212022210000", 3, 0, false, 255},
        {"a Standard piece of 200", "31212022210000", 2, 1, false, 200},
        {"an Extended target of 20", "0121300010300", 1, 1, true, 20},
        {"an Extended target of 255", "0121300010300", 2, 1, true, 255},
        {"an Extended piece of 16", "0121300010300", 1, 1, false, 16},
    };
    for (const Case& c : cases) {
        Board b = boardOf(c.text);
        (c.targetLayer ? b.target : b.piece)[c.column][c.slot] = c.value;
        EXPECT_EQ(staticFault(b), "") << c.what;
        const SolveResult r = solveBoard(b, Untimed);
        EXPECT_EQ(r.status, SolveStatus::Unproven) << c.what;
        EXPECT_TRUE(r.moves.empty()) << c.what;
        EXPECT_NE(r.reason.find("above 15"), std::string::npos) << c.what << ": " << r.reason;
    }
}

TEST(Solver, SolvableLevelsHaveNoStaticFault)
{
    for (const KnownLevel& k : Known)
        EXPECT_EQ(staticFault(boardOf(k.text)), "") << k.what;
}

// A large shipped-size board under a tiny budget: the answer says what it
// knows and no more.
TEST(Solver, BudgetReachedIsMarkedUnproven)
{
    const std::string text = "81511165025224546353361354546524055524150656633310220002240";
    SolveLimits tiny = Untimed;
    tiny.maxStates = 300;
    tiny.breadthFirstStates = 100;
    const SolveResult r = solveBoard(boardOf(text), tiny);
    ASSERT_EQ(r.status, SolveStatus::Unproven);
    EXPECT_NE(r.reason.find("budget"), std::string::npos) << r.reason;
    EXPECT_GE(r.lowerBound, lowerBoundOf(boardOf(text)));
    EXPECT_LE(r.lowerBound, 34);
    EXPECT_LE(r.states, 300u);
    if (!r.moves.empty()) {
        EXPECT_GE(r.moves.size(), 34u);
        expectSolves(text, r.moves);
    }
    const SolveResult full = solveBoard(boardOf(text), Untimed);
    ASSERT_EQ(full.status, SolveStatus::Optimal);
    EXPECT_EQ(full.moves.size(), 34u);
    expectSolves(text, full.moves);
}

TEST(Solver, TimeBudgetReached)
{
    const std::string text = "81511165025224546353361354546524055524150656633310220002240";
    SolveLimits quick;
    quick.maxSeconds = 1e-9;
    const SolveResult r = solveBoard(boardOf(text), quick);
    ASSERT_EQ(r.status, SolveStatus::Unproven);
    EXPECT_NE(r.reason.find("time budget"), std::string::npos) << r.reason;
}

// The reason names the budget as given, fractions of a second too.
TEST(Solver, TimeBudgetIsNamedAsGiven)
{
    SolveLimits quick;
    quick.maxSeconds = 0.002;
    const SolveResult r = solveBoard(boardOf("81511165025224546353361354546524055524150656633310220002240"), quick);
    ASSERT_EQ(r.status, SolveStatus::Unproven);
    EXPECT_EQ(r.reason, "time budget of 0.002 s reached");
}

// A stop asked for ends the search within StopPollPositions positions of
// the answer, in the first phase as in the later ones, keeping the best
// solution found so far. Its seconds are beyond reach, so that the polls
// alone decide where it stops.
TEST(Solver, StopRequestedEndsTheSearchAtOnce)
{
    const std::string text =
        "01851122334352605223344526211533425060102054455651526355556611243446566112133445520603012040600";
    for (const int answersBeforeStop : {0, 32, 960}) {
        SCOPED_TRACE(answersBeforeStop);
        int asked = 0;
        SolveLimits limits;
        limits.maxSeconds = 1e9;
        limits.firstSolutionSeconds = 1e9;
        limits.stopRequested = [&] { return asked++ >= answersBeforeStop; };
        const SolveResult r = solveBoard(boardOf(text), limits);
        EXPECT_EQ(r.status, SolveStatus::Unproven);
        EXPECT_EQ(r.reason, "stopped");
        EXPECT_EQ(asked, answersBeforeStop + 1);
        EXPECT_LE(r.states, (answersBeforeStop + 2) * StopPollPositions);
        if (!r.moves.empty())
            expectSolves(text, r.moves);
    }
}

// The game's hint under a deadline forced to zero: no position is searched,
// so not even the smallest level gets a solution.
TEST(Solver, ZeroDeadlineSearchesNothing)
{
    SolveLimits none;
    none.maxSeconds = 0;
    const SolveResult r = solveBoard(boardOf("31212022210000"), none);
    EXPECT_EQ(r.status, SolveStatus::Unproven);
    EXPECT_TRUE(r.moves.empty());
    EXPECT_EQ(r.states, 0u);
}

// A caller's stop, in each phase: the search ends within StopPollPositions
// positions of the poll that says so, and every poll comes from the
// calling thread.
struct StopCase {
    const char* what;
    const char* text;
    std::uint64_t breadthFirstStates;
    double firstSolutionSeconds;
    int pollsBeforeStop;
};

const StopCase StopCases[] = {
    {"breadth first", "81511165025224546353361354546524055524150656633310220002240", 100'000'000, 0, 3},
    {"IDA*", "01851122334352605223344526211533425060102054455651526355556611243446566112133445520603012040600", 0, 0,
     3},
    {"first solution", "0184112231435041222314050415243343554122131455441523344050404030000003000000002020405", 5'000,
     1e9, 720},
    {"at once", "81511165025224546353361354546524055524150656633310220002240", 5'000, 0, 0},
};

TEST(Solver, StopRequestedEndsEveryPhase)
{
    for (const StopCase& c : StopCases) {
        SolveLimits limits;
        limits.maxSeconds = 1e9;
        limits.breadthFirstStates = c.breadthFirstStates;
        limits.firstSolutionSeconds = c.firstSolutionSeconds;
        int polls = 0;
        bool otherThread = false;
        const std::thread::id caller = std::this_thread::get_id();
        limits.stopRequested = [&] {
            otherThread = otherThread || std::this_thread::get_id() != caller;
            return polls++ >= c.pollsBeforeStop;
        };
        const SolveResult r = solveBoard(boardOf(c.text), limits);
        EXPECT_EQ(r.status, SolveStatus::Unproven) << c.what;
        EXPECT_EQ(r.reason, "stopped") << c.what;
        EXPECT_EQ(polls, c.pollsBeforeStop + 1) << c.what;
        EXPECT_LE(r.states, (c.pollsBeforeStop + 1) * StopPollPositions) << c.what;
        EXPECT_FALSE(otherThread) << c.what;
    }
}

TEST(Solver, StopNeverRequestedChangesNothing)
{
    const std::string text = "81511165025224546353361354546524055524150656633310220002240";
    SolveLimits limits = Untimed;
    limits.stopRequested = [] { return false; };
    const SolveResult with = solveBoard(boardOf(text), limits);
    const SolveResult without = solveBoard(boardOf(text), Untimed);
    ASSERT_EQ(with.status, SolveStatus::Optimal);
    EXPECT_EQ(with.moves, without.moves);
    EXPECT_EQ(with.states, without.states);
}

// Columns that may trade places: same capacity and goal (Standard), same
// targets (Extended).
TEST(Solver, SamePositionOnlyAcrossInterchangeableColumns)
{
    EXPECT_TRUE(samePosition(boardOf("311101120200"), boardOf("311201110200")));  // goal 1 twins swapped
    EXPECT_FALSE(samePosition(boardOf("311101120200"), boardOf("311101110200"))); // other pieces
    EXPECT_FALSE(samePosition(boardOf("2102201"), boardOf("2101202")));           // goals differ
    EXPECT_TRUE(samePosition(boardOf("012001000"), boardOf("012000001")));        // no targets
    EXPECT_FALSE(samePosition(boardOf("012011000"), boardOf("012010001")));       // targets differ
}

// Eight-column Extended positions reached by random moves from shipped
// levels, where breadth-first and weighted search find no solution in their
// 10,000 positions. The first-solution phase, as the hint uses it, must find
// one that replays, and a proof with it must agree with the default search.
// Its seconds are set beyond reach so that the state budget alone decides.
struct FirstSolutionCase {
    const char* text;
    int fewest; // 0: too long a proof for a test
};

const FirstSolutionCase FirstSolutionCases[] = {
    {"0184112231435041222314050415243343554122131455441523344050404030000003000000002020405", 0},
    {"0185333338383533544484646454455557585756575666464636060577777675787858486838580805050307000000304000000", 39},
    {"018611131316101010622252423212422634333132303030644414341414040655555355545350604040105020000402020500002070205",
     38},
};

void PrintTo(const FirstSolutionCase& f, std::ostream* os)
{
    *os << f.text;
}

class FirstSolution : public ::testing::TestWithParam<FirstSolutionCase> {};

SolveLimits withFirstSolution(SolveLimits limits)
{
    limits.maxSeconds = 1e9;
    limits.firstSolutionSeconds = 1e9;
    return limits;
}

TEST_P(FirstSolution, FoundWhereTheQuickPhasesFindNone)
{
    const FirstSolutionCase& f = GetParam();
    const Board start = boardOf(f.text);
    SolveLimits plain;
    plain.maxStates = 10'100;
    plain.maxSeconds = 1e9;
    const SolveResult without = solveBoard(start, plain);
    ASSERT_EQ(without.status, SolveStatus::Unproven);
    ASSERT_TRUE(without.moves.empty()) << "the case needs a board the first phases cannot solve";

    const SolveResult with = solveBoard(start, withFirstSolution(plain));
    ASSERT_EQ(with.status, SolveStatus::Unproven) << with.reason;
    ASSERT_FALSE(with.moves.empty());
    expectSolves(f.text, with.moves);
    EXPECT_GE(with.lowerBound, lowerBoundOf(start));
    EXPECT_GE(static_cast<int>(with.moves.size()), with.lowerBound);
    EXPECT_LE(with.states, plain.maxStates);
}

INSTANTIATE_TEST_SUITE_P(Shipped, FirstSolution, ::testing::ValuesIn(FirstSolutionCases));

TEST(Solver, ProofWithTheFirstSolutionAgreesWithTheDefaultSearch)
{
    for (const FirstSolutionCase& f : FirstSolutionCases) {
        if (f.fewest == 0)
            continue;
        const Board start = boardOf(f.text);
        const SolveResult plain = solveBoard(start, Untimed);
        ASSERT_EQ(plain.status, SolveStatus::Optimal) << f.text << ": " << plain.reason;
        EXPECT_EQ(static_cast<int>(plain.moves.size()), f.fewest) << f.text;

        const SolveResult with = solveBoard(start, withFirstSolution(SolveLimits{}));
        ASSERT_EQ(with.status, SolveStatus::Optimal) << f.text << ": " << with.reason;
        EXPECT_EQ(with.moves.size(), plain.moves.size()) << f.text;
        EXPECT_EQ(with.lowerBound, f.fewest) << f.text;
        expectSolves(f.text, with.moves);
    }
}

TEST(Solver, FormatMoves)
{
    EXPECT_EQ(formatMoves({}), "");
    EXPECT_EQ(formatMoves({{1, 3}, {8, 2}}), "1-3 8-2");
}

// The bound's memo must never change an answer: along random walks through
// eight-column boards, where many dirty columns reach its dynamic program,
// each position is asked at several limits with one memo and without, and
// asked again later, when its answer may come from the memo.
TEST(Solver, BoundIsTheSameWithItsMemo)
{
    const char* const texts[] = {
        FirstSolutionCases[0].text,
        FirstSolutionCases[2].text,
        "824665383433220444723854500576466445747747884856080424320",
    };
    for (const char* text : texts) {
        Board b = boardOf(text);
        const Shape sh = shapeOf(b);
        OrderMemo memo;
        LevelRandom random(11);
        std::vector<Board> walk;
        for (int step = 0; step < 600; ++step) {
            const auto from = static_cast<std::uint8_t>(1 + random.below(b.columnCount));
            const auto to = static_cast<std::uint8_t>(1 + random.below(b.columnCount));
            if (!moveTopPiece(b, from, to))
                continue;
            walk.push_back(b);
        }
        for (int round = 0; round < 2; ++round)
            for (const Board& position : walk) {
                const int exact = boundOf(sh, position);
                for (const int limit : {exact - 3, exact - 1, exact, exact + 2, Infinite})
                    ASSERT_EQ(boundOf(sh, position, limit, &memo), boundOf(sh, position, limit)) << text;
            }
    }
}

struct Family {
    BoardMode mode;
    const char* solved;
    int scramble;
    int holes;
};

// Small families with every feature: holes, shared goals, strays, mixed
// capacities, Extended targets with gaps. IDA* alone and breadth-first
// search alone must agree on every board, and the bound may never exceed
// the moves left along a shortest solution.
const Family Families[] = {
    {Standard, "1:111/3 2:222/3 3:333/3 0:/2", 200, 0},  {Standard, "1:111/3 1:11/3 2:222/3 0:4/3 0:5/1", 100, 2},
    {Standard, "1:1111/4 2:2222/4 0:33/3 0:/2", 100, 3}, {Standard, "1:11/2 1:1/2 2:222/3 0:45/3 0:/1", 100, 2},
    {Extended, "1212:1212 2121:2121 0000:", 100, 1},     {Extended, "123:123 312:312 00:1 000:", 100, 1},
    {Extended, "0102:3132 2010:2313 000:", 80, 2},       {Extended, "1020:1323 0201:3231 000:3 00:", 80, 2},
};

void PrintTo(const Family& f, std::ostream* os)
{
    *os << f.solved;
}

class AgainstBreadthFirst : public ::testing::TestWithParam<Family> {};

TEST_P(AgainstBreadthFirst, SameOptimumAndAdmissibleBound)
{
    const Family& f = GetParam();
    const auto solved = boardFromColumns(f.mode, f.solved);
    ASSERT_TRUE(solved.has_value());
    SolveLimits ida = Untimed;
    ida.breadthFirstStates = 0;
    ida.maxStates = 2'000'000;
    SolveLimits bfs = Untimed;
    bfs.breadthFirstStates = 2'000'000;
    bfs.maxStates = 2'000'000;
    int compared = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        LevelRandom random(seed);
        const Board start = scrambleBoard(*solved, f.scramble, f.holes, random);
        board = start;
        const std::string text = formatLevelString();
        const SolveResult exact = solveBoard(start, bfs);
        if (exact.status == SolveStatus::Unproven)
            continue;
        const SolveResult fast = solveBoard(start, ida);
        ++compared;
        if (exact.status == SolveStatus::Unsolvable) {
            EXPECT_NE(fast.status, SolveStatus::Optimal) << text;
            continue;
        }
        ASSERT_EQ(fast.status, SolveStatus::Optimal) << text << ": " << fast.reason;
        EXPECT_EQ(fast.moves.size(), exact.moves.size()) << text;
        expectSolves(text, fast.moves);
        Board position = start;
        int left = static_cast<int>(exact.moves.size());
        for (const LevelMove& m : exact.moves) {
            EXPECT_LE(lowerBoundOf(position), left) << text << " with " << left << " moves left";
            moveTopPiece(position, m.from, m.to);
            --left;
        }
    }
    EXPECT_GE(compared, 8);
}

INSTANTIATE_TEST_SUITE_P(Scrambled, AgainstBreadthFirst, ::testing::ValuesIn(Families));

// A random level string of 2..4 columns of capacity 1..3 with holes, goal
// colours shared or missing, pieces of colours without a goal, and Extended
// targets in any slot.
std::string randomLevel(LevelRandom& random)
{
    const bool extended = random.below(2) == 1;
    const int columns = 2 + random.below(3);
    const int colours = 1 + random.below(3);
    const int fill = 30 + random.below(60); // percent of occupied slots
    std::string text = extended ? "01" : "";
    text += static_cast<char>('0' + columns);
    for (int c = 0; c < columns; ++c) {
        const int capacity = 1 + random.below(3);
        if (!extended)
            text += static_cast<char>('0' + (random.below(3) == 0 ? 0 : 1 + random.below(colours)));
        text += static_cast<char>('0' + capacity - 1);
        for (int s = 0; s < capacity; ++s) {
            if (extended)
                text += static_cast<char>('0' + (random.below(3) == 0 ? 1 + random.below(colours) : 0));
            text += static_cast<char>('0' + (random.below(100) < fill ? 1 + random.below(colours + 1) : 0));
        }
    }
    return text;
}

// The bound at every reachable position of random small boards, against the
// moves really left there; and IDA* alone against the fewest moves from the
// start (one counted move at least, as the game judges only after a move).
TEST(Solver, BoundAndOptimumAgainstEveryReachablePosition)
{
    LevelRandom random(7);
    SolveLimits ida = Untimed;
    ida.breadthFirstStates = 0;
    int solvable = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomLevel(random);
        const Board start = boardOf(text);
        const ReachableGraph g = reachableFrom(start);
        const std::vector<int> left = movesToSolved(g);
        int fewest = -1;
        for (int j : g.moves[0])
            if (left[j] >= 0 && (fewest < 0 || left[j] + 1 < fewest))
                fewest = left[j] + 1;
        for (std::size_t i = 0; i < g.positions.size(); ++i) {
            const int truth = i == 0 ? fewest : left[i];
            if (truth >= 0) {
                ASSERT_LE(lowerBoundOf(g.positions[i]), truth) << text << " at " << piecesOf(g.positions[i]);
            }
        }
        if (fewest < 0) {
            EXPECT_EQ(solveBoard(start, Untimed).status, SolveStatus::Unsolvable) << text;
            continue;
        }
        ++solvable;
        const SolveResult r = solveBoard(start, ida);
        ASSERT_EQ(r.status, SolveStatus::Optimal) << text << ": " << r.reason;
        EXPECT_EQ(static_cast<int>(r.moves.size()), fewest) << text;
        expectSolves(text, r.moves);
    }
    EXPECT_GE(solvable, 50);
}

// Boards of five columns, where two moves can touch four different columns
// and so come in either order: IDA* alone, on one thread and on three, from
// every reachable position, against the fewest moves from each (one counted
// move at least, as from the start).
TEST(Solver, OptimumAgainstTheTruthWhereMovesAreIndependent)
{
    const struct {
        BoardMode mode;
        const char* solved;
    } Boards[] = {
        {Standard, "1:11/2 2:22/2 3:33/3 0:/2 0:/1"},
        {Extended, "12:12 21:21 30:3 00: 0:"},
    };
    for (const auto& b : Boards) {
        const auto solved = boardFromColumns(b.mode, b.solved);
        ASSERT_TRUE(solved.has_value()) << b.solved;
        const ReachableGraph g = reachableFrom(*solved);
        const std::vector<int> left = movesToSolved(g);
        int compared = 0;
        for (std::size_t i = 0; i < g.positions.size(); ++i) {
            int fewest = -1;
            for (int j : g.moves[i])
                if (left[j] >= 0 && (fewest < 0 || left[j] + 1 < fewest))
                    fewest = left[j] + 1;
            if (fewest < 0)
                continue;
            const std::string text = formatLevelString(g.positions[i]);
            for (const unsigned threads : {1u, 3u}) {
                SolveLimits ida = Untimed;
                ida.breadthFirstStates = 0;
                ida.threads = threads;
                const SolveResult r = solveBoard(g.positions[i], ida);
                ASSERT_EQ(r.status, SolveStatus::Optimal) << text << ": " << r.reason;
                EXPECT_EQ(static_cast<int>(r.moves.size()), fewest) << text << " on " << threads << " threads";
                expectSolves(text, r.moves);
            }
            ++compared;
        }
        EXPECT_GE(compared, 1000) << b.solved;
    }
}

} // namespace
