// Batches of candidates solved and judged against their band.
#include "generate/generator.h"

#include <algorithm>

#include "core/moves.h"

namespace {

// Counts a candidate's result that is outside the band.
void countMiss(const CandidateSearch& search, const SolveResult& r, CandidateMisses& misses)
{
    // Status is judged before length, because the number of moves is an optimum only when the
    // status is Optimal. A result inside the band passes through every branch and counts nowhere.
    const int length = static_cast<int>(r.moves.size());
    if (r.status == SolveStatus::Unsolvable)
        ++misses.unsolvable;
    else if (r.status != SolveStatus::Optimal)
        ++misses.unproven;
    else if (length < search.minMoves)
        ++misses.fewer;
    else if (length > search.maxMoves)
        ++misses.more;
}

} // namespace

SearchOutcome searchCandidates(const CandidateSearch& search, unsigned threads, const std::function<bool()>& stop)
{
    // At least 1, since the loop below advances by this amount and would not end with 0.
    const int batch = std::max(1, search.batch);
    CandidateMisses misses;
    for (int done = 0; done < search.attempts; done += batch) {
        std::vector<Board> candidates;
        std::vector<std::uint64_t> attempts;
        for (int i = done; i < std::min(search.attempts, done + batch); ++i) {
            const std::optional<Board> b = search.make(static_cast<std::uint64_t>(i));
            bool repeated = !b || judgeBoard(*b) == 1;
            if (!repeated && search.avoid != nullptr)
                for (const Board& o : *search.avoid)
                    repeated = repeated || search.same(o, *b);
            // Only this batch is compared, so a board like one from an earlier batch is solved
            // again. With no board, repeated is already true and the short circuit keeps *b from
            // being read.
            for (const Board& o : candidates)
                repeated = repeated || search.same(o, *b);
            if (repeated) {
                ++misses.passedOver;
                continue;
            }
            candidates.push_back(*b);
            // Passed-over attempts leave gaps, so the attempt number is kept beside each candidate
            // at the same index.
            attempts.push_back(static_cast<std::uint64_t>(i));
        }
        std::vector<SolveResult> results;
        // A stopped batch has partial results, so it is left before any of them is judged.
        if (!solveBoardsUnlessStopped(candidates, search.limits, threads, stop, results))
            return SearchOutcome{SearchOutcome::Stopped, 0, {}, {}, {}};
        std::optional<std::size_t> pick;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const SolveResult& r = results[i];
            const int length = static_cast<int>(r.moves.size());
            // The strict comparison keeps the earliest on a tie: with 500, 900 and 900 states, the
            // second candidate is picked.
            if (r.status == SolveStatus::Optimal && length >= search.minMoves && length <= search.maxMoves &&
                (!pick || r.states > results[*pick].states))
                pick = i;
            countMiss(search, r, misses);
        }
        if (pick)
            return SearchOutcome{SearchOutcome::Found, attempts[*pick], candidates[*pick], results[*pick], {}};
    }
    return SearchOutcome{
        .status = SearchOutcome::Exhausted, .attempt = 0, .board = {}, .solution = {}, .misses = misses};
}

SolveLimits positionLimits(std::uint64_t states)
{
    SolveLimits limits;
    limits.maxStates = states;
    // So long a time limit that the position budget ends the search first, whatever the machine's
    // speed.
    limits.maxSeconds = 1e9;
    // The choice of a candidate depends on the positions counted.
    limits.threads = 1;
    limits.classicBound = true;
    return limits;
}
