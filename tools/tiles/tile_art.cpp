// Tile art. A column is a carved wooden tube: two rounded rails with a dark
// channel between them, slot tiles stacked without gaps, a head piece on top
// and a foot with a window in which the column's goal colour shows. Light
// falls from the top left. Pieces are glossy rounded bars; each colour also
// carries its own mark, so that the colours can be told apart without hue.
//
// A Standard piece tile doubles as the goal strip: the board copies its rows
// 5..10 into the foot's window, so those rows hold the plain colour.
#include "tile_art.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

const std::array<Rgb, 8> PieceColours = {
    rgbOf(0xCC2C22), // 1 red, disc
    rgbOf(0x3A80EE), // 2 blue, square
    rgbOf(0x2BAC5C), // 3 green, triangle
    rgbOf(0xF8DC2A), // 4 yellow, star
    rgbOf(0xF7931E), // 5 orange, diamond
    rgbOf(0x54208E), // 6 purple, cross
    rgbOf(0x7AD6F2), // 7 sky blue, ring
    rgbOf(0xF4F2EC), // 8 white, bars
};

namespace {

constexpr Rgb Black{0, 0, 0};
constexpr int RailWidth = 6;
constexpr int ChannelLeft = RailWidth;                  // first pixel column of the channel
constexpr int ChannelRight = TileWidth - 1 - RailWidth; // last one

using RailShades = std::array<Rgb, RailWidth>;

// Rail shades from the outer edge inwards, for each side of a rail: the
// outer face of the left rail and the inner face of the right rail catch the
// light, the rounded head is lit from above and the foot's underside is dark.
constexpr RailShades LeftRail = {rgbOf(0x3A1F0A), rgbOf(0xE2AE68), rgbOf(0xCB8E4A),
                                 rgbOf(0xAE7034), rgbOf(0x8A5424), rgbOf(0x5A3414)};
constexpr RailShades RightRail = {rgbOf(0x3A1F0A), rgbOf(0x6E421A), rgbOf(0x8E5A28),
                                  rgbOf(0xA86C32), rgbOf(0xC48A48), rgbOf(0xD29A56)};
constexpr RailShades TopRail = {rgbOf(0x3A1F0A), rgbOf(0xEAB872), rgbOf(0xD29852),
                                rgbOf(0xB47838), rgbOf(0x8E5826), rgbOf(0x5A3414)};
constexpr RailShades BottomRail = {rgbOf(0x2A1606), rgbOf(0x5A3414), rgbOf(0x764620),
                                   rgbOf(0x905C28), rgbOf(0xA46A30), rgbOf(0xAE7236)};

constexpr Rgb ChannelBase = rgbOf(0x3A2210);

// Fine streaks of the wood, the same down the whole column.
int grain(int x)
{
    std::uint32_t h = static_cast<std::uint32_t>(x + 17) * 2654435761u;
    h ^= h >> 15;
    return static_cast<int>(h % 7) - 3;
}

// The channel floor across its width: shaded by the left rail, lit towards
// the right rail.
Rgb channelColour(int x)
{
    static constexpr int LeftShadow[] = {120, 80, 48, 20};
    Rgb c = brighten(ChannelBase, (x - ChannelLeft) / 12 + grain(x));
    if (x - ChannelLeft < 4)
        c = darken(c, LeftShadow[x - ChannelLeft]);
    if (ChannelRight - x < 3)
        c = brighten(c, 8 * (3 - (ChannelRight - x)));
    return c;
}

// The profile of a straight tube section at pixel column x.
Rgb tubeColour(int x)
{
    if (x < ChannelLeft)
        return LeftRail[static_cast<std::size_t>(x)];
    if (x > ChannelRight)
        return RightRail[static_cast<std::size_t>(TileWidth - 1 - x)];
    return channelColour(x);
}

Canvas opaqueCanvas()
{
    return makeCanvas(TileWidth, TileHeight, Rgba{0, 0, 0, 255});
}

Canvas clearCanvas()
{
    return makeCanvas(TileWidth, TileHeight, Rgba{0, 0, 0, 0});
}

auto insideShape(const RoundRect& shape)
{
    return [shape](int x, int y) { return contains(shape, x, y); };
}

auto insideBand(const RoundRect& outer, const RoundRect& inner)
{
    return [outer, inner](int x, int y) { return contains(outer, x, y) && !contains(inner, x, y); };
}

auto solid(Rgb colour)
{
    return [colour](int, int) { return colour; };
}

enum class TubeEnd { Head, Foot };

// The rails of a rounded tube end: nested outlines, each one pixel further
// in, shaded by depth and by which way that part of the edge faces. Along the
// straight sides they match the rails of the slot tiles.
void paintTubeEnd(Canvas& canvas, const RoundRect& outer, TubeEnd end, const RailShades& endRail)
{
    const bool endAtTop = end == TubeEnd::Head;
    const int cornerY = endAtTop ? outer.top + outer.radius : outer.bottom - outer.radius;
    const int leftCornerX = outer.left + outer.radius;
    const int rightCornerX = outer.right - outer.radius;
    for (int depth = 0; depth < RailWidth; ++depth) {
        const std::size_t d = static_cast<std::size_t>(depth);
        auto colourAt = [&](int px, int py) {
            const int x = px * SubPixel + SubPixel / 2;
            const int y = py * SubPixel + SubPixel / 2;
            const Rgb side = x < TileWidth * SubPixel / 2 ? LeftRail[d] : RightRail[d];
            const int along = endAtTop ? cornerY - y : y - cornerY; // > 0: past the straight sides
            if (along <= 0)
                return side;
            if (x >= leftCornerX && x <= rightCornerX)
                return endRail[d];
            const int across = x < leftCornerX ? leftCornerX - x : x - rightCornerX;
            return mix(side, endRail[d], 256 * along / (along + across));
        };
        paint(canvas, insideShape(shrink(outer, depth)), colourAt);
    }
}

// --- Marks ------------------------------------------------------------------

enum class MarkShape { Disc, Square, Triangle, Star, Diamond, Cross, Ring, Bars };

// The mark of each colour, 1..8 at index 0..7.
constexpr std::array<MarkShape, 8> MarkOfColour = {MarkShape::Disc, MarkShape::Square,  MarkShape::Triangle,
                                                   MarkShape::Star, MarkShape::Diamond, MarkShape::Cross,
                                                   MarkShape::Ring, MarkShape::Bars};

struct Mark {
    MarkShape shape = MarkShape::Disc;
    int centreX = 0;
    int centreY = 0;
    int size = 0; // half the height, in sixteenths
    Polygon outline;
};

// Polygon vertices on a scale where 100 is the mark's half height; with an
// even centre they land on even coordinates.
Polygon scaledPolygon(std::initializer_list<std::array<int, 2>> points, int centreX, int centreY, int size)
{
    Polygon polygon;
    for (const auto& p : points)
        polygon.push_back({centreX + 2 * (p[0] * size / 200), centreY + 2 * (p[1] * size / 200)});
    return polygon;
}

Mark makeMark(int colour, int centreX, int centreY, int size)
{
    Mark mark{MarkOfColour[static_cast<std::size_t>(colour - 1)], centreX, centreY, size, {}};
    switch (mark.shape) {
    case MarkShape::Triangle:
        mark.outline = scaledPolygon({{0, -90}, {104, 86}, {-104, 86}}, centreX, centreY, size);
        break;
    case MarkShape::Star:
        mark.outline = scaledPolygon({{0, -104},
                                      {28, -30},
                                      {104, -26},
                                      {44, 22},
                                      {64, 94},
                                      {0, 52},
                                      {-64, 94},
                                      {-44, 22},
                                      {-104, -26},
                                      {-28, -30}},
                                     centreX, centreY, size);
        break;
    case MarkShape::Diamond:
        mark.outline = scaledPolygon({{0, -106}, {94, 0}, {0, 106}, {-94, 0}}, centreX, centreY, size);
        break;
    default:
        break;
    }
    return mark;
}

bool insideMark(const Mark& m, int x, int y)
{
    const int s = m.size;
    const int dx = x - m.centreX;
    const int dy = y - m.centreY;
    switch (m.shape) {
    case MarkShape::Disc:
        return insideCircle(m.centreX, m.centreY, s * 92 / 100, x, y);
    case MarkShape::Square: {
        const int h = s * 80 / 100;
        return contains(RoundRect{m.centreX - h, m.centreY - h, m.centreX + h, m.centreY + h, s / 5}, x, y);
    }
    case MarkShape::Cross: {
        const int arm = s * 98 / 100;
        const int half = s * 34 / 100;
        return (std::abs(dx) <= arm && std::abs(dy) <= half) || (std::abs(dx) <= half && std::abs(dy) <= arm);
    }
    case MarkShape::Ring:
        return insideCircle(m.centreX, m.centreY, s * 98 / 100, x, y) &&
            !insideCircle(m.centreX, m.centreY, s * 52 / 100, x, y);
    case MarkShape::Bars: {
        // three upright bars
        const int bar = s * 42 / 100;
        const int pitch = s * 80 / 100;
        const int column = dx + pitch + bar / 2;
        return std::abs(dy) <= s * 90 / 100 && std::abs(dx) <= pitch + bar / 2 && (column % pitch) < bar;
    }
    default:
        return contains(m.outline, x, y);
    }
}

int luma(Rgb c)
{
    return (2126 * c.r + 7152 * c.g + 722 * c.b) / 10000;
}

// Ink for a mark on a body of colour c: dark on light colours, light on dark.
Rgb markInk(Rgb c)
{
    return luma(c) > 150 ? darken(c, 176) : lighten(c, 210);
}

// The target colour as drawn on the dark socket floor: the darkest colours
// are lifted so that their rim and marks still stand out.
Rgb onFloor(Rgb c)
{
    return lighten(c, std::max(0, 90 - luma(c)));
}

void paintMark(Canvas& canvas, const Mark& mark, Rgb ink, int opacity)
{
    paint(
        canvas, [&mark](int x, int y) { return insideMark(mark, x, y); }, solid(ink), opacity);
}

// --- Pieces -------------------------------------------------------------------

struct PieceLayout {
    int left, top, right, bottom; // pixels, inclusive
    int radius;
    int bandTop, bandBottom;    // rows of the plain colour
    int markX, markY, markSize; // sixteenths
};

// A Standard piece fills the channel; its mark sits below the band. An
// Extended piece is smaller, so that a target's rim and marks show around it.
constexpr PieceLayout StandardPiece{7, 1, 84, 26, 6, 5, 10, TileWidth* SubPixel / 2, 37 * SubPixel / 2, 96};
constexpr PieceLayout OverlayPiece{18, 4, 73, 23, 5, 7, 11, TileWidth* SubPixel / 2, 17 * SubPixel, 78};

// Lighter towards the top, the plain colour across the band, then darker
// towards the bottom edge.
Rgb bodyColour(const PieceLayout& p, Rgb c, int y)
{
    if (y < p.bandTop)
        return lighten(c, 100 * (p.bandTop - y) / (p.bandTop - p.top + 1));
    if (y <= p.bandBottom)
        return c;
    return darken(c, 96 * (y - p.bandBottom) / (p.bottom - p.bandBottom));
}

void paintPiece(Canvas& canvas, const PieceLayout& p, int colour)
{
    const Rgb c = PieceColours[static_cast<std::size_t>(colour - 1)];
    const RoundRect outer = pixelRoundRect(p.left, p.top, p.right, p.bottom, p.radius);
    const RoundRect inner = shrink(outer, 1);
    const int middle = (p.top + p.bottom) / 2;

    paint(canvas, insideBand(outer, inner), [&](int, int y) { return y <= middle ? lighten(c, 72) : darken(c, 120); });
    paint(canvas, insideShape(inner), [&](int, int y) { return bodyColour(p, c, y); });

    // gloss along the top
    const RoundRect gloss = pixelRoundRect(p.left + 5, p.top + 1, p.right - 5, p.top + 2, 1);
    paint(canvas, insideShape(gloss), solid({255, 255, 255}), 120);

    const Mark mark = makeMark(colour, p.markX, p.markY, p.markSize);
    const Mark shadow = makeMark(colour, p.markX + SubPixel, p.markY + SubPixel, p.markSize);
    paintMark(canvas, shadow, darken(c, 110), 150);
    paintMark(canvas, mark, markInk(c), 255);
}

// --- Tiles --------------------------------------------------------------------

Canvas emptySlotTile()
{
    Canvas canvas = opaqueCanvas();
    for (int y = 0; y < TileHeight; ++y)
        for (int x = 0; x < TileWidth; ++x) {
            Rgb c = tubeColour(x);
            // a faint joint between slots in the channel
            if (x >= ChannelLeft && x <= ChannelRight) {
                if (y == TileHeight - 1)
                    c = darken(c, 40);
                else if (y == 0)
                    c = brighten(c, 6);
            }
            blendPixel(canvas.at(x, y), c, 255);
        }
    return canvas;
}

Canvas pieceTile(const Canvas& emptySlot, int colour)
{
    Canvas canvas = emptySlot;
    paintPiece(canvas, StandardPiece, colour);
    return canvas;
}

Canvas overlayPieceTile(int colour)
{
    Canvas canvas = clearCanvas();
    const PieceLayout& p = OverlayPiece;
    const RoundRect drop = pixelRoundRect(p.left + 1, p.top + 1, p.right + 1, p.bottom + 1, p.radius);
    paint(canvas, insideShape(drop), solid(Black), 110);
    paintPiece(canvas, p, colour);
    return canvas;
}

// An empty slot with a socket in the target colour: a coloured rim with the
// colour's mark small on both sides (still visible beside a piece) and large
// in the middle (hidden by a piece).
Canvas targetTile(const Canvas& emptySlot, int colour)
{
    const Rgb plain = PieceColours[static_cast<std::size_t>(colour - 1)];
    const Rgb c = onFloor(plain);
    Canvas canvas = emptySlot;
    const RoundRect rim = pixelRoundRect(ChannelLeft + 1, 1, ChannelRight - 1, TileHeight - 2, 6);
    const RoundRect floor = shrink(rim, 2);

    paint(canvas, insideShape(floor), [&](int x, int y) {
        const Rgba& below = canvas.at(x, y);
        return mix(Rgb{below.r, below.g, below.b}, plain, 56);
    });
    // the rim's shadow on the socket floor
    paint(canvas,
          insideBand(
              floor,
              RoundRect{floor.left, floor.top + 2 * SubPixel, floor.right, floor.bottom + 2 * SubPixel, floor.radius}),
          solid(Black), 90);
    paint(canvas, insideBand(rim, floor),
          [&](int, int y) { return y < TileHeight / 2 ? lighten(c, 40) : darken(c, 50); });

    const int middleY = TileHeight * SubPixel / 2;
    paintMark(canvas, makeMark(colour, StandardPiece.markX, middleY, StandardPiece.markSize), c, 110);
    // the small marks sit between the rim and an Extended piece
    const int leftX = (floor.left + OverlayPiece.left * SubPixel) / 2;
    const int rightX = (floor.right + (OverlayPiece.right + 1) * SubPixel) / 2;
    paintMark(canvas, makeMark(colour, leftX, middleY, 46), c, 255);
    paintMark(canvas, makeMark(colour, rightX, middleY, 46), c, 255);
    return canvas;
}

Canvas topTile()
{
    Canvas canvas = clearCanvas();
    const RoundRect outer{0, 10 * SubPixel, TileWidth * SubPixel, 40 * SubPixel, 12 * SubPixel};
    paint(canvas,
          insideShape(RoundRect{outer.left + SubPixel, outer.top + SubPixel, outer.right + SubPixel, outer.bottom,
                                outer.radius}),
          solid(Black), 70);
    paintTubeEnd(canvas, outer, TubeEnd::Head, TopRail);
    const RoundRect channel = shrink(outer, RailWidth);
    paint(canvas, insideShape(channel), [&](int x, int y) {
        const int below = y - channel.top / SubPixel;
        const Rgb c = channelColour(x);
        return below < 4 ? darken(c, 40 * (4 - below)) : c;
    });
    return canvas;
}

// The foot: the channel ends in a rounded floor above a window for the goal
// strip. The strip covers rows 13..18 across the whole width with a copy of a
// piece tile's rows 5..10, rails included, so the foot keeps the plain rail
// profile in those rows and the window shows the channel floor.
Canvas baseTile()
{
    Canvas canvas = clearCanvas();
    const RoundRect outer{0, -20 * SubPixel, TileWidth * SubPixel, 26 * SubPixel, 7 * SubPixel};
    paint(canvas,
          insideShape(RoundRect{outer.left + SubPixel, outer.top, outer.right + SubPixel, outer.bottom + 2 * SubPixel,
                                outer.radius}),
          solid(Black), 80);
    paintTubeEnd(canvas, outer, TubeEnd::Foot, BottomRail);
    const RoundRect face = shrink(outer, RailWidth);
    paint(canvas, insideShape(face),
          [](int, int y) { return mix(rgbOf(0xB27638), rgbOf(0x8C5626), 256 * y / TileHeight); });

    const RoundRect channel{ChannelLeft * SubPixel, -20 * SubPixel, (ChannelRight + 1) * SubPixel, 9 * SubPixel,
                            6 * SubPixel};
    paint(canvas, insideShape(channel), [](int x, int y) {
        const Rgb c = channelColour(x);
        return y >= 6 ? darken(c, 30 * (y - 5)) : c;
    });

    constexpr int WindowTop = 12;
    constexpr int WindowBottom = 19;
    for (int y = WindowTop; y <= WindowBottom; ++y)
        for (int x = ChannelLeft; x <= ChannelRight; ++x) {
            Rgb c = channelColour(x);
            if (y == WindowTop)
                c = darken(c, 90);
            else if (y == WindowBottom)
                c = rgbOf(0xC08444);
            blendPixel(canvas.at(x, y), c, 255);
        }
    return canvas;
}

} // namespace

std::vector<TileArt> drawTiles()
{
    const Canvas emptySlot = emptySlotTile();
    std::vector<TileArt> tiles;
    for (int colour = 1; colour <= 8; ++colour) {
        const std::string digit = std::to_string(colour);
        tiles.push_back({digit + ".bmp", pieceTile(emptySlot, colour), BitmapForm::Opaque24});
        tiles.push_back({"a" + digit + ".bmp", overlayPieceTile(colour), BitmapForm::Alpha32});
        tiles.push_back({"c" + digit + ".bmp", targetTile(emptySlot, colour), BitmapForm::Opaque24});
    }
    tiles.push_back({"b1.bmp", baseTile(), BitmapForm::Alpha32});
    tiles.push_back({"b2.bmp", emptySlot, BitmapForm::Opaque24});
    tiles.push_back({"b3.bmp", topTile(), BitmapForm::Alpha32});
    return tiles;
}
