// Level strings from any bytes: the parser must stay inside the board, and
// the normal form (parse, then format) must be its own normal form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/board.h"
#include "core/level_string.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    resetGameData();
    const int result = parseLevelString(std::string_view(reinterpret_cast<const char*>(data), size));
    require(result == 1 || (result <= -1 && result >= -6));
    require(board.columnCount <= MaxColumns);
    // Column 0 does not exist, and the target layer has no goal entry.
    for (int s = 0; s <= MaxCapacity; ++s)
        require(board.target[0][s] == 0 && board.piece[0][s] == 0);
    for (int c = 1; c <= MaxColumns; ++c)
        require(board.target[c][0] == 0);

    const LevelString normal = formatLevelString();
    if (normal.empty()) {
        // Only a board in neither mode formats as nothing.
        require(board.mode != Standard && board.mode != Extended);
        return 0;
    }
    // "0", the Standard board without columns, is the one normal form that
    // a layout cannot describe in full.
    require(parseLevelString(normal) == (normal == "0" ? -1 : 1));
    require(formatLevelString() == normal);
    return 0;
}
