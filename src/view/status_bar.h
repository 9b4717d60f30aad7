// Status bar, editor overlay and the seconds the clock shows.
#pragma once

#include <cstdint>

// clockSeconds() - startTime to the nearest whole second, halves to even,
// taken as an unsigned 32-bit count.
std::uint32_t elapsedWholeSeconds(double startTime);

void drawStatusBar();
void drawEditorOverlay();
