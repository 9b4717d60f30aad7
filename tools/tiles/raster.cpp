// Colour arithmetic, compositing and the point tests of the tile rasteriser.
#include "raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Supplies the canvas, the colour mixing and the yes-or-no shape tests that the paint template in
// raster.h combines. For each pixel, paint counts the samples a test accepts, turns the count into
// an alpha and hands it to blendPixel, which updates the pixel in place. Mixing weights run to
// 256, alphas only to 255, so the two are not interchangeable.
Canvas makeCanvas(int width, int height, Rgba fill)
{
    Canvas canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    return canvas;
}

static int mixChannel(int a, int b, int weight)
{
    // Adding 128 rounds to nearest: 0 and 255 at weight 128 give 32768 >> 8 = 128.
    return (a * (256 - weight) + b * weight + 128) >> 8;
}

Rgb mix(Rgb a, Rgb b, int weight)
{
    return {mixChannel(a.r, b.r, weight), mixChannel(a.g, b.g, weight), mixChannel(a.b, b.b, weight)};
}

Rgb lighten(Rgb c, int weight)
{
    return mix(c, {255, 255, 255}, weight);
}

Rgb darken(Rgb c, int weight)
{
    return mix(c, {0, 0, 0}, weight);
}

Rgb brighten(Rgb c, int amount)
{
    return {std::clamp(c.r + amount, 0, 255), std::clamp(c.g + amount, 0, 255), std::clamp(c.b + amount, 0, 255)};
}

// Straight-alpha "over": the result's colour is the alpha-weighted mean of the
// new colour and what was there, its alpha the union of both.
void blendPixel(Rgba& pixel, Rgb colour, int alpha)
{
    // Also keeps total above zero for the division when the pixel is fully transparent.
    if (alpha <= 0)
        return;
    const int below = pixel.a * (255 - alpha); // weight of the old colour, times 255
    const int total = alpha * 255 + below;     // resulting alpha, times 255
    auto channel = [&](int fresh, int old) {
        return static_cast<std::uint8_t>((fresh * alpha * 255 + old * below + total / 2) / total);
    };
    pixel.r = channel(colour.r, pixel.r);
    pixel.g = channel(colour.g, pixel.g);
    pixel.b = channel(colour.b, pixel.b);
    pixel.a = static_cast<std::uint8_t>((total + 127) / 255);
}

RoundRect pixelRoundRect(int left, int top, int right, int bottom, int radius)
{
    return {left * SubPixel, top * SubPixel, (right + 1) * SubPixel, (bottom + 1) * SubPixel, radius * SubPixel};
}

RoundRect shrink(const RoundRect& shape, int pixels)
{
    const int by = pixels * SubPixel;
    // The radius shrinks with the edges, so the corner arcs keep their centres and a rim stays
    // evenly wide.
    return {shape.left + by, shape.top + by, shape.right - by, shape.bottom - by, std::max(shape.radius - by, 0)};
}

bool contains(const RoundRect& shape, int x, int y)
{
    if (x < shape.left || x >= shape.right || y < shape.top || y >= shape.bottom)
        return false;
    const int r = shape.radius;
    // Clamping needs a radius of at most half of each side. Away from the corners the distance
    // comes out as 0 on at least one axis.
    const int nearestX = std::clamp(x, shape.left + r, shape.right - r);
    const int nearestY = std::clamp(y, shape.top + r, shape.bottom - r);
    const int dx = x - nearestX;
    const int dy = y - nearestY;
    return dx * dx + dy * dy <= r * r;
}

bool insideCircle(int centreX, int centreY, int radius, int x, int y)
{
    const int dx = x - centreX;
    const int dy = y - centreY;
    return dx * dx + dy * dy <= radius * radius;
}

bool contains(const Polygon& polygon, int x, int y)
{
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const std::int64_t xi = polygon[i][0], yi = polygon[i][1];
        const std::int64_t xj = polygon[j][0], yj = polygon[j][1];
        // Skips horizontal edges too, so yj - yi is never 0 below.
        if ((yi > y) == (yj > y))
            continue;
        // The edge crosses the sample's row; is the crossing right of the sample?
        const std::int64_t lhs = (x - xi) * (yj - yi);
        const std::int64_t rhs = (y - yi) * (xj - xi);
        // Both sides were multiplied by yj - yi; when that is negative, the comparison turns
        // round.
        if (yj > yi ? lhs < rhs : lhs > rhs)
            inside = !inside;
    }
    return inside;
}
