// The proof file: a header line, then one line a level,
//   <normal form> fewest <N> states <S> moves <a-b c-d ...>
//   <normal form> unsolvable states <S> <reason>
// in the order of the normal forms, so that the bytes depend on the proofs
// alone.
#include "levels/proof_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "levels/level_pack.h"

namespace {

// load compares the whole first line with this, number included, so changing it makes existing
// proof files be refused.
constexpr const char* Header = "farbstapel proofs 1";

// Reads one word such as "3-12", with columns counted from 1.
bool parseMove(const std::string& word, LevelMove& move)
{
    unsigned from = 0, to = 0;
    char dash = 0;
    std::istringstream in(word);
    // The range is tested before the numbers are narrowed to eight bits; otherwise 257 would be
    // stored as 1.
    if (!(in >> from >> dash >> to) || dash != '-' || from < 1 || from > MaxColumns || to < 1 || to > MaxColumns)
        return false;
    move = LevelMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)};
    // Refuses anything left after the second number, as in "3-12x".
    return in.peek() == std::char_traits<char>::eof();
}

// Reads back the two line forms that save writes, so the two must change together. Words are split
// at white space, which relies on a normal form holding none.
bool parseProof(const std::string& line, LevelString& form, SolveResult& result)
{
    std::istringstream in(line);
    std::string kind, statesWord, movesWord;
    std::size_t fewest = 0;
    if (!(in >> form >> kind))
        return false;
    if (kind == "unsolvable") {
        result.status = SolveStatus::Unsolvable;
        if (!(in >> statesWord >> result.states) || statesWord != "states")
            return false;
        // The reason is the rest of the line, spaces included; a line without one leaves it empty
        // and is still accepted.
        std::getline(in >> std::ws, result.reason);
        return true;
    }
    if (kind != "fewest" || !(in >> fewest >> statesWord >> result.states >> movesWord) || statesWord != "states" ||
        movesWord != "moves")
        return false;
    result.status = SolveStatus::Optimal;
    for (std::string word; in >> word;) {
        LevelMove move;
        if (!parseMove(word, move))
            return false;
        result.moves.push_back(move);
    }
    // The file has no field for the bound: for an optimal result it equals the number of moves.
    result.lowerBound = static_cast<int>(result.moves.size());
    // The stated count guards against a cut line: "fewest 3" followed by "1-2 2-3" holds two moves
    // and is refused.
    return result.moves.size() == fewest;
}

} // namespace

// Adds to what the cache already holds, and a form met again takes the later result. changed_
// stays as it is, since proofs from the file are not new. After an error the lines before the bad
// one remain in the cache.
bool ProofCache::load(const std::string& path, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        if (errno == ENOENT)
            return true;
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    if (!std::getline(file, line) || line != Header) {
        error = path + " is no proof file: its first line is not \"" + Header + "\"";
        return false;
    }
    for (unsigned number = 2; std::getline(file, line); ++number) {
        LevelString form;
        SolveResult result;
        if (!parseProof(line, form, result)) {
            error = path + ", line " + std::to_string(number) + ": not a proof";
            return false;
        }
        proofs_[form] = result;
    }
    return true;
}

bool ProofCache::save(const std::string& path, std::string& error) const
{
    // Pointers are sorted instead of copies of the results; they stay valid because the map does
    // not change during the save.
    std::vector<const std::pair<const LevelString, SolveResult>*> sorted;
    for (const auto& proof : proofs_)
        sorted.push_back(&proof);
    // An unordered_map has no fixed order, so without the sort the same proofs could give
    // different bytes.
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    std::string text = std::string(Header) + "\n";
    for (const auto* proof : sorted) {
        const SolveResult& r = proof->second;
        // Two forms are enough, since keep turns away Unproven results and parseProof yields only
        // these two. With no moves the line ends at "moves", which parseProof reads as a solution
        // of length 0.
        if (r.status == SolveStatus::Optimal)
            text += proof->first + " fewest " + std::to_string(r.moves.size()) + " states " + std::to_string(r.states) +
                " moves" + (r.moves.empty() ? "" : " " + formatMoves(r.moves)) + "\n";
        else
            text += proof->first + " unsolvable states " + std::to_string(r.states) + " " + r.reason + "\n";
    }
    return replaceFile(path, text, error);
}

// The pointer leads into the cache and stays valid while the cache lives, as adding entries does
// not move existing ones. nullptr means no proof is kept.
const SolveResult* ProofCache::find(const LevelString& normalForm) const
{
    const auto found = proofs_.find(normalForm);
    return found == proofs_.end() ? nullptr : &found->second;
}

// The first proof of a form stands. A repeated one leaves changed_ alone, so the flag tells
// whether there is anything new to save.
void ProofCache::keep(const LevelString& normalForm, const SolveResult& result)
{
    if (result.status == SolveStatus::Unproven || proofs_.contains(normalForm))
        return;
    proofs_[normalForm] = result;
    changed_ = true;
}
