// Examining every record of a level file: parse, normal form, duplicates,
// the static faults and the search for the fewest moves.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "levels/level_records.h"
#include "solve/solver.h"

struct LevelFinding {
    std::uint32_t number = 0;
    std::string text;
    ParsedLevel parsed;
    std::string malformed;         // empty for a well-formed record
    std::uint32_t duplicateOf = 0; // earlier record with the same normal form
    bool solvedAtStart = false;
    SolveResult solution; // meaningful for well-formed records only
};

// Examines a file's records block by block, in order, keeping of earlier
// blocks only each distinct level's first number and result, which its
// duplicates report. The distinct well-formed records of a block are solved
// on up to `threads` threads.
class LevelExaminer {
public:
    LevelExaminer(const SolveLimits& limits, unsigned threads) : limits_(limits), threads_(threads) {}
    std::vector<LevelFinding> examine(const std::vector<LevelRecord>& block);

private:
    struct FirstOfItsKind {
        std::uint32_t number = 0;
        SolveResult solution;
    };
    SolveLimits limits_;
    unsigned threads_;
    std::unordered_map<LevelString, FirstOfItsKind> firsts_;
};

// All records as one block.
std::vector<LevelFinding> examineLevels(const std::vector<LevelRecord>& records, const SolveLimits& limits,
                                        unsigned threads);

// "fewest moves 3", "unsolvable: ...", "not proven: ..." for one result.
std::string describeSolution(const SolveResult& result);

// The check line of one record.
std::string describeFinding(const LevelFinding& finding);

// True when the record counts against the file (malformed, duplicated,
// unsolvable or unproven).
bool findingFails(const LevelFinding& finding);
