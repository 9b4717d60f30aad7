// Drawing on an image with no screen behind it: what the layer's drawing
// calls do to its surface under the lock. Coordinates are wide so that any
// int end point can be clipped without overflow; whatever falls off the
// image is left out.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/image.h"

// Fills the box between two corners, both edges included.
void fillBox(Image& surface, long long x1, long long y1, long long x2, long long y2, std::uint32_t colour);

// The box's four one-pixel edges.
void outlineBox(Image& surface, long long x1, long long y1, long long x2, long long y2, std::uint32_t colour);

// A one-pixel line between two end points, the same pixels whichever end
// comes first.
void drawSegment(Image& surface, long long x1, long long y1, long long x2, long long y2, std::uint32_t colour);

// Text in the 8x8 font, one cell a character, from (x, y) rightwards.
void drawGlyphs(Image& surface, long long x, long long y, std::string_view text, std::uint32_t colour);

// Blends the image's rectangle between source corners (sx1, sy1) and
// (sx2, sy2) by each pixel's alpha, its top left corner at (x, y); the
// result keeps no alpha.
void blendRect(Image& surface, long long x, long long y, const Image& image, long long sx1, long long sy1,
               long long sx2, long long sy2);
