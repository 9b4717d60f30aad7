// The progress file: "progress.txt" in the working directory, beside the
// level file. Plain text, one line per level ever solved, keyed by the normal
// form of the level's start layout:
//
//   farbstapel progress 1
//   31212022210000 moves=23 time=65 fastest=60 solves=3 hint=no optimum=proven:21
//
// moves and time: the fewest moves of any solve and that solve's whole
// seconds; fastest: the shortest time of any solve; hint: whether the
// fewest-moves solve used a hint; optimum: proven:N, atmost:N or unknown.
// A line that is not exactly in this form (a newer version's, a damaged one)
// is kept verbatim and written back unchanged after the known ones.
//
// Only a regular file of at most 64 MiB is read, and it is opened without
// blocking. Writers take turns under an exclusive lock on "progress.txt.lock"
// (never renamed), read the file again, merge, and replace it through
// "progress.txt.tmp": written, flushed to disk, renamed over the old file,
// and the folder flushed. The old file stays whole when any step fails.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* ProgressFileName = "progress.txt";
constexpr std::uint64_t ProgressFileCap = std::uint64_t{64} << 20;

enum class Optimum : std::uint8_t { Unknown, AtMost, Proven };

struct LevelProgress {
    std::uint32_t fewestMoves = 0;
    std::uint32_t fewestMovesSeconds = 0;
    std::uint32_t fastestSeconds = 0;
    std::uint32_t solves = 0;
    bool fewestMovesWithHint = false;
    Optimum optimum = Optimum::Unknown;
    std::uint32_t optimumMoves = 0;
};

// One solve: moves, whole seconds and the hint mark, with the optimum known.
LevelProgress solveRecord(std::uint32_t moves, std::uint32_t seconds, bool withHint, Optimum optimum = Optimum::Unknown,
                          std::uint32_t optimumMoves = 0);

// Fewest moves (then without a hint, then faster) and its time, shortest
// time, solves added up, and the better optimum: proven, else the lower
// "at most".
void mergeProgress(LevelProgress& into, const LevelProgress& from);

// The best solve matched a proven optimum.
bool hasStar(const LevelProgress& progress);

struct ProgressBook {
    std::map<std::string, LevelProgress, std::less<>> levels;
    std::vector<std::string> keptLines; // not understood, verbatim, in file order
};

const LevelProgress* findProgress(const ProgressBook& book, std::string_view layout);

ProgressBook parseProgress(std::string_view text);
std::string formatProgress(const ProgressBook& book);

// A file that may be read; warning is empty then. usable false: the file is
// not a regular file, is over the cap or cannot be read, and progress is not
// kept this run; warning is the one line that says so.
struct ProgressRead {
    bool usable = false;
    ProgressBook book;
    std::string warning;
};

// A missing file reads as no progress yet.
ProgressRead readProgressFile(const std::string& path = ProgressFileName);

// Merges record into layout's line of the file as it is now, under the lock,
// and replaces the file. book becomes what the file then holds, the record
// merged in even when the write failed. Returns the warning line of a failed
// write, empty on success.
std::string recordProgress(ProgressBook& book, std::string_view layout, const LevelProgress& record,
                           const std::string& path = ProgressFileName);
