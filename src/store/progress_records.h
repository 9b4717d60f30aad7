// What the progress of levels is, apart from the files that keep it: a
// level's record and how two merge, the book of records by start layout with
// the lines not understood, and the book's text form (progress_text.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

constexpr std::uint64_t ProgressFileCap = std::uint64_t{64} << 20;

// The cap as warnings write it, in MiB.
inline std::string progressFileCapText()
{
    return std::to_string(ProgressFileCap >> 20) + " MiB";
}

// In the order of what is known: a found solution refutes Unsolvable.
enum class Optimum : std::uint8_t { Unknown, Unsolvable, AtMost, Proven };

struct LevelProgress {
    std::uint32_t fewestMoves = 0;
    std::uint32_t fewestMovesSeconds = 0;
    std::uint32_t fastestSeconds = 0;
    std::uint32_t solves = 0;
    bool fewestMovesWithHint = false;
    // The fewest moves of a solve without a hint, and its seconds: those of
    // the best itself when it used none.
    bool solvedWithoutHint = false;
    Optimum optimum = Optimum::Unknown; // never Unsolvable with solves
    std::uint32_t optimumMoves = 0;
    std::uint32_t unhintedMoves = 0;
    std::uint32_t unhintedSeconds = 0;
};

// One solve: moves, whole seconds and the hint mark, with the optimum known.
LevelProgress progressOfSolve(std::uint32_t moves, std::uint32_t seconds, bool withHint,
                              Optimum optimum = Optimum::Unknown, std::uint32_t optimumMoves = 0);

// The start layout proven unsolvable, a record of no solves.
LevelProgress unsolvableRecord();

// Fewest moves (then without a hint, then faster) and its time, the same
// among the solves without a hint, shortest time, solves added up, and the
// better optimum: proven, else the lower "at most", else unsolvable while
// no solve refutes it.
void mergeProgress(LevelProgress& into, const LevelProgress& from);

// A solve without a hint matched a proven optimum.
bool hasStar(const LevelProgress& progress);

// The solver proved the start layout unsolvable and nothing refuted it.
bool provenUnsolvable(const LevelProgress& progress);

// Progress by start layout.
using ProgressLevels = std::map<std::string, LevelProgress, std::less<>>;

struct ProgressBook {
    ProgressLevels levels;
    // The lines not understood, verbatim and in file order, as one block:
    // each with its newline but perhaps the file's last.
    std::string keptText;
    // The file's journal mark (hex digits), empty for none.
    std::string mark;
    // The file is headed by a newer version's line.
    bool newerVersion = false;
};

const LevelProgress* findProgress(const ProgressBook& book, std::string_view layout);

// Takes the text's buffer for the kept lines.
ProgressBook parseProgress(std::string text);
std::string formatProgress(const ProgressBook& book);
