// The likeness form: colours numbered by a canonical renaming, columns
// sorted. Renamings are tried only among colours that play the same part
// (the same slots of columns of the same height), which keeps the search to
// one or a few renamings for a scrambled level.
#include "levels/level_likeness.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

using Renaming = std::array<int, ColourCount + 1>; // colour -> new number, 0 stays 0

// A column's fields under a renaming, one character each.
std::string columnText(const Board& b, int c, const Renaming& to)
{
    std::string text(1, static_cast<char>('A' + b.capacity[c]));
    if (b.mode == Standard)
        text += static_cast<char>('a' + to[b.piece[c][0]]);
    for (int s = 1; s <= b.capacity[c]; ++s) {
        text += static_cast<char>('a' + to[b.piece[c][s]]);
        if (b.mode == Extended)
            text += static_cast<char>('a' + to[b.target[c][s]]);
    }
    return text;
}

bool isColour(int value)
{
    return value >= 1 && value <= ColourCount;
}

// Each colour's part: where it stands, in which kind of field, whatever the
// column order and the other colours' numbers.
std::array<std::string, ColourCount + 1> colourParts(const Board& b)
{
    std::array<std::vector<std::string>, ColourCount + 1> seen;
    for (int c = 1; c <= b.columnCount; ++c) {
        const std::string height(1, static_cast<char>('A' + b.capacity[c]));
        if (b.mode == Standard && isColour(b.piece[c][0]))
            seen[b.piece[c][0]].push_back(height + "g");
        for (int s = 1; s <= b.capacity[c]; ++s) {
            if (isColour(b.piece[c][s]))
                seen[b.piece[c][s]].push_back(height + "p" + static_cast<char>('a' + s));
            if (b.mode == Extended && isColour(b.target[c][s]))
                seen[b.target[c][s]].push_back(height + "t" + static_cast<char>('a' + s));
        }
    }
    std::array<std::string, ColourCount + 1> parts;
    for (int colour = 1; colour <= ColourCount; ++colour) {
        std::sort(seen[colour].begin(), seen[colour].end());
        for (const std::string& place : seen[colour])
            parts[colour] += place + ",";
    }
    return parts;
}

struct Canonical {
    std::string form;
    Renaming renaming{};
    std::vector<int> order; // the columns, sorted by their text under the renaming
};

Canonical formUnder(const Board& b, const Renaming& to)
{
    Canonical result{"", to, {}};
    std::vector<std::pair<std::string, int>> columns;
    for (int c = 1; c <= b.columnCount; ++c)
        columns.emplace_back(columnText(b, c, to), c);
    std::stable_sort(columns.begin(), columns.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    result.form = std::to_string(b.mode) + ":" + std::to_string(b.columnCount);
    for (const auto& [text, c] : columns) {
        result.form += "|" + text;
        result.order.push_back(c);
    }
    return result;
}

// The least form over the renamings that number the colours by their parts,
// equal parts in every order.
Canonical canonical(const Board& b)
{
    const auto parts = colourParts(b);
    std::vector<int> colours;
    for (int colour = 1; colour <= ColourCount; ++colour)
        if (!parts[colour].empty())
            colours.push_back(colour);
    std::stable_sort(colours.begin(), colours.end(), [&](int x, int y) { return parts[x] < parts[y]; });
    Canonical best;
    bool any = false;
    // Permutes each run of equal parts in turn, from run `from` on.
    std::function<void(std::size_t)> tryRuns = [&](std::size_t from) {
        if (from >= colours.size()) {
            Renaming to{};
            for (std::size_t i = 0; i < colours.size(); ++i)
                to[colours[i]] = static_cast<int>(i + 1);
            Canonical c = formUnder(b, to);
            if (!any || c.form < best.form)
                best = std::move(c);
            any = true;
            return;
        }
        std::size_t end = from;
        while (end < colours.size() && parts[colours[end]] == parts[colours[from]])
            ++end;
        std::sort(colours.begin() + static_cast<long>(from), colours.begin() + static_cast<long>(end));
        do
            tryRuns(end);
        while (
            std::next_permutation(colours.begin() + static_cast<long>(from), colours.begin() + static_cast<long>(end)));
    };
    tryRuns(0);
    if (!any)
        best = formUnder(b, Renaming{});
    return best;
}

// later's column j is earlier's column from[j]; among equal columns the
// same place is kept where it can be.
std::vector<int> columnMatch(const Canonical& e, const Board& later, const Canonical& l)
{
    std::vector<int> from(static_cast<std::size_t>(later.columnCount) + 1, 0);
    std::size_t run = 0;
    while (run < l.order.size()) {
        const std::string text = columnText(later, l.order[run], l.renaming);
        std::size_t end = run;
        while (end < l.order.size() && columnText(later, l.order[end], l.renaming) == text)
            ++end;
        std::vector<int> mine(l.order.begin() + static_cast<long>(run), l.order.begin() + static_cast<long>(end));
        std::vector<int> theirs(e.order.begin() + static_cast<long>(run), e.order.begin() + static_cast<long>(end));
        for (int& c : mine)
            if (const auto same = std::find(theirs.begin(), theirs.end(), c); same != theirs.end()) {
                from[static_cast<std::size_t>(c)] = c;
                theirs.erase(same);
                c = 0;
            }
        std::size_t next = 0;
        for (const int c : mine)
            if (c != 0)
                from[static_cast<std::size_t>(c)] = theirs[next++];
        run = end;
    }
    return from;
}

std::string columnChange(const std::vector<int>& from)
{
    std::vector<int> moved;
    for (std::size_t j = 1; j < from.size(); ++j)
        if (from[j] != static_cast<int>(j))
            moved.push_back(static_cast<int>(j));
    if (moved.empty())
        return "";
    if (moved.size() == 2)
        return "columns " + std::to_string(moved[0]) + " and " + std::to_string(moved[1]) + " swapped";
    std::string text = "columns in the order";
    for (std::size_t j = 1; j < from.size(); ++j)
        text += " " + std::to_string(from[j]);
    return text;
}

// earlier's colour a is later's colour to[a].
std::string colourChange(const Renaming& to)
{
    std::vector<int> moved;
    for (int a = 1; a <= ColourCount; ++a)
        if (to[a] != 0 && to[a] != a)
            moved.push_back(a);
    if (moved.empty())
        return "";
    if (moved.size() == 2 && to[moved[0]] == moved[1] && to[moved[1]] == moved[0])
        return "colours " + std::to_string(moved[0]) + " and " + std::to_string(moved[1]) + " exchanged";
    std::string text = "colours renamed";
    for (std::size_t i = 0; i < moved.size(); ++i)
        text += (i == 0 ? " " : ", ") + std::to_string(moved[i]) + " to " + std::to_string(to[moved[i]]);
    return text;
}

} // namespace

std::string likenessForm(const Board& board)
{
    return canonical(board).form;
}

std::string likenessChange(const Board& earlier, const Board& later)
{
    const Canonical e = canonical(earlier), l = canonical(later);
    Renaming to{};
    for (int a = 1; a <= ColourCount; ++a)
        for (int b = 1; b <= ColourCount; ++b)
            if (e.renaming[a] != 0 && e.renaming[a] == l.renaming[b])
                to[a] = b;
    const std::string columns = columnChange(columnMatch(e, later, l));
    const std::string colours = colourChange(to);
    if (columns.empty() || colours.empty())
        return columns + colours;
    return columns + " and " + colours;
}
