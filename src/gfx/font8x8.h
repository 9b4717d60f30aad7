// The built-in 8 x 8 font: one glyph per printable ASCII character and the
// German letters ä ö ü Ä Ö Ü ß.
//
// Each glyph is 8 rows, top row first; bit 7 of a row is its leftmost
// pixel. Letters sit in columns 1..5 and rows 0..6, descenders reach row 7,
// so neighbouring cells keep a gap without any extra spacing.
//
// Text is UTF-8, so the game's strings carry the umlauts as written in its
// sources: one cell per code point. A byte that starts no valid sequence
// takes one cell of its own, as does a code point the font lacks; both
// draw nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Glyph = std::array<std::uint8_t, 8>;

constexpr unsigned char FirstGlyph = 32;
constexpr unsigned char LastGlyph = 126;
constexpr char32_t NotACodePoint = 0xFFFD;

// The glyph of a code point; an empty glyph for anything the font lacks.
const Glyph& glyphFor(char32_t character);

// The code point at text[at], moving at past it; NotACodePoint, moving one
// byte on, where no valid sequence starts.
char32_t nextCodePoint(std::string_view text, std::size_t& at);

// The cells the text takes: 8 pixels each.
std::size_t textCells(std::string_view text);
