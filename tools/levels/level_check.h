// Examining every record of a level file: parse, normal form, duplicates and
// levels alike up to column order and colour names, the static faults and
// the search for the fewest moves, each record's finding handed on as soon
// as it and every record before it are known.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "levels/level_records.h"
#include "levels/proof_cache.h"
#include "solve/solver.h"

struct LevelFinding {
    std::uint32_t number = 0;
    std::string text;
    std::string title; // a pack's level title
    ParsedLevel parsed;
    std::string malformed;         // empty for a well-formed record
    std::uint32_t duplicateOf = 0; // earlier record with the same normal form
    std::uint32_t likeLevel = 0;   // earlier record alike up to column order and colour names
    std::string likeness;          // how this one differs from it
    bool solvedAtStart = false;
    SolveResult solution; // meaningful for well-formed records only
};

// Where an examination stands, for a progress line.
struct ExamineProgress {
    std::uint64_t done = 0;      // findings handed on
    std::uint32_t working = 0;   // the first record not handed on yet, 0 for none
    std::uint64_t positions = 0; // searched so far, all records together
};

// Examines a file's records block by block, in order, keeping of earlier
// records only each distinct level's first number and result, which its
// duplicates report, and each likeness form's first number and normal form.
// The distinct well-formed records are solved on up to `threads` threads,
// each on one; with one thread, on the calling thread, record after record.
// Proofs found in `cache` are not searched again, and new ones are kept
// there.
class LevelExaminer {
public:
    using Take = std::function<void(const LevelFinding&)>;
    using Report = std::function<void(const ExamineProgress&)>;

    LevelExaminer(const SolveLimits& limits, unsigned threads, ProofCache* cache = nullptr)
        : limits_(limits), threads_(threads), cache_(cache)
    {
    }
    // take and report are called on the calling thread; report about four
    // times a second while a search runs, when given.
    void examine(const std::vector<LevelRecord>& block, const Take& take);
    Report report;
    // As it stands; during take, with the finding taken counted.
    const ExamineProgress& progress() const { return progress_; }

private:
    struct FirstOfItsKind {
        std::uint32_t number = 0;
        SolveResult solution;
    };
    struct FirstLike {
        std::uint32_t number = 0;
        LevelString normalForm;
    };
    LevelFinding find(const LevelRecord& record, bool& search);
    void solveInOrder(std::vector<LevelFinding>& findings, const std::vector<std::size_t>& work, const Take& take);
    void settle(LevelFinding& finding, const SolveResult& result);

    SolveLimits limits_;
    unsigned threads_;
    ProofCache* cache_;
    std::unordered_map<LevelString, FirstOfItsKind> firsts_;
    std::unordered_map<std::string, FirstLike> likes_;
    ExamineProgress progress_;
};

// All records as one block, the findings in order.
std::vector<LevelFinding> examineLevels(const std::vector<LevelRecord>& records, const SolveLimits& limits,
                                        unsigned threads);

// "fewest moves 3", "unsolvable: ...", "not proven: ..." for one result.
std::string describeSolution(const SolveResult& result);

// The check line of one record.
std::string describeFinding(const LevelFinding& finding);

// True when the record counts against the file (malformed, duplicated,
// alike, unsolvable or unproven).
bool findingFails(const LevelFinding& finding);
