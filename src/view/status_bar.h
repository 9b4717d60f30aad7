// Status bar, editor overlay and the clock text.
#pragma once

#include <cstdint>
#include <string>

std::string formatElapsed(std::uint32_t seconds);

// clockSeconds() - startTime to the nearest whole second, halves to even,
// taken as an unsigned 32-bit count.
std::uint32_t elapsedWholeSeconds(double startTime);

void drawStatusBar();
void drawEditorOverlay();
