// The font's German letters: written as UTF-8 in the game's strings, drawn
// by drawText, and read back from the surface as the letter they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/font8x8.h"
#include "gfx/graphics_layer.h"

namespace {

constexpr std::uint32_t Ink = 0xFFFFFF;

// Which glyph the cell at (x, y) shows, as its 8 rows of bits.
Glyph cellAt(const Image& screen, int x, int y)
{
    Glyph g{};
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if ((screen.pixels[static_cast<std::size_t>((y + row) * screen.width + x + column)] & Ink) != 0)
                g[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> column);
    return g;
}

// Every code point the font can draw, ASCII and German.
std::vector<char32_t> drawable()
{
    std::vector<char32_t> all;
    for (char32_t c = FirstGlyph; c <= LastGlyph; ++c)
        all.push_back(c);
    for (const char32_t c : {U'ä', U'ö', U'ü', U'Ä', U'Ö', U'Ü', U'ß'})
        all.push_back(c);
    return all;
}

struct LetterCase {
    const char* utf8;
    char32_t codePoint;
    char plain; // the letter it is drawn after
};

const LetterCase letters[] = {
    {"ä", U'ä', 'a'}, {"ö", U'ö', 'o'}, {"ü", U'ü', 'u'}, {"Ä", U'Ä', 'A'},
    {"Ö", U'Ö', 'O'}, {"Ü", U'Ü', 'U'}, {"ß", U'ß', 'B'},
};

// Between two x, so a letter taking two cells or none would shift them.
TEST(GermanLetters, RoundTripThroughDrawText)
{
    for (const LetterCase& c : letters) {
        SCOPED_TRACE(c.utf8);
        openHeadlessScreen(40, 8);
        drawText(0, 0, std::string("x") + c.utf8 + "x", Ink);
        const Image screen = captureScreen();
        EXPECT_EQ(cellAt(screen, 0, 0), glyphFor(U'x'));
        EXPECT_EQ(cellAt(screen, 16, 0), glyphFor(U'x'));
        EXPECT_EQ(cellAt(screen, 24, 0), Glyph{}) << "three cells, no more";
        const Glyph shown = cellAt(screen, 8, 0);
        std::vector<char32_t> matches;
        for (const char32_t other : drawable())
            if (glyphFor(other) == shown)
                matches.push_back(other);
        ASSERT_EQ(matches.size(), 1u) << "read back as exactly one character";
        EXPECT_EQ(matches[0], c.codePoint);

        // In the font's style: columns 1..5, and the plain letter's body
        // under the dots for the vowels.
        bool dotsOrBody = false;
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(shown[static_cast<std::size_t>(row)] & 0x83, 0) << "row " << row;
            dotsOrBody = dotsOrBody || shown[static_cast<std::size_t>(row)] != 0;
        }
        EXPECT_TRUE(dotsOrBody);
        EXPECT_EQ(textCells(c.utf8), 1u);
        closeScreen();
    }
}

TEST(GermanLetters, SmallVowelsAreTheAsciiLetterUnderTwoDots)
{
    for (const LetterCase& c : letters) {
        if (c.plain < 'a')
            continue;
        SCOPED_TRACE(c.utf8);
        const Glyph& umlaut = glyphFor(c.codePoint);
        const Glyph& plain = glyphFor(static_cast<char32_t>(c.plain));
        EXPECT_EQ(umlaut[0], 0x28);
        for (std::size_t row = 1; row < 8; ++row)
            EXPECT_EQ(umlaut[row], plain[row]) << "row " << row;
    }
}

// Bytes that form no UTF-8 sequence each take one empty cell, as every
// byte outside the font did before; a code point the font lacks one cell.
struct DecodeCase {
    const char* name;
    std::string text;
    std::vector<char32_t> codePoints;
};

TEST(Utf8Text, DecodesTheGameTextsAndStepsOverFaults)
{
    const DecodeCase cases[] = {
        {"ascii", "Ab 1", {U'A', U'b', U' ', U'1'}},
        {"umlauts", "Säule ß", {U'S', U'ä', U'u', U'l', U'e', U' ', U'ß'}},
        {"lone continuation",
         "a\x80"
         "b",
         {U'a', NotACodePoint, U'b'}},
        {"cut sequence", "a\xC3", {U'a', NotACodePoint}},
        {"lead then ascii",
         "\xC3"
         "a",
         {NotACodePoint, U'a'}},
        {"overlong", "\xC0\xAF", {NotACodePoint, NotACodePoint}},
        {"surrogate", "\xED\xA0\x80", {NotACodePoint, NotACodePoint, NotACodePoint}},
        {"three bytes", "\xE2\x82\xAC", {U'€'}},
        {"four bytes", "\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"byte 255", "\xFF", {NotACodePoint}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> got;
        for (std::size_t at = 0; at < c.text.size();)
            got.push_back(nextCodePoint(c.text, at));
        EXPECT_EQ(got, c.codePoints);
        EXPECT_EQ(textCells(c.text), c.codePoints.size());
    }
    EXPECT_EQ(glyphFor(U'€'), Glyph{});
    EXPECT_EQ(glyphFor(NotACodePoint), Glyph{});
}

} // namespace
