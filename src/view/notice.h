// Notice boxes: painted over the last frame, then a 2000 ms pause.
#pragma once

#include <cstdint>

constexpr int NoticePause = 2000;

enum class NoticeForm { Saved, NotSaved, Reloaded, Solved, DeadEnd, NoHint };

void showNotice(NoticeForm form, std::uint32_t moveCount = 0, std::uint32_t elapsedSeconds = 0);
