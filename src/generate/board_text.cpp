// A level string parsed whole or not at all.
#include "generate/board_text.h"

#include "core/level_string.h"

std::optional<Board> boardOfText(const LevelString& text)
{
    Board parsed;
    if (parseLevelString(parsed, text) != 1)
        return std::nullopt;
    return parsed;
}
