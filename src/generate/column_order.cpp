// Each column's fields as text, sorted.
#include "generate/column_order.h"

#include <algorithm>
#include <vector>

std::string columnOrderForm(const Board& b)
{
    std::vector<std::string> columns;
    for (int c = 1; c <= b.columnCount; ++c) {
        std::string column(1, static_cast<char>('0' + b.capacity[c]));
        // A field the mode does not use is written as 0, so leftover values there cannot make two
        // boards differ. A Standard column of capacity 3, goal 2 and pieces 2, 2, empty becomes
        // "32202000".
        column += static_cast<char>('0' + (b.mode == Standard ? b.piece[c][0] : 0));
        for (int s = 1; s <= b.capacity[c]; ++s) {
            column += static_cast<char>('0' + b.piece[c][s]);
            column += static_cast<char>('0' + (b.mode == Extended ? b.target[c][s] : 0));
        }
        columns.push_back(column);
    }
    // Sorting removes the column order but keeps duplicates, so two identical columns still count
    // as two.
    std::sort(columns.begin(), columns.end());
    std::string form(1, static_cast<char>('0' + b.mode));
    for (const std::string& column : columns)
        form += "|" + column;
    return form;
}
