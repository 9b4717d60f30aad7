// Whole-factor enlargement of the surface for the window: each pixel
// becomes a square of scale x scale copies of itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/image.h"

// Writes the surface scaled into rows of width * scale pixels, bytesPerLine
// apart (at least width * scale * 4), height * scale of them.
void scaleSurface(const Image& surface, int scale, char* to, std::size_t bytesPerLine);
