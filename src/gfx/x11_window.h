// The X11 form of the layer: a window that shows the shared surface and a
// refresh thread that makes every Xlib call.
#pragma once

#include <string>
#include <vector>

#include "gfx/image.h"

// The longest side a window may have: the server's limit for a window.
constexpr int MaxWindowSide = 16384;

// Opens the display and a window of sides 1..MaxWindowSide and starts the
// refresh thread; false when no display could be reached or no 24-bit
// true-colour visual exists.
bool openX11Window(int width, int height);

// Stops the thread and frees the window, the image and the display.
void closeX11Window();

// Tells the refresh thread that a frame ended, so it shows it right away.
void wakeX11Window();

// The icons the next openX11Window sets (setWindowIcons).
void setX11WindowIcons(std::vector<Image> icons);

// The display openX11Window tries.
std::string x11DisplayName();
