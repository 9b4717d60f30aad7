// The global board set aside around each conversion.
#include "generate/board_text.h"

#include "core/level_string.h"

namespace {

// Puts the global board back when it goes out of scope.
class BoardKept {
public:
    BoardKept() : kept_(board) {}
    ~BoardKept() { board = kept_; }
    BoardKept(const BoardKept&) = delete;
    BoardKept& operator=(const BoardKept&) = delete;

private:
    Board kept_;
};

} // namespace

LevelString levelTextOf(const Board& b)
{
    const BoardKept kept;
    board = b;
    return formatLevelString();
}

std::optional<Board> boardOfText(const LevelString& text)
{
    const BoardKept kept;
    if (parseLevelString(text) != 1)
        return std::nullopt;
    return board;
}
