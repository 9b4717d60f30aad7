// Parse failures and texts out of normal form, named in words.
#include "levels/level_faults.h"

#include <cstddef>

namespace {

// Turns a parse that failed, or a text that differs from its level's normal form, into a phrase
// naming the place. malformation chooses the path: a parse result other than 1 goes to
// parseFailure, which passes most codes on to shortColumn, and a differing text goes to notNormal.
// The messages rely on the parser having filled in mode and column count even when it failed. Text
// indexes count from 0, while the positions named in messages count from 1.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A missing or non-digit character counts as 0, so shortColumn can go on measuring and reads it as
// a column of one slot.
int digitAt(const std::string& text, std::size_t at)
{
    return at < text.size() && isDigit(text[at]) ? text[at] - '0' : 0;
}

std::string quoted(char c)
{
    return "\"" + std::string(1, c) + "\"";
}

// Where the text runs out: the column, and within it the header or a slot.
// The fields' widths are the grammar's: a Standard column is its goal, its
// slot count and a piece a slot; an Extended one its slot count and a
// target and a piece a slot.
std::string shortColumn(const std::string& text, const ParsedLevel& level)
{
    const bool extended = level.board.mode == Extended;
    // Skips what precedes the first column: 01 and the column count in an Extended level, the
    // count alone in a Standard one.
    std::size_t at = extended ? 3 : 1;
    const std::size_t header = extended ? 1 : 2, slotWidth = extended ? 2 : 1;
    for (int c = 1; c <= level.board.columnCount; ++c) {
        const std::string column = "column " + std::to_string(c);
        if (at + header > text.size())
            return column + (extended || at == text.size() ? " has no slot count" : " has its goal but no slot count");
        // The digit is one less than the number of slots. In the Standard text 21312, column 1 has
        // goal 1 and digit 3, so 4 slots; two characters remain, and the message says the text
        // ends after 2 of them.
        const int slots = digitAt(text, at + header - 1) + 1;
        at += header;
        const std::size_t whole = (text.size() - at) / slotWidth;
        if (whole < static_cast<std::size_t>(slots)) {
            // An odd remainder means half a slot: with 3 characters left, slot 1 is whole and slot
            // 2 has only its target.
            if (extended && (text.size() - at) % 2 == 1)
                return "slot " + std::to_string(whole + 1) + " of " + column + " has its target colour but no piece";
            return column + " has " + std::to_string(slots) + " slot" + (slots == 1 ? "" : "s") +
                ", but the text ends after " + std::to_string(whole) + " of them";
        }
        // The slots were just found to fit, so at never passes the end and the unsigned
        // subtraction above cannot wrap.
        at += slotWidth * static_cast<std::size_t>(slots);
    }
    return "the text ends early";
}

std::string parseFailure(const std::string& text, const ParsedLevel& level)
{
    switch (level.parseResult) {
    case -1:
        if (text.empty())
            return "the text is empty";
        return "the one character " + quoted(text[0]) +
            " holds no level: a level starts with its number of columns, 1 to 8, or with 01 for Extended";
    case -2: {
        const int columns = level.board.columnCount;
        // Counts the opening digits and one more for each column: 3 columns need 4 digits in
        // Standard and 6 in Extended.
        const std::size_t least = (level.board.mode == Extended ? 3 : 1) + columns;
        return std::to_string(columns) + " column" + (columns == 1 ? "" : "s") + " need at least " +
            std::to_string(least) + " digits, the text has " + std::to_string(text.size());
    }
    case -6:
        return "a level starts with its number of columns, 1 to 8, or with 01 for Extended; this text starts with \"" +
            text.substr(0, 2) + "\"";
    default:
        return shortColumn(text, level);
    }
}

std::string notNormal(const std::string& text, const ParsedLevel& level)
{
    const std::string& form = level.normalForm;
    std::size_t at = 0;
    while (at < text.size() && at < form.size() && text[at] == form[at])
        ++at;
    // Tested first, so that a stray character is named as such even when it stands after the last
    // column.
    if (at < text.size() && !isDigit(text[at]))
        return "character " + std::to_string(at + 1) + ", " + quoted(text[at]) + ", is not a digit";
    // The text matches the whole normal form and then goes on, so the difference in length is the
    // surplus.
    if (at >= form.size())
        return std::to_string(text.size() - form.size()) + " character" + (text.size() - form.size() == 1 ? "" : "s") +
            " after the last column's last field";
    // The column count stands at index 2 in an Extended level, after 01, and at index 0 in a
    // Standard one.
    if (at == (level.board.mode == Extended ? 2u : 0u))
        return "a column count of " + std::string(1, text[at]) + ": at most 8 columns fit";
    return "character " + std::to_string(at + 1) + ", " + quoted(text[at]) + ", reads as " + quoted(form[at]);
}

} // namespace

std::string malformation(const std::string& text, const ParsedLevel& level)
{
    if (level.parseResult != 1)
        return parseFailure(text, level);
    if (text != level.normalForm)
        return notNormal(text, level);
    return "";
}
