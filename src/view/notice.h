// Notice boxes: painted over the last frame, then a 2000 ms pause.
#pragma once

#include <cstdint>

constexpr int NoticePause = 2000;

// Unsolvable: a dead end with no move to take back. The verdicts are the
// editor's, on the board being edited; moveCount carries their number.
enum class NoticeForm {
    Saved,
    NotSaved,
    Reloaded,
    Solved,
    DeadEnd,
    Unsolvable,
    NoHint,
    VerdictSolvable,
    VerdictAtMost,
    VerdictUnsolvable,
    VerdictUnknown,
};

void showNotice(NoticeForm form, std::uint32_t moveCount = 0, std::uint32_t elapsedSeconds = 0);
