// Shared ground for the view tests: a headless 900 x 400 window with a tile
// set whose tiles tell themselves apart, and a small reference painter that
// builds expected frames from the window's geometry alone.
//
// Test tile n: red n*9 names the tile, green 8 + 8*row names the row, blue
// 2*column names the column; columns 0..5 have alpha 0, columns 6..11 alpha
// 128, the rest 255. So a wrong tile, a wrong row of a source rectangle, a
// shifted placement or a wrong blend each change pixels.
//
// Text is compared by the layer's own glyphs: each character is drawn once on
// a scratch headless surface, and the reference paints those glyph pixels
// cell by cell, 8 pixels apart, at the position the frame should use.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/board.h"
#include "gfx/graphics_layer.h"
#include "view/game_window.h"

namespace viewtest {

constexpr int W = 900;
constexpr int H = 400;
constexpr std::uint32_t Rgb = 0xFFFFFF;

inline std::uint32_t tilePixel(int n, int x, int y)
{
    const std::uint32_t alpha = x < 6 ? 0 : x < 12 ? 128 : 255;
    return alpha << 24 | static_cast<std::uint32_t>(n * 9) << 16 | static_cast<std::uint32_t>(8 + 8 * y) << 8 |
        static_cast<std::uint32_t>(2 * x);
}

inline Image testTile(int n)
{
    Image tile = createImage(TileWidth, TileHeight, 0);
    for (int y = 0; y < TileHeight; ++y)
        for (int x = 0; x < TileWidth; ++x)
            tile.pixels[static_cast<std::size_t>(y * TileWidth + x)] = tilePixel(n, x, y);
    return tile;
}

struct Box {
    int x1, y1, x2, y2;
};

// Glyph pixels per code point up to 255, as offsets from the cell's top
// left corner: ASCII and the German letters.
using GlyphTable = std::array<std::vector<std::pair<int, int>>, 256>;

// UTF-8 of a code point below 2048.
inline std::string utf8(int ch)
{
    if (ch < 0x80)
        return std::string(1, static_cast<char>(ch));
    return {static_cast<char>(0xC0 | ch >> 6), static_cast<char>(0x80 | (ch & 0x3F))};
}

inline const GlyphTable& glyphs()
{
    static const GlyphTable table = [] {
        GlyphTable t;
        constexpr int Margin = 8;
        std::vector<int> drawn;
        for (int ch = 32; ch < 127; ++ch)
            drawn.push_back(ch);
        for (const char* german : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"})
            drawn.push_back((german[0] & 0x1F) << 6 | (german[1] & 0x3F));
        for (const int ch : drawn) {
            closeScreen();
            openHeadlessScreen(3 * Margin, 3 * Margin);
            drawText(Margin, Margin, utf8(ch), Rgb);
            const Image shot = captureScreen();
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    if ((shot.pixels[static_cast<std::size_t>(y * shot.width + x)] & Rgb) != 0)
                        t[static_cast<std::size_t>(ch)].emplace_back(x - Margin, y - Margin);
        }
        closeScreen();
        return t;
    }();
    return table;
}

// Paints expected frames. Corners are inclusive and clipped to the window.
class Reference {
public:
    explicit Reference(int width = W, int height = H) : image_(createImage(width, height, 0)) {}
    explicit Reference(Image start) : image_(std::move(start))
    {
        for (std::uint32_t& p : image_.pixels)
            p &= Rgb;
    }

    const Image& image() const { return image_; }

    void set(int x, int y, std::uint32_t colour)
    {
        if (x >= 0 && y >= 0 && x < image_.width && y < image_.height)
            at(x, y) = colour & Rgb;
    }

    void fill(int x1, int y1, int x2, int y2, std::uint32_t colour)
    {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
                set(x, y, colour);
    }

    void outline(int x1, int y1, int x2, int y2, std::uint32_t colour)
    {
        fill(x1, y1, x2, y1, colour);
        fill(x1, y2, x2, y2, colour);
        fill(x1, y1, x1, y2, colour);
        fill(x2, y1, x2, y2, colour);
    }

    // Rows firstRow..lastRow of a test tile, their top at (x, y); each channel
    // becomes d + floor((s - d) * a / 256).
    void tile(int n, int x, int y, int firstRow = 0, int lastRow = TileHeight - 1)
    {
        for (int row = firstRow; row <= lastRow; ++row)
            for (int col = 0; col < TileWidth; ++col) {
                const int px = x + col;
                const int py = y + row - firstRow;
                if (px < 0 || py < 0 || px >= image_.width || py >= image_.height)
                    continue;
                at(px, py) = blend(at(px, py), tilePixel(n, col, row));
            }
    }

    // One cell per character: ASCII, or two UTF-8 bytes up to U+00FF.
    void text(int x, int y, std::string_view s, std::uint32_t colour)
    {
        int cell = 0;
        for (std::size_t i = 0; i < s.size(); ++i, ++cell) {
            int ch = static_cast<unsigned char>(s[i]) & 127;
            if ((s[i] & 0xE0) == 0xC0 && i + 1 < s.size()) {
                ch = ((s[i] & 0x1F) << 6 | (s[i + 1] & 0x3F)) & 255;
                ++i;
            }
            for (const auto& [dx, dy] : glyphs()[static_cast<std::size_t>(ch)])
                set(x + 8 * cell + dx, y + dy, colour);
        }
    }

    // The status bar of the 900 x 400 window: ground, three fields with
    // their separators (cursor from x 3, 10 pixels per character), frame.
    void statusBar(const std::string& level, const std::string& moves, const std::string& time)
    {
        fill(3, 380, 896, 396, 0xFFFFFF);
        int x = 3;
        for (const std::string* t : {&level, &moves, &time}) {
            text(x + 8, 385, *t, 0x000000);
            x += 10 * static_cast<int>(t->size());
            fill(x, 381, x, 395, 0x000000);
        }
        outline(4, 381, 895, 395, 0x000000);
    }

private:
    static std::uint32_t blend(std::uint32_t d, std::uint32_t s)
    {
        const int a = static_cast<int>(s >> 24);
        std::uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int dc = static_cast<int>(d >> shift & 0xFF);
            const int sc = static_cast<int>(s >> shift & 0xFF);
            const int num = (sc - dc) * a;
            const int floorDiv = (num - (num < 0 ? 255 : 0)) / 256;
            out |= static_cast<std::uint32_t>(dc + floorDiv) << shift;
        }
        return out;
    }

    std::uint32_t& at(int x, int y) { return image_.pixels[static_cast<std::size_t>(y * image_.width + x)]; }

    Image image_;
};

// Compares colours only (the layer keeps its own alpha byte) and names the
// first differing pixels.
inline ::testing::AssertionResult sameFrame(const Image& actual, const Image& expected)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                             << expected.width << "x" << expected.height;
    int wrong = 0;
    std::string firstFew;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * actual.width + x);
            const std::uint32_t a = actual.pixels[i] & Rgb;
            const std::uint32_t e = expected.pixels[i] & Rgb;
            if (a == e)
                continue;
            if (++wrong <= 8) {
                char line[80];
                std::snprintf(line, sizeof line, " (%d,%d) got %06X want %06X;", x, y, a, e);
                firstFew += line;
            }
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << firstFew;
}

inline std::uint32_t pixelAt(const Image& image, int x, int y)
{
    return image.pixels[static_cast<std::size_t>(y * image.width + x)] & Rgb;
}

// A fresh headless window of the game's size with the test tiles, a fresh
// board and game state, and the virtual clock.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        glyphs();
        openWindow(W, H);
        resetGameData();
        useVirtualClock(1000.0);
    }

    void TearDown() override
    {
        closeScreen();
        useWallClock();
        resetGameData();
    }

    static void openWindow(int width, int height)
    {
        closeScreen();
        ScreenWidth = static_cast<std::uint32_t>(width);
        ScreenHeight = static_cast<std::uint32_t>(height);
        openHeadlessScreen(width, height);
        for (int n = 1; n <= TileCount; ++n)
            tileSet[static_cast<std::size_t>(n)] = testTile(n);
    }

    // The frame of a board without columns, before the status bar.
    static Reference emptyBoard()
    {
        Reference ref;
        ref.fill(0, 0, W - 1, H - 1, 0x7B4612);
        return ref;
    }
};

} // namespace viewtest
