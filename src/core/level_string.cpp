// Level string parser and formatter for any board, and the global board's
// forms on top of them.
#include "core/level_string.h"

#include <algorithm>

namespace {

// One field: a digit gives its value, anything else reads as 0.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // Reads a field past the end as 0, as the marker's neighbours need.
    std::uint8_t next()
    {
        const char c = pos_ < text_.size() ? text_[pos_] : '0';
        ++pos_;
        return (c >= '0' && c <= '9') ? static_cast<std::uint8_t>(c - '0') : 0;
    }

    // Stores the next field plus offset at once; false past the end.
    bool take(std::uint8_t& field, std::uint8_t offset = 0)
    {
        if (pos_ >= text_.size())
            return false;
        field = static_cast<std::uint8_t>(next() + offset);
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

void clearBoard(Board& board)
{
    for (int c = 1; c <= MaxColumns; ++c) {
        std::fill(std::begin(board.piece[c]), std::end(board.piece[c]), 0);
        std::fill(std::begin(board.target[c]), std::end(board.target[c]), 0);
        board.capacity[c] = 1;
    }
    board.mode = Standard;
}

// A ninth column does not exist; such a count reads as the full board.
std::uint8_t columnsFrom(std::uint8_t digit)
{
    return std::min<std::uint8_t>(digit, MaxColumns);
}

int parseStandard(Board& board, FieldReader& in, std::size_t length)
{
    if (length < 1u + board.columnCount)
        return -2;
    for (int c = 1; c <= board.columnCount; ++c) {
        if (!in.take(board.piece[c][0]) || !in.take(board.capacity[c], 1))
            return -3;
        for (int s = 1; s <= board.capacity[c]; ++s)
            if (!in.take(board.piece[c][s]))
                return -4;
    }
    return 1;
}

int parseExtended(Board& board, FieldReader& in, std::size_t length)
{
    if (length < 2)
        return -1;
    board.mode = in.next();
    if (board.mode != Extended)
        return -6;
    board.columnCount = columnsFrom(in.next());
    if (length < 3u + board.columnCount)
        return -2;
    for (int c = 1; c <= board.columnCount; ++c) {
        if (!in.take(board.capacity[c], 1))
            return -3;
        for (int s = 1; s <= board.capacity[c]; ++s) {
            if (!in.take(board.target[c][s]))
                return -4;
            if (!in.take(board.piece[c][s]))
                return -5;
        }
    }
    return 1;
}

// The Extended form of eight full columns is the longest level string.
constexpr std::size_t LongestLevelString = 3 + MaxColumns * (1 + 2 * MaxCapacity);

// No level string gives a field of 10 or more; only a board set directly can.
[[gnu::cold]] void appendNumber(LevelString& out, unsigned value)
{
    out += std::to_string(value);
}

// Every field of a parsed board is one digit. Import formats every stored
// level, and a call per digit took a third of its time: hence inline.
[[gnu::always_inline]] inline void appendDigit(LevelString& out, unsigned value)
{
    if (value < 10)
        out.push_back(static_cast<char>('0' + value));
    else
        appendNumber(out, value);
}

} // namespace

int parseLevelString(Board& board, std::string_view text)
{
    clearBoard(board);
    if (text.empty())
        return -1;
    FieldReader in(text);
    board.columnCount = columnsFrom(in.next());
    if (board.columnCount != 0)
        return parseStandard(board, in, text.size());
    return parseExtended(board, in, text.size());
}

LevelString formatLevelString(const Board& board)
{
    LevelString out;
    out.reserve(LongestLevelString);
    if (board.mode == Standard) {
        appendDigit(out, board.columnCount);
        for (int c = 1; c <= board.columnCount; ++c) {
            appendDigit(out, board.piece[c][0]);
            appendDigit(out, board.capacity[c] - 1u);
            for (int s = 1; s <= board.capacity[c]; ++s)
                appendDigit(out, board.piece[c][s]);
        }
    } else if (board.mode == Extended) {
        out += '0';
        appendDigit(out, board.mode);
        appendDigit(out, board.columnCount);
        for (int c = 1; c <= board.columnCount; ++c) {
            appendDigit(out, board.capacity[c] - 1u);
            for (int s = 1; s <= board.capacity[c]; ++s) {
                appendDigit(out, board.target[c][s]);
                appendDigit(out, board.piece[c][s]);
            }
        }
    }
    return out;
}

int parseLevelString(std::string_view text)
{
    return parseLevelString(board, text);
}

LevelString formatLevelString()
{
    return formatLevelString(board);
}
