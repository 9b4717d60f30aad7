// The column notation read into level string fields, then through the
// game's own parser.
#include "generate/column_notation.h"

#include <sstream>
#include <vector>

#include "generate/board_text.h"

namespace {

// Empty text passes, which lets a column without pieces such as "0:/2" through; a caller needing
// at least one digit checks that itself.
bool digitsOnly(const std::string& text)
{
    for (const char ch : text)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

// One column of the notation as level string fields, or empty when malformed.
std::string columnFields(BoardMode mode, const std::string& column)
{
    const auto colon = column.find(':');
    if (colon == std::string::npos)
        return "";
    const std::string head = column.substr(0, colon);
    std::string pieces = column.substr(colon + 1);
    if (mode == Standard) {
        const auto slash = pieces.find('/');
        if (slash == std::string::npos)
            return "";
        const std::string capText = pieces.substr(slash + 1);
        pieces = pieces.substr(0, slash);
        if (head.size() != 1 || capText.empty() || !digitsOnly(head + capText + pieces))
            return "";
        const int capacity = std::stoi(capText);
        if (capacity < 1 || capacity > MaxCapacity || static_cast<int>(pieces.size()) > capacity)
            return "";
        // Missing pieces become empty slots on top. "2:22/3" turns into goal 2, capacity digit 2
        // (one less than the capacity) and pieces 220, together "22220".
        pieces.resize(capacity, '0');
        return head + std::to_string(capacity - 1) + pieces;
    }
    // In Extended the number of targets is the capacity, so trailing zeros in the head matter:
    // "1200" is a column of four slots.
    const int capacity = static_cast<int>(head.size());
    if (capacity < 1 || capacity > MaxCapacity || static_cast<int>(pieces.size()) > capacity ||
        !digitsOnly(head + pieces))
        return "";
    pieces.resize(capacity, '0');
    // Targets and pieces alternate slot by slot, target first. "1200:12" gives 3, then 11, 22, 00,
    // 00, so "311220000".
    std::string fields = std::to_string(capacity - 1);
    for (int s = 0; s < capacity; ++s) {
        fields += head[s];
        fields += pieces[s];
    }
    return fields;
}

} // namespace

std::optional<Board> boardFromColumns(BoardMode mode, const std::string& columns)
{
    std::istringstream in(columns);
    std::vector<std::string> parts;
    for (std::string part; in >> part;)
        parts.push_back(part);
    // The count is checked here because the parser would read a count digit of 9 as eight columns
    // instead of refusing it.
    if (parts.empty() || parts.size() > static_cast<std::size_t>(MaxColumns) || (mode != Standard && mode != Extended))
        return std::nullopt;
    // The leading "01" marks an Extended text; a Standard one starts directly with its column
    // count.
    std::string text = mode == Standard ? std::to_string(parts.size()) : "01" + std::to_string(parts.size());
    for (const std::string& part : parts) {
        const std::string fields = columnFields(mode, part);
        // An empty string can only mean a malformed column, since a valid one has at least its
        // capacity digit.
        if (fields.empty())
            return std::nullopt;
        text += fields;
    }
    return boardOfText(text);
}
