// Proofs kept between runs (--proofs FILE): a level's proven fewest moves
// with a shortest solution, or its proof of unsolvability, by normal form.
// check writes what it proves, and table, sort and sheet take a level's
// proof from the file instead of solving it again. Unproven results are not
// kept: a larger budget may prove them.
#pragma once

#include <string>
#include <unordered_map>

#include "core/board.h"
#include "solve/solver.h"

class ProofCache {
public:
    // An empty cache; load and save name the file.
    ProofCache() = default;

    // A missing file is an empty cache. False, with a message, when the file
    // cannot be read or is no proof file.
    bool load(const std::string& path, std::string& error);
    // Written whole, beside the file and renamed over it.
    bool save(const std::string& path, std::string& error) const;

    const SolveResult* find(const LevelString& normalForm) const;
    // Keeps Optimal and Unsolvable results only.
    void keep(const LevelString& normalForm, const SolveResult& result);
    bool changed() const { return changed_; }

private:
    std::unordered_map<LevelString, SolveResult> proofs_;
    bool changed_ = false;
};
