// Icon art. The column is the board's wooden tube seen whole: rails lit from
// the left around a dark channel, with a blue, a yellow and a red piece
// stacked in it. Outlines are whole pixels wide at every size, so that the
// 16-pixel icon keeps crisp edges.
#include "icon_art.h"

#include <algorithm>

#include "tile_art.h"

namespace {

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb TubeEdge = rgbOf(0x3A1F0A);
constexpr Rgb WoodLight = rgbOf(0xE2AE68);
constexpr Rgb WoodDark = rgbOf(0x7A4A1E);
constexpr Rgb ChannelTop = rgbOf(0x24140A);
constexpr Rgb ChannelBottom = rgbOf(0x4A2C14);

// Bottom to top: blue, yellow, red.
constexpr std::array<int, 3> StackedColours = {2, 4, 1};

struct Grid {
    int size;
    int unit; // sixteenths of a pixel per grid unit

    RoundRect rect(int left, int top, int right, int bottom, int radius) const
    {
        return {left * unit, top * unit, right * unit, bottom * unit, radius * unit};
    }
    // The grid position of a pixel's centre, in units times 16.
    int at(int pixel) const { return (pixel * SubPixel + SubPixel / 2) * SubPixel / unit; }
};

auto insideShape(const RoundRect& shape)
{
    return [shape](int x, int y) { return contains(shape, x, y); };
}

auto insideBand(const RoundRect& outer, const RoundRect& inner)
{
    return [outer, inner](int x, int y) { return contains(outer, x, y) && !contains(inner, x, y); };
}

// 0 at `from`, 256 at `to` (grid units), clamped.
int ramp(int position16, int from, int to)
{
    return std::clamp((position16 - from * SubPixel) * 256 / ((to - from) * SubPixel), 0, 256);
}

void paintTube(Canvas& canvas, const Grid& grid, int line)
{
    const RoundRect tube = grid.rect(12, 2, 52, 62, 10);
    const RoundRect shadow = grid.rect(14, 4, 54, 64, 10);
    paint(
        canvas, insideShape(shadow), [](int, int) { return Black; }, 70);
    paint(canvas, insideShape(tube), [](int, int) { return TubeEdge; });
    paint(canvas, insideShape(shrink(tube, line)),
          [&](int x, int) { return mix(WoodLight, WoodDark, ramp(grid.at(x), 14, 50)); });
    const RoundRect channel = grid.rect(18, 8, 46, 56, 6);
    paint(canvas, insideShape(channel), [](int, int) { return TubeEdge; });
    paint(canvas, insideShape(shrink(channel, line)),
          [&](int, int y) { return mix(ChannelTop, ChannelBottom, ramp(grid.at(y), 8, 56)); });
}

// A piece between grid rows top and bottom: a rim lighter above and darker
// below, a body that runs from light through its plain colour to dark, and
// a gloss along the top.
void paintPiece(Canvas& canvas, const Grid& grid, int line, int top, int bottom, int colour)
{
    const Rgb c = PieceColours[static_cast<std::size_t>(colour - 1)];
    const RoundRect outer = grid.rect(20, top, 44, bottom, 4);
    const RoundRect inner = shrink(outer, line);
    const int middle = (top + bottom) * SubPixel / 2;
    paint(canvas, insideBand(outer, inner),
          [&](int, int y) { return grid.at(y) <= middle ? lighten(c, 60) : darken(c, 140); });
    paint(canvas, insideShape(inner), [&](int, int y) {
        const int at = grid.at(y);
        if (at < (top + 4) * SubPixel)
            return lighten(c, 110 - ramp(at, top, top + 4) * 110 / 256);
        if (at < (top + 9) * SubPixel)
            return c;
        return darken(c, ramp(at, top + 9, bottom) * 100 / 256);
    });
    const RoundRect gloss = grid.rect(23, top + 2, 41, top + 5, 2);
    paint(
        canvas, insideShape(gloss), [](int, int) { return White; }, 140);
}

} // namespace

Canvas drawIcon(int size)
{
    const Grid grid{size, size * SubPixel / 64};
    const int line = std::max(1, size / 32);
    Canvas canvas = makeCanvas(size, size, Rgba{0, 0, 0, 0});
    paintTube(canvas, grid, line);
    // Pieces of 16 units fill the channel; their edges fall on whole pixels.
    for (std::size_t i = 0; i < StackedColours.size(); ++i) {
        const int bottom = 56 - 16 * static_cast<int>(i);
        paintPiece(canvas, grid, line, bottom - 16, bottom, StackedColours[i]);
    }
    return canvas;
}
