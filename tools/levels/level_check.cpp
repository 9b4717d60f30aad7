// Record examination for check and table.
#include "levels/level_check.h"

#include <utility>

#include "generate/board_batch.h"

// Examines records in two passes and turns the findings into report text. The first pass parses
// each record, sets malformed ones aside and queues each new normal form once; the queued boards
// are then solved together and the results handed back to their findings. firsts_ carries number
// and solution of each first occurrence from block to block, so blocks must come in file order on
// the same examiner.
std::vector<LevelFinding> LevelExaminer::examine(const std::vector<LevelRecord>& block)
{
    std::vector<LevelFinding> findings;
    std::vector<Board> toSolve;
    std::vector<std::size_t> solvedBy;                    // finding -> index into toSolve, or npos
    std::unordered_map<LevelString, std::size_t> newHere; // normal form -> index into toSolve
    for (const LevelRecord& record : block) {
        LevelFinding f;
        f.number = record.number;
        f.text = record.text;
        f.parsed = parseLevel(record.text);
        f.malformed = malformation(record.text, f.parsed);
        std::size_t slot = std::string::npos;
        if (f.malformed.empty()) {
            f.solvedAtStart = solvedAtStart(f.parsed.board);
            if (const auto earlier = firsts_.find(f.parsed.normalForm); earlier != firsts_.end()) {
                f.duplicateOf = earlier->second.number;
                f.solution = earlier->second.solution;
                // A duplicate of an earlier block already has its solution from firsts_. If the
                // first occurrence lies in this block, it is not solved yet, so the duplicate
                // shares its slot: in a block starting at 5, record 7 repeating 5 waits, while one
                // repeating 2 does not.
                if (f.duplicateOf >= block.front().number)
                    slot = newHere.at(f.parsed.normalForm);
            } else {
                slot = toSolve.size();
                newHere.emplace(f.parsed.normalForm, slot);
                // The solution stays empty until the boards are solved below.
                firsts_.emplace(f.parsed.normalForm, FirstOfItsKind{f.number, {}});
                toSolve.push_back(f.parsed.board);
            }
        }
        solvedBy.push_back(slot);
        findings.push_back(std::move(f));
    }
    const std::vector<SolveResult> results = solveBoards(toSolve, limits_, threads_);
    for (std::size_t i = 0; i < findings.size(); ++i)
        if (solvedBy[i] != std::string::npos) {
            findings[i].solution = results[solvedBy[i]];
            // Only the first occurrence stores the result, for duplicates in later blocks.
            if (findings[i].duplicateOf == 0)
                firsts_.at(findings[i].parsed.normalForm).solution = results[solvedBy[i]];
        }
    return findings;
}

std::vector<LevelFinding> examineLevels(const std::vector<LevelRecord>& records, const SolveLimits& limits,
                                        unsigned threads)
{
    if (records.empty())
        return {};
    return LevelExaminer(limits, threads).examine(records);
}

std::string describeSolution(const SolveResult& r)
{
    switch (r.status) {
    case SolveStatus::Optimal:
        return "fewest moves " + std::to_string(r.moves.size());
    case SolveStatus::Unsolvable:
        return "unsolvable: " + r.reason;
    case SolveStatus::Unproven:
        break;
    }
    // Reads for example "not proven: best found 12 moves, at least 9", followed by the reason.
    std::string text = "not proven: ";
    if (!r.moves.empty())
        text += "best found " + std::to_string(r.moves.size()) + " moves, ";
    else
        text += "no solution found, ";
    return text + "at least " + std::to_string(r.lowerBound) + " (" + r.reason + ")";
}

std::string describeFinding(const LevelFinding& f)
{
    std::string line = "level " + std::to_string(f.number) + ": ";
    if (f.text.empty())
        return line + "empty record, malformed (" + f.malformed + ")";
    line += modeName(f.parsed.board.mode) + ", parse " + std::to_string(f.parsed.parseResult) + ", " +
        (f.parsed.normalForm.empty() ? std::string("no normal form") : f.parsed.normalForm);
    if (!f.malformed.empty())
        return line + ", malformed (" + f.malformed + ")";
    line += f.duplicateOf != 0 ? ", duplicate of level " + std::to_string(f.duplicateOf) : ", new";
    if (f.solvedAtStart)
        line += ", solved at start";
    line += ", " + describeSolution(f.solution);
    // The state count is left out for duplicates, as no search of their own was run.
    if (f.solution.status == SolveStatus::Optimal && f.duplicateOf == 0)
        line += " (" + std::to_string(f.solution.states) + " states)";
    return line;
}

// Being solved at start is no failure here, matching the exit status of check.
bool findingFails(const LevelFinding& f)
{
    return !f.malformed.empty() || f.duplicateOf != 0 || f.solution.status != SolveStatus::Optimal;
}
