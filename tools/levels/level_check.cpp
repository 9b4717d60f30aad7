// Record examination for check, table, sort and sheet.
#include "levels/level_check.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "core/moves.h"
#include "levels/level_faults.h"
#include "levels/level_likeness.h"

namespace {

using Clock = std::chrono::steady_clock;
// Examines records in two stages. On the calling thread, find parses each record of a block,
// compares it with earlier ones and decides whether it needs a search; solveInOrder then shares
// the searches among threads and hands the findings on in record order. The maps of earlier levels
// last from block to block, so blocks must come in file order. Helper threads write only results,
// ready flags and atomic counters; settling, the cache and both callbacks stay on the calling
// thread.
constexpr auto ReportEvery = std::chrono::milliseconds(250);

// Counts the positions of a search through the solver's stop poll, which
// never stops it.
SolveLimits counting(SolveLimits limits, std::atomic<std::uint64_t>& positions, const std::function<void()>& poll)
{
    // positions is captured by reference and must outlive every search that uses these limits;
    // poll is copied.
    limits.stopRequested = [&positions, poll] {
        positions += StopPollPositions;
        if (poll)
            poll();
        return false;
    };
    return limits;
}

// The solver hands memory back with malloc_trim, and glibc sets its
// allocator up at the first call, which two threads must not make at once
// (under the sanitizers' allocator nothing else has made it yet).
void setUpAllocator()
{
    malloc_trim(0);
}

} // namespace

// The order of the tests matters. A malformed record leaves before the maps are touched, so it
// never becomes the first of its kind. An exact duplicate leaves before the likeness test, which
// it would also match. search ends up true only for a well-formed, new level without a cached
// proof.
LevelFinding LevelExaminer::find(const LevelRecord& record, bool& search)
{
    LevelFinding f;
    f.number = record.number;
    f.text = record.text;
    f.title = record.title;
    f.parsed = parseLevel(record.text);
    f.malformed = malformation(record.text, f.parsed);
    search = false;
    if (!f.malformed.empty())
        return f;
    f.solvedAtStart = solvedAtStart(f.parsed.board);
    if (const auto earlier = firsts_.find(f.parsed.normalForm); earlier != firsts_.end()) {
        f.duplicateOf = earlier->second.number;
        return f;
    }
    // Entered with an empty solution, so that later records of the same block already find it;
    // settle fills the solution in.
    firsts_.emplace(f.parsed.normalForm, FirstOfItsKind{f.number, {}});
    const std::string like = likenessForm(f.parsed.board);
    if (const auto alike = likes_.find(like); alike != likes_.end()) {
        f.likeLevel = alike->second.number;
        f.likeness = likenessChange(parseLevel(alike->second.normalForm).board, f.parsed.board);
    } else {
        // Only the first level of a likeness form is kept: if 3, 7 and 9 are alike, both 7 and 9
        // name 3.
        likes_.emplace(like, FirstLike{f.number, f.parsed.normalForm});
    }
    const SolveResult* proof = cache_ != nullptr ? cache_->find(f.parsed.normalForm) : nullptr;
    if (proof != nullptr)
        f.solution = *proof;
    // A level that is merely like an earlier one is still searched; only exact duplicates take
    // over a result.
    search = proof == nullptr;
    return f;
}

// Must be called in record order: a duplicate copies the solution stored for its first record,
// which has to be settled by then.
void LevelExaminer::settle(LevelFinding& f, const SolveResult& result)
{
    if (!f.malformed.empty())
        return;
    FirstOfItsKind& first = firsts_.at(f.parsed.normalForm);
    if (f.duplicateOf != 0) {
        f.solution = first.solution;
        return;
    }
    f.solution = result;
    first.solution = result;
    if (cache_ != nullptr)
        cache_->keep(f.parsed.normalForm, result);
}

