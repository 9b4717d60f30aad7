// Pure drawing on an image: boxes, lines, the 8x8 font and alpha blits,
// every one clipped to the image. Whole rows are filled and blended eight
// pixels a step with AVX2 where the CPU has it.
#include "gfx/raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "gfx/cpu_features.h"
#include "gfx/font8x8.h"

namespace {

void putPixel(Image& surface, long long x, long long y, std::uint32_t colour)
{
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height)
        return;
    surface
        .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width) + static_cast<std::size_t>(x)] =
        colour;
}

void fillRowPlain(std::uint32_t* to, std::size_t count, std::uint32_t colour)
{
    for (std::size_t i = 0; i < count; ++i)
        to[i] = colour;
}

#ifdef __x86_64__
__attribute__((target("avx2"))) void fillRowAvx2(std::uint32_t* to, std::size_t count, std::uint32_t colour)
{
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), eight);
    fillRowPlain(to + i, count - i, colour);
}
#endif

// Eight pixels a store with AVX2 where the CPU has it: the plain loop is
// not vectorised, as its stores might alias the surface's own fields.
void fillRow(std::uint32_t* to, std::size_t count, std::uint32_t colour)
{
#ifdef __x86_64__
    if (haveAvx2) {
        fillRowAvx2(to, count, colour);
        return;
    }
#endif
    fillRowPlain(to, count, colour);
}

} // namespace

void fillBox(Image& surface, long long x1, long long y1, long long x2, long long y2, std::uint32_t colour)
{
    const long long width = surface.width;
    const long long left = std::max(std::min(x1, x2), 0LL);
    const long long right = std::min(std::max(x1, x2), width - 1);
    const long long top = std::max(std::min(y1, y2), 0LL);
    const long long bottom = std::min(std::max(y1, y2), static_cast<long long>(surface.height) - 1);
    if (left > right || top > bottom)
        return;
    std::uint32_t* pixels = surface.pixels.data();
    const std::size_t count = static_cast<std::size_t>(right - left + 1);
    // Whole rows lie end to end: one run for all of them.
    if (count == static_cast<std::size_t>(width)) {
        fillRow(pixels + top * width, count * static_cast<std::size_t>(bottom - top + 1), colour);
        return;
    }
    for (long long y = top; y <= bottom; ++y)
        fillRow(pixels + y * width + left, count, colour);
}

// A Bresenham line, walked from the end with the smaller coordinate along
// its longer axis so that both directions paint the same pixels. Only the
// steps that fall inside the surface along that axis are visited, which
// keeps far-off end points cheap; the minor coordinate of step i is i * d /
// n rounded to nearest, halves away from the start.
void drawSegment(Image& surface, long long x1, long long y1, long long x2, long long y2, std::uint32_t colour)
{
    const bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const long long n = x2 - x1;
    const long long d = std::llabs(y2 - y1);
    const long long step = y2 >= y1 ? 1 : -1;
    const long long majorSize = steep ? surface.height : surface.width;
    const long long first = std::max(0LL, -x1);
    const long long last = std::min(n, majorSize - 1 - x1);
    for (long long i = first; i <= last; ++i) {
        // 128 bits: i * d reaches 2^64 for end points at both ends of int.
        const long long minor =
            n == 0 ? y1 : y1 + step * static_cast<long long>((static_cast<__int128>(2 * i) * d + n) / (2 * n));
        if (steep)
            putPixel(surface, minor, x1 + i, colour);
        else
            putPixel(surface, x1 + i, minor, colour);
    }
}

namespace {

// d + floor((s - d) * a / 256) equals (d * (256 - a) + s * a) / 256, which
// never goes negative; red and blue share one multiply, 16 bits apart.
std::uint32_t blendPixel(std::uint32_t dest, std::uint32_t source)
{
    const std::uint32_t a = source >> 24;
    const std::uint32_t keep = 256 - a;
    const std::uint32_t rb = ((dest & 0xFF00FF) * keep + (source & 0xFF00FF) * a) >> 8;
    const std::uint32_t g = ((dest & 0x00FF00) * keep + (source & 0x00FF00) * a) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

#ifdef __x86_64__
// The same sum in 16-bit lanes, eight pixels a step; it peaks at 255 * 256,
// so no lane overflows. Rows are blended this way when the CPU has AVX2.
__attribute__((target("avx2"))) void blendRowAvx2(std::uint32_t* to, const std::uint32_t* from, std::size_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i colour = _mm256_set1_epi32(0xFFFFFF);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        const __m256i sLow = _mm256_unpacklo_epi8(s, zero);
        const __m256i sHigh = _mm256_unpackhi_epi8(s, zero);
        const __m256i aLow = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLow, 0xFF), 0xFF);
        const __m256i aHigh = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHigh, 0xFF), 0xFF);
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, aLow)),
                             _mm256_mullo_epi16(sLow, aLow)),
            8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, aHigh)),
                             _mm256_mullo_epi16(sHigh, aHigh)),
            8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_and_si256(_mm256_packus_epi16(low, high), colour));
    }
    for (; i < count; ++i)
        to[i] = blendPixel(to[i], from[i]);
}

#endif

void blendRow(std::uint32_t* to, const std::uint32_t* from, std::size_t count)
{
#ifdef __x86_64__
    if (haveAvx2) {
        blendRowAvx2(to, from, count);
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i)
        to[i] = blendPixel(to[i], from[i]);
}

} // namespace

void blendRect(Image& surface, long long x, long long y, const Image& image, long long sx1, long long sy1,
               long long sx2, long long sy2)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return;
    const long long left = std::max(std::min(sx1, sx2), 0LL);
    const long long right = std::min(std::max(sx1, sx2), static_cast<long long>(image.width) - 1);
    const long long top = std::max(std::min(sy1, sy2), 0LL);
    const long long bottom = std::min(std::max(sy1, sy2), static_cast<long long>(image.height) - 1);
    // Source columns and rows whose destination lies on the surface.
    const long long firstColumn = std::max(left, left - x);
    const long long lastColumn = std::min(right, left - x + surface.width - 1);
    const long long firstRow = std::max(top, top - y);
    const long long lastRow = std::min(bottom, top - y + surface.height - 1);
    if (firstColumn > lastColumn)
        return;
    const std::size_t count = static_cast<std::size_t>(lastColumn - firstColumn + 1);
    for (long long sy = firstRow; sy <= lastRow; ++sy) {
        const std::uint32_t* from = image.pixels.data() + sy * image.width + firstColumn;
        std::uint32_t* to = surface.pixels.data() + (y + sy - top) * surface.width + x - left + firstColumn;
        blendRow(to, from, count);
    }
}

void outlineBox(Image& surface, long long x1, long long y1, long long x2, long long y2, std::uint32_t colour)
{
    fillBox(surface, x1, y1, x2, y1, colour);
    fillBox(surface, x1, y2, x2, y2, colour);
    fillBox(surface, x1, y1, x1, y2, colour);
    fillBox(surface, x2, y1, x2, y2, colour);
}

void drawGlyphs(Image& surface, long long x, long long y, std::string_view text, std::uint32_t colour)
{
    long long cellX = x;
    for (std::size_t at = 0; at < text.size();) {
        const Glyph& glyph = glyphFor(nextCodePoint(text, at));
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if (glyph[row] & (0x80 >> column))
                    putPixel(surface, cellX + column, y + row, colour);
        cellX += 8;
    }
}
