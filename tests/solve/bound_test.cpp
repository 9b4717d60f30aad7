// The bound against the moves really left, at every position reachable from
// every board of a generated family of small boards: never above them,
// never below the bound the shipped levels were made with, and in its
// pruning form above a limit exactly when it is, nor below the count of
// what is dug out before pieces on their targets stopped supplying their
// colour; the bound made from a parent's
// column facts the same as the full one, in both modes, at every child of
// those positions and along long random walks on large boards; and the
// solver, by either bound, finds the fewest moves from every board's start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/level_string.h"
#include "generate/scramble.h"
#include "solve/bound.h"
#include "solve/reachable_positions.h"
#include "solve/solver.h"
#include "solve/solver_replay.h"

namespace {

struct FamilyShape {
    BoardMode mode;
    int columns;
    int capacity;
    int colours;
};

// 2 to 4 columns of capacity 2 to 4 with 1 to 3 colours, in both modes.
std::vector<FamilyShape> familyShapes()
{
    std::vector<FamilyShape> shapes;
    for (const BoardMode mode : {Standard, Extended})
        for (int columns = 2; columns <= 4; ++columns)
            for (int capacity = 2; capacity <= 4; ++capacity)
                for (int colours = 1; colours <= 3; ++colours)
                    shapes.push_back({mode, columns, capacity, colours});
    return shapes;
}

// A board of the shape: one column a slot shorter when there are several,
// goal colours shared, missing or of no piece, targets in a third of the
// slots, and about half the slots filled, a few over holes. At most `most`
// pieces, so that the reachable positions stay few.
std::string familyBoard(const FamilyShape& f, LevelRandom& random, int most)
{
    std::string text = f.mode == Extended ? "01" : "";
    text += static_cast<char>('0' + f.columns);
    int pieces = 0;
    for (int c = 1; c <= f.columns; ++c) {
        const int capacity = c == f.columns && f.columns > 2 ? f.capacity - 1 : f.capacity;
        if (f.mode == Standard)
            text += static_cast<char>('0' + (random.below(4) == 0 ? 0 : 1 + random.below(f.colours)));
        text += static_cast<char>('0' + capacity - 1);
        for (int s = 1; s <= capacity; ++s) {
            if (f.mode == Extended)
                text += static_cast<char>('0' + (random.below(3) == 0 ? 1 + random.below(f.colours) : 0));
            const bool filled = pieces < most && random.below(100) < 50;
            pieces += filled ? 1 : 0;
            text += static_cast<char>('0' + (filled ? 1 + random.below(f.colours) : 0));
        }
    }
    return text;
}

// The moves left at position i: as the game judges only after a move, a
// solved position still needs one; -1 when no solved position is reached.
int fewestMovesAt(const ReachableGraph& g, const std::vector<int>& left, std::size_t i)
{
    int fewest = -1;
    for (const int j : g.moves[i])
        if (left[j] >= 0 && (fewest < 0 || left[j] + 1 < fewest))
            fewest = left[j] + 1;
    return fewest;
}

// Boards where one of the newer terms counts, each against the bound with
// that term off (`older`) and the moves really left.
TEST(Bound, CountsItsNewerTermsWhereTheyApply)
{
    struct Case {
        const char* what;
        const char* text;
        bool Shape::*older;
        int before;
        int bound;
    };
    const Case cases[] = {
        // Standard, room against the bound the shipped levels were made
        // with. Column 3's two 2s stay and fill it, so the 2 on top of
        // column 1 has no destination to land in for good and moves twice.
        {"a full column is no destination", "302112120000122", &Shape::classicBound, 3, 4},
        // Column 1's two 1s above its 2 find room for one in column 2, the
        // other column of goal 1; the other moves twice.
        {"room in the other columns of a class", "313121111100100", &Shape::classicBound, 3, 4},
        // Extended, what is dug out against the count before. Column 2
        // needs a 1; the 1 on column 1's target would leave a slot to
        // fill, so the 1 under column 3's 2 comes up, the 2 first.
        {"a piece on its target supplies nothing", "013111001100010102", &Shape::diggingAsBefore, 1, 2},
        // Column 1's 2 must reach the slot above it: it leaves, the slot
        // below is filled, and it comes back.
        {"a piece its own column alone takes", "01310220103000003", &Shape::diggingAsBefore, 1, 2},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(parseLevelString(c.text), 1) << c.what;
        const ReachableGraph g = reachableFrom(board);
        const Shape shape = shapeOf(g.positions[0]);
        Shape earlier = shape;
        earlier.*c.older = true;
        EXPECT_EQ(boundOf(earlier, g.positions[0]), c.before) << c.what;
        EXPECT_EQ(boundOf(shape, g.positions[0]), c.bound) << c.what;
        const int fewest = fewestMovesAt(g, movesToSolved(g), 0);
        ASSERT_GT(fewest, 0) << c.what;
        EXPECT_LE(c.bound, fewest) << c.what;
    }
}

// The bound of every child of `position`, from the parent's column facts
// and the two columns the move changed, against the full computation, in
// every form the search asks for, and the solved test from those facts
// against the game's.
template <typename Columns>
void expectChildBoundsAsFull(const Shape& shape, const Board& position, const std::string& text)
{
    Columns parent;
    columnsOf(shape, position, parent);
    for (std::uint8_t from = 1; from <= position.columnCount; ++from)
        for (std::uint8_t to = 1; to <= position.columnCount; ++to) {
            Board child = position;
            if (from == to || !moveTopPiece(child, from, to))
                continue;
            Columns cols = parent;
            columnsAfterMove(shape, child, {from, to}, cols);
            const int full = boundOf(shape, child);
            ASSERT_EQ(boundOf(shape, cols), full) << text << " at " << piecesOf(child);
            for (const int limit : {full - 1, full, full + 1})
                ASSERT_EQ(boundOf(shape, cols, limit), boundOf(shape, child, limit))
                    << text << " at " << piecesOf(child) << " under " << limit;
            ASSERT_EQ(solvedBy(shape, cols), judgeBoard(child) == 1) << text << " at " << piecesOf(child);
        }
}

void expectChildBoundsAsFullInItsMode(const Shape& shape, const Board& position, const std::string& text)
{
    if (position.mode == Standard)
        expectChildBoundsAsFull<StandardColumns>(shape, position, text);
    else
        expectChildBoundsAsFull<ExtendedColumns>(shape, position, text);
}

TEST(Bound, NeverAboveTheMovesLeftNorBelowTheShippedLevelsBound)
{
    LevelRandom random(25);
    long long positions = 0, sumBound = 0, sumClassic = 0, sumTruth = 0;
    long long tighter[2] = {}; // by mode
    long long dugDeeper = 0;   // Extended, above the count of what is dug out before
    for (const FamilyShape& f : familyShapes())
        for (int round = 0; round < 4; ++round) {
            const std::string text = familyBoard(f, random, f.columns * f.capacity / 2 + 1);
            ASSERT_EQ(parseLevelString(text), 1) << text;
            const ReachableGraph g = reachableFrom(board);
            const std::vector<int> left = movesToSolved(g);
            const Shape shape = shapeOf(g.positions[0]);
            Shape classic = shape;
            classic.classicBound = true;
            Shape digging = shape;
            digging.diggingAsBefore = true;
            const Shape* const forms[] = {&shape, &classic, &digging};
            int fewestFromStart = -1;
            for (std::size_t i = 0; i < g.positions.size(); ++i) {
                const int fewest = fewestMovesAt(g, left, i);
                if (fewest < 0)
                    continue;
                const Board& position = g.positions[i];
                const int bound = boundOf(shape, position);
                const int before = boundOf(classic, position);
                ASSERT_LE(bound, fewest) << text << " at " << piecesOf(position);
                ASSERT_GE(bound, before) << text << " at " << piecesOf(position);
                const int dugBefore = boundOf(digging, position);
                ASSERT_GE(bound, dugBefore) << text << " at " << piecesOf(position);
                dugDeeper += bound > dugBefore;
                // The form a pruning test asks for: above its limit exactly
                // when the bound is, and never above the bound.
                for (const int limit : {bound - 1, bound}) {
                    const int pruning = boundOf(shape, position, limit);
                    ASSERT_EQ(pruning > limit, bound > limit) << text << " at " << piecesOf(position);
                    ASSERT_LE(pruning, bound) << text << " at " << piecesOf(position);
                }
                for (const Shape* form : forms)
                    expectChildBoundsAsFullInItsMode(*form, position, text);
                if (i == 0)
                    fewestFromStart = fewest;
                ++positions;
                tighter[f.mode == Standard ? 0 : 1] += bound > before;
                sumBound += bound;
                sumClassic += before;
                sumTruth += fewest;
            }
            if (fewestFromStart < 0)
                continue;
            for (const bool classicBound : {false, true}) {
                SolveLimits limits;
                limits.maxSeconds = 1e9;
                limits.breadthFirstStates = 0;
                limits.classicBound = classicBound;
                const SolveResult r = solveBoard(g.positions[0], limits);
                ASSERT_EQ(r.status, SolveStatus::Optimal) << text << ": " << r.reason;
                EXPECT_EQ(static_cast<int>(r.moves.size()), fewestFromStart) << text;
                expectSolves(text, r.moves);
            }
        }
    std::printf("%lld positions, %lld tighter in Standard, %lld in Extended, %lld by what is dug out; mean bound "
                "%.3f, before %.3f, fewest %.3f\n",
                positions, tighter[0], tighter[1], dugDeeper, double(sumBound) / positions,
                double(sumClassic) / positions, double(sumTruth) / positions);
    EXPECT_GE(positions, 10000);
    EXPECT_GT(tighter[0], 0);
    EXPECT_GT(tighter[1], 0);
    EXPECT_GT(dugDeeper, 0);
}

// Along long random walks on large boards the column facts are carried
// from move to move, never made afresh, and the bound from them is the
// full one at every step, with and without the newer terms.
template <typename Columns>
int expectWalkBoundsAsFull(const char* text, bool classicBound, LevelRandom& random)
{
    EXPECT_EQ(parseLevelString(text), 1) << text;
    Board b = board;
    Shape shape = shapeOf(b);
    shape.classicBound = classicBound;
    Columns cols;
    columnsOf(shape, b, cols);
    int steps = 0;
    for (int step = 0; step < 400; ++step) {
        const auto from = static_cast<std::uint8_t>(1 + random.below(b.columnCount));
        const auto to = static_cast<std::uint8_t>(1 + random.below(b.columnCount));
        if (from == to || !moveTopPiece(b, from, to))
            continue;
        columnsAfterMove(shape, b, {from, to}, cols);
        const int full = boundOf(shape, b);
        EXPECT_EQ(boundOf(shape, cols), full) << text << " at " << piecesOf(b);
        EXPECT_EQ(boundOf(shape, cols, full - 1), boundOf(shape, b, full - 1)) << text << " at " << piecesOf(b);
        EXPECT_EQ(solvedBy(shape, cols), judgeBoard(b) == 1) << text << " at " << piecesOf(b);
        ++steps;
    }
    return steps;
}

TEST(Bound, IncrementalBoundIsTheFullOneAlongRandomMoves)
{
    const char* const texts[] = {
        "815313120153443002510000035421100458741210323000327840111",
        "815111122155413342521511235330000454441205555531003115002324",
        "81160222573333734444471555551706666634007777772566032564",
        "014311223040322314310331441324303040200",
        "01851122334352655223143516010533425566122454455651526305556611243240566112133445020603002040604",
        "01861113131614121262225242320202063433313231323064441434141404065555535554575060404010503000040202050000205000"
        "0",
        "01861122112511251462213231324102063335323434303064443424243414465554525050505060101010305000040505000000202000"
        "0",
    };
    LevelRandom random(31);
    int steps[2] = {}; // by mode
    for (const char* text : texts)
        for (const bool classicBound : {false, true}) {
            const bool extended = text[0] == '0';
            steps[extended ? 1 : 0] += extended ? expectWalkBoundsAsFull<ExtendedColumns>(text, classicBound, random)
                                                : expectWalkBoundsAsFull<StandardColumns>(text, classicBound, random);
        }
    EXPECT_GT(steps[0], 500);
    EXPECT_GT(steps[1], 1000);
}

} // namespace
