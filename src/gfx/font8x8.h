// The built-in 8 x 8 font: one glyph per printable ASCII character.
//
// Each glyph is 8 rows, top row first; bit 7 of a row is its leftmost
// pixel. Letters sit in columns 1..5 and rows 0..6, descenders reach row 7,
// so neighbouring cells keep a gap without any extra spacing.
#pragma once

#include <array>
#include <cstdint>

using Glyph = std::array<std::uint8_t, 8>;

constexpr unsigned char FirstGlyph = 32;
constexpr unsigned char LastGlyph = 126;

// The glyph of a character; an empty glyph for anything not printable.
const Glyph& glyphFor(unsigned char character);
