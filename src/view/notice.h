// Notice boxes: painted over the last frame, then a 2000 ms pause.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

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
    NothingKept, // at start-up in a folder that goes when the game ends
    VerdictSolvable,
    VerdictAtMost,
    VerdictUnsolvable,
    VerdictUnknown,
    VerdictSolvedAtStart, // solved as it stands: only a counted move would announce it
};

// How far left of the middle a title starts to stand centred.
int centredTitleOffset(std::string_view title);

// The box in the middle of the window: fill, a black frame one pixel
// inside, the title titleOffset pixels left of the middle and the second
// line, when given, below it. The frame of a level being made is one too.
void drawNoticeBox(std::uint32_t fill, std::string_view title, int titleOffset, std::string_view secondLine = {});

// meanwhile runs once the box is painted, inside the pause, which ends when
// it would have without it (or at once, should meanwhile take longer).
void showNotice(NoticeForm form, std::uint32_t moveCount = 0, std::uint32_t elapsedSeconds = 0,
                const std::function<void()>& meanwhile = {});
