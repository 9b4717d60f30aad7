// A small integer rasteriser for the tile art.
//
// Pictures are straight-alpha RGBA canvases. Shapes are point tests in
// sixteenths of a pixel; a pixel's coverage counts which of its 8 x 8 sample
// points fall inside. Only integer arithmetic is used, so the tiles come out
// byte for byte the same on every compiler and optimisation level.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int SubPixel = 16;        // shape coordinates per pixel
constexpr int SamplesPerPixel = 64; // 8 x 8 sample points

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // row-major, top row first
    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Canvas makeCanvas(int width, int height, Rgba fill);

constexpr Rgb rgbOf(std::uint32_t hex)
{
    return {static_cast<int>((hex >> 16) & 0xFF), static_cast<int>((hex >> 8) & 0xFF), static_cast<int>(hex & 0xFF)};
}

// weight 0 gives a, 256 gives b.
Rgb mix(Rgb a, Rgb b, int weight);
Rgb lighten(Rgb c, int weight);
Rgb darken(Rgb c, int weight);
// Adds the same amount to each channel, clamped to 0..255.
Rgb brighten(Rgb c, int amount);

// Paints colour over one pixel with the given alpha (0..255).
void blendPixel(Rgba& pixel, Rgb colour, int alpha);

// A rectangle with rounded corners, in sixteenths of a pixel; right and
// bottom are exclusive edges.
struct RoundRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int radius = 0;
};

// The rounded rectangle covering pixels left..right, top..bottom (inclusive).
RoundRect pixelRoundRect(int left, int top, int right, int bottom, int radius);
RoundRect shrink(const RoundRect& shape, int pixels);
bool contains(const RoundRect& shape, int x, int y);

bool insideCircle(int centreX, int centreY, int radius, int x, int y);

// Even-odd rule. Vertices should lie on even coordinates: sample points lie
// on odd ones, so no sample sits on a vertex's row.
using Polygon = std::vector<std::array<int, 2>>;
bool contains(const Polygon& polygon, int x, int y);

// How many of the pixel's sample points the point test accepts: 0..64.
template <class Inside>
int coverage(int pixelX, int pixelY, const Inside& inside)
{
    int count = 0;
    for (int sy = 0; sy < 8; ++sy)
        for (int sx = 0; sx < 8; ++sx)
            if (inside(pixelX * SubPixel + 2 * sx + 1, pixelY * SubPixel + 2 * sy + 1))
                ++count;
    return count;
}

// Paints every pixel of the canvas by the shape's coverage, colourAt(x, y)
// giving the colour and opacity (0..255) scaling the whole shape.
template <class Inside, class ColourAt>
void paint(Canvas& canvas, const Inside& inside, const ColourAt& colourAt, int opacity = 255)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const int covered = coverage(x, y, inside);
            if (covered > 0)
                blendPixel(canvas.at(x, y), colourAt(x, y),
                           (covered * opacity + SamplesPerPixel / 2) / SamplesPerPixel);
        }
}
