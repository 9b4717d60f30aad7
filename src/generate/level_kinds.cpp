// The table of kinds and the candidates each kind draws.
#include "generate/level_kinds.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/level_string.h"
#include "generate/board_text.h"
#include "generate/column_order.h"
#include "generate/generator.h"
#include "generate/shipped_levels.h"

namespace {

// The one table of kinds; README.md shows it as "Kinds of level".
constexpr LevelKind Kinds[] = {
    // name      mode     colours height spares  spareH pat scramble  holes moves   proof
    {"Leicht", Standard, 2, 3, 3, 4, 1, 2, 2, 0, 15, 30, 1, 6, 10, 20'000},
    {"Mittel", Standard, 3, 4, 3, 4, 1, 2, 2, 0, 40, 80, 2, 11, 16, 20'000},
    {"Schwer", Standard, 4, 5, 4, 5, 2, 2, 3, 0, 100, 200, 2, 17, 24, 20'000},
    {"Erweitert", Extended, 2, 4, 3, 4, 1, 2, 2, 1, 30, 80, 1, 10, 16, 20'000},
};

// How many tries are solved together.
constexpr int Batch = 4;

// A colour becomes a single digit character, 0 being an empty slot, so this holds only for colours
// up to 9.
std::string repeated(int colour, int count)
{
    return std::string(static_cast<std::size_t>(count), static_cast<char>('0' + colour));
}

// The solved board of one try in the column notation, columns in a random
// order, colours drawn from all eight.
std::string solvedColumns(const LevelKind& kind, LevelRandom& random)
{
    std::vector<int> colours(ColourCount);
    std::iota(colours.begin(), colours.end(), 1);
    const int count = random.between(kind.minColours, kind.maxColours);
    // A partial Fisher-Yates shuffle: step i swaps one of the colours not yet taken into place i,
    // so the first count entries are distinct. Drawing i itself leaves the entry where it is.
    for (int i = 0; i < count; ++i)
        std::swap(colours[i], colours[random.between(i, ColourCount - 1)]);
    const int height = random.between(kind.minHeight, kind.maxHeight);
    // The last draw happens only for an Extended kind with pattern 1, as && stops early. Adding,
    // dropping or moving any draw here shifts all later ones and gives other levels for the same
    // seeds.
    const bool turned = kind.mode == Extended && kind.pattern == 1 && random.below(2) == 1;
    std::vector<std::string> columns;
    for (int i = 0; i < count; ++i) {
        if (kind.mode == Standard) {
            // Colour 3 at height 4 gives "3:3333/4".
            columns.push_back(std::to_string(colours[i]) + ":" + repeated(colours[i], height) + "/" +
                              std::to_string(height));
            continue;
        }
        std::string slots;
        for (int s = 0; s < height; ++s)
            slots += static_cast<char>('0' + colours[turned ? (i + s) % count : i]);
        columns.push_back(slots + ":" + slots);
    }
    const int spares = random.between(kind.minSpares, kind.maxSpares);
    for (int i = 0; i < spares; ++i) {
        // minSpareHeight must not exceed the height drawn: one more would make between take a
        // remainder by zero.
        const int slots = random.between(kind.minSpareHeight, height);
        // A spare of 3 slots is "0:/3" in Standard and "000:" in Extended.
        columns.push_back(kind.mode == Standard ? "0:/" + std::to_string(slots) : repeated(0, slots) + ":");
    }
    for (std::size_t i = columns.size(); i > 1; --i)
        std::swap(columns[i - 1], columns[static_cast<std::size_t>(random.below(static_cast<int>(i)))]);
    std::string text;
    for (const std::string& column : columns)
        text += (text.empty() ? "" : " ") + column;
    return text;
}

bool sameColumns(const Board& a, const Board& b)
{
    return a.mode == b.mode && a.columnCount == b.columnCount && columnOrderForm(a) == columnOrderForm(b);
}

const std::vector<Board>& shippedBoards()
{
    // Built on the first call and kept until the program ends, so the pointer makeLevel puts in
    // search.avoid stays valid. Strings that give no board are skipped.
    static const std::vector<Board> boards = [] {
        std::vector<Board> all;
        for (const LevelString& text : shippedLevelStrings())
            if (const std::optional<Board> b = boardOfText(text))
                all.push_back(*b);
        return all;
    }();
    return boards;
}

} // namespace

std::span<const LevelKind> levelKinds()
{
    return Kinds;
}

const LevelKind* findLevelKind(std::string_view name)
{
    // The comparison is exact, letter case included: "mittel" finds nothing.
    for (const LevelKind& kind : Kinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

const LevelKind& defaultLevelKind()
{
    // Dereferenced unchecked, so the table must keep an entry of this name.
    return *findLevelKind("Mittel");
}

MadeLevel makeLevel(const LevelKind& kind, std::uint64_t seed, unsigned threads, const std::function<bool()>& stop)
{
    // Each try draws from a stream of its own, so that neighbouring seeds
    // share no tries.
    const std::uint64_t stream = LevelRandom(seed).next();
    CandidateSearch search;
    search.make = [&](std::uint64_t attempt) -> std::optional<Board> {
        // The try's number alone fixes its stream, whichever thread makes it and in whatever
        // order. The factor is odd, so no two attempts of a seed start from the same state, even
        // when the product wraps.
        LevelRandom random(stream + attempt * 0xD1B54A32D192ED03ull);
        const std::optional<Board> solved = boardFromColumns(kind.mode, solvedColumns(kind, random));
        if (!solved)
            return std::nullopt;
        // Drawn in a statement of its own because C++ leaves the order of argument evaluation
        // open; two draws within one call could swap between compilers.
        const int moves = random.between(kind.minScramble, kind.maxScramble);
        return scrambleBoard(*solved, moves, random.between(0, kind.maxHoles), random);
    };
    search.same = sameColumns;
    search.avoid = &shippedBoards();
    search.minMoves = kind.minMoves;
    search.maxMoves = kind.maxMoves;
    search.limits = positionLimits(kind.proofStates);
    search.attempts = kind.attempts;
    search.batch = Batch;
    const SearchOutcome found = searchCandidates(search, threads, stop);
    MadeLevel made;
    if (found.status == SearchOutcome::Stopped) {
        made.status = MadeLevel::Stopped;
    } else if (found.status == SearchOutcome::Found) {
        made.status = MadeLevel::Made;
        made.text = formatLevelString(found.board);
        made.solution = found.solution;
        made.attempt = found.attempt;
    } else {
        // The status keeps its initial NotFound.
        made.misses = found.misses;
    }
    return made;
}
