// Level string parser and formatter for the global board.
#include "core/level_string.h"

#include <algorithm>

namespace {

// One field: a digit gives its value, anything else reads as 0.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    std::uint8_t next()
    {
        char c = atEnd() ? '0' : text_[pos_];
        ++pos_;
        return (c >= '0' && c <= '9') ? static_cast<std::uint8_t>(c - '0') : 0;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

void clearBoard()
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

int parseStandard(FieldReader& in, std::size_t length)
{
    if (length < 1u + board.columnCount)
        return -2;
    for (int c = 1; c <= board.columnCount; ++c) {
        if (in.atEnd())
            return -3;
        board.piece[c][0] = in.next();
        if (in.atEnd())
            return -3;
        board.capacity[c] = in.next() + 1;
        for (int s = 1; s <= board.capacity[c]; ++s) {
            if (in.atEnd())
                return -4;
            board.piece[c][s] = in.next();
        }
    }
    return 1;
}

int parseExtended(FieldReader& in, std::size_t length)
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
        if (in.atEnd())
            return -3;
        board.capacity[c] = in.next() + 1;
        for (int s = 1; s <= board.capacity[c]; ++s) {
            if (in.atEnd())
                return -4;
            board.target[c][s] = in.next();
            if (in.atEnd())
                return -5;
            board.piece[c][s] = in.next();
        }
    }
    return 1;
}

void appendDigit(LevelString& out, unsigned value)
{
    out += std::to_string(value);
}

} // namespace

int parseLevelString(std::string_view text)
{
    clearBoard();
    if (text.empty())
        return -1;
    FieldReader in(text);
    board.columnCount = columnsFrom(in.next());
    if (board.columnCount != 0)
        return parseStandard(in, text.size());
    return parseExtended(in, text.size());
}

LevelString formatLevelString()
{
    LevelString out;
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
