// Whole-factor enlargement of the surface for the window: each pixel
// becomes a square of scale x scale copies of itself. Only rows whose
// enlarged copy differs from what the image holds are written, and the
// bands of them are handed back, so the window is sent just those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/image.h"

// Surface rows first to last - 1.
struct RowBand {
    int first = 0;
    int last = 0;
    bool operator==(const RowBand&) const = default;
};

// Writes the surface scaled into rows of width * scale pixels, bytesPerLine
// apart (at least width * scale * 4), height * scale of them, and gives the
// bands of surface rows whose copy there changed, top to bottom. Bands
// closer than a few rows are joined, so a scattered change costs few sends.
std::vector<RowBand> scaleSurface(const Image& surface, int scale, char* to, std::size_t bytesPerLine);