void LevelExaminer::solveInOrder(std::vector<LevelFinding>& findings, const std::vector<std::size_t>& work,
                                 const Take& take)
{
    // Findings that need no search are ready with what they hold.
    std::vector<SolveResult> results;
    results.reserve(findings.size());
    // Flags in a vector of bool share bytes, so even threads writing different entries need the
    // mutex.
    std::vector<bool> ready(findings.size(), true);
    for (const LevelFinding& f : findings)
        results.push_back(f.solution);
    for (const std::size_t i : work)
        ready[i] = false;
    std::mutex mutex;
    std::atomic<std::uint64_t> positions{0};
    // The atomic counter starts at zero for each block; before carries the total of earlier
    // blocks.
    const std::uint64_t before = progress_.positions;
    std::size_t emitted = 0;
    // Hands on, on the calling thread, every finding whose search and whose
    // predecessors' are done.
    const auto flush = [&] {
        for (; emitted < findings.size(); ++emitted) {
            {
                // The lock covers the flag alone, so a slow take does not hold up the helpers.
                // Once a flag is seen as true, no thread writes that result again, and it can be
                // read without the lock. If findings 0 and 2 are ready and 1 is not, only 0 goes
                // out; 2 waits for 1.
                const std::lock_guard<std::mutex> lock(mutex);
                if (!ready[emitted])
                    break;
            }
            settle(findings[emitted], results[emitted]);
            ++progress_.done;
            progress_.positions = before + positions;
            take(findings[emitted]);
        }
    };
    auto lastReport = Clock::now();
    const auto maybeReport = [&] {
        if (!report || Clock::now() - lastReport < ReportEvery)
            return;
        lastReport = Clock::now();
        progress_.working = emitted < findings.size() ? findings[emitted].number : 0;
        progress_.positions = before + positions;
        report(progress_);
    };
    std::atomic<std::size_t> next{0};
    const auto solveTaken = [&](const SolveLimits& limits, bool caller) {
        // The atomic increment gives each entry of work to exactly one thread.
        for (std::size_t k = next++; k < work.size(); k = next++) {
            SolveResult result = solveBoard(findings[work[k]].parsed.board, limits);
            {
                const std::lock_guard<std::mutex> lock(mutex);
                results[work[k]] = std::move(result);
                ready[work[k]] = true;
            }
            if (caller)
                flush();
        }
    };
    // The calling thread searches too, as the other threads do, and hands
    // findings on between its polls, so that a line waits for no search but
    // its own and those before it.
    std::uint64_t polls = 0;
    const SolveLimits callerLimits = counting(limits_, positions, [&] {
        // Locking and reading the clock at every poll would slow the search, so only each 256th
        // does it. This runs inside solveBoard, where solveTaken does not hold the mutex, so flush
        // can lock it.
        if (++polls % 256 == 0) {
            flush();
            maybeReport();
        }
    });
    const SolveLimits workerLimits = counting(limits_, positions, {});
    // The calling thread counts as one: 4 threads give 3 helpers for 10 searches and 1 helper for
    // 2. With no work nothing is subtracted, which keeps the unsigned value from wrapping;
    // threads_ must be at least 1 for the same reason.
    const std::size_t helpers = std::min<std::size_t>(threads_, work.size()) - (work.empty() ? 0 : 1);
    if (helpers > 0)
        setUpAllocator();
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < helpers; ++t)
        pool.emplace_back([&] { solveTaken(workerLimits, false); });
    // Leading findings that need no search go out before the calling thread starts its first one.
    flush();
    solveTaken(callerLimits, true);
    // The calling thread has run out of searches, but helpers may still be busy, so it looks every
    // 5 milliseconds for findings to hand on.
    while (emitted < findings.size()) {
        flush();
        if (emitted < findings.size()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            maybeReport();
        }
    }
    // The helpers refer to locals of this method, so they must end before it returns.
    for (std::thread& t : pool)
        t.join();
}

void LevelExaminer::examine(const std::vector<LevelRecord>& block, const Take& take)
{
    std::vector<LevelFinding> findings;
    std::vector<std::size_t> work; // the findings to search for
    findings.reserve(block.size());
    // The whole block passes through find before any search starts, so duplicates within it are
    // never searched.
    for (const LevelRecord& record : block) {
        bool search = false;
        findings.push_back(find(record, search));
        if (search)
            work.push_back(findings.size() - 1);
    }
    solveInOrder(findings, work, take);
}

std::vector<LevelFinding> examineLevels(const std::vector<LevelRecord>& records, const SolveLimits& limits,
                                        unsigned threads)
{
    std::vector<LevelFinding> findings;
    LevelExaminer(limits, threads).examine(records, [&](const LevelFinding& f) { findings.push_back(f); });
    return findings;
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
    std::string text = "not proven: ";
    if (!r.moves.empty())
        text += "best found " + std::to_string(r.moves.size()) + " moves, ";
    else
        text += "no solution found, ";
    // Reads, for example, "not proven: best found 12 moves, at least 9" with the reason in
    // brackets.
    return text + "at least " + std::to_string(r.lowerBound) + " (" + r.reason + ")";
}

std::string describeFinding(const LevelFinding& f)
{
    std::string line = "level " + std::to_string(f.number) + ": ";
    if (f.text.empty())
        return line + "empty record, malformed: " + f.malformed;
    // A malformed record shows its own text, since the normal form is what the parser made of it
    // and would hide the fault.
    line += modeName(f.parsed.board.mode) + ", " + (f.malformed.empty() ? f.parsed.normalForm : f.text);
    if (!f.malformed.empty())
        return line + ", malformed: " + f.malformed;
    if (f.duplicateOf != 0)
        line += ", duplicate of level " + std::to_string(f.duplicateOf);
    else if (f.likeLevel != 0)
        line += ", like level " + std::to_string(f.likeLevel) + " with " + f.likeness;
    else
        line += ", new";
    if (f.solvedAtStart)
        line += ", solved at start";
    line += ", " + describeSolution(f.solution);
    // A duplicate leaves the states out, as they belong to the search for its first record.
    if (f.solution.status == SolveStatus::Optimal && f.duplicateOf == 0)
        line += " (" + std::to_string(f.solution.states) + " states)";
    return line;
}

// A level solved at the start does not fail for that alone. The malformed test comes first because
// such a record has no meaningful solution.
bool findingFails(const LevelFinding& f)
{
    return !f.malformed.empty() || f.duplicateOf != 0 || f.likeLevel != 0 || f.solution.status != SolveStatus::Optimal;
}
