// The progress file: "progress.txt" in the working directory, beside the
// level file. Plain text, one line per level ever solved, keyed by the normal
// form of the level's start layout:
//
//   farbstapel progress 1
//   farbstapel journal 3f09a1c27b5e6d48
//   31212022210000 moves=23 time=65 fastest=60 solves=3 hint=no optimum=proven:21
//
// moves and time: the fewest moves of any solve and that solve's whole
// seconds; fastest: the shortest time of any solve; hint: whether the
// fewest-moves solve used a hint; optimum: proven:N, atmost:N, unknown, or
// none for a start layout the solver proved unsolvable, on a line of no
// solves ("moves=0 time=0 fastest=0 solves=0 hint=no optimum=none").
// Two lines for one level merge. A level whose fewest-moves solve used a
// hint, and which was also solved without one, has two: its fewest-moves
// solve without a hint as a line of one solve, and the rest of its solves
// on the line before it. Each is in the form older versions read, so they
// still see the level as it was; only the star needs the second line. A line that is not exactly in this form (a
// damaged one, a comment) is kept verbatim, after the known ones, with no
// byte added, not even a last newline the file did not have. A file headed
// by a newer version ("farbstapel progress 2") is read for the lines
// understood here and never written.
//
// A solve does not rewrite the file: under an exclusive lock on
// "progress.txt.lock" (never renamed) its line is appended, in one write
// and flushed to disk, to the journal "progress.txt.journal", in the same
// form and always at the start of a line. The journal's first line names
// the file it extends: the file's mark (this version writes it on the
// second line; an older one keeps it among the lines it does not know, and
// the first mark line counts), or a bare "farbstapel journal" for a file
// without one; a journal that names another file is left from a crash and
// read as empty. Once the journal has grown past the file, the two are
// merged into a new file with a new mark, put in place by replaceFile
// (file_replace.h), and the journal removed: at every moment the one file
// names the journal that extends it. The old file stays whole when any
// step fails. A journal that can take no more is merged into the file at
// once and set aside as "progress.txt.journal.bad".
//
// A waiting writer gives up only when the lock's holder wrote nothing for
// about a second. Symbolic links to the file and to the journal are
// followed: the lock, journal and new copy sit beside the file's target,
// which keeps its mode and owner. Only regular files of at most the cap
// are read, opened without blocking.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

constexpr const char* ProgressFileName = "progress.txt";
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

// A file that may be read; warning is empty then. usable false: the file is
// not a regular file, is over the cap or cannot be read, and progress is not
// kept this run; warning is the one line that says so. writable false with
// usable: a newer version's file, read and never written; warning says that
// progress is kept for this run only.
struct ProgressRead {
    bool usable = false;
    bool writable = false;
    ProgressBook book;
    std::string warning;
};

// The file and its journal merged, as one state: a compaction between the
// two reads has both read again, for up to a second. A missing file reads
// as no progress yet.
ProgressRead readProgressFile(const std::string& path = ProgressFileName);

// Appends the records (solves by layout, not yet in the file) to the
// journal, compacting it into the file once it has grown past it. On
// failure nothing is written, the records stay and the answer is the
// warning line. On success the records are emptied and the answer is
// empty, or a line to show all the same: a compaction that failed (told
// once, and tried again at the next save) or a journal set aside.
std::string recordProgress(ProgressLevels& records, const std::string& path = ProgressFileName);
