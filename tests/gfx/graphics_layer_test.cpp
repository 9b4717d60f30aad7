// Drawing, blending, text and input queues of the layer, on the headless form.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/font8x8.h"
#include "gfx/graphics_layer.h"

namespace {

using Point = std::pair<int, int>;
using Points = std::set<Point>;

// Must not be black: the tests tell painted pixels from untouched ones by their being nonzero.
constexpr std::uint32_t Red = 0xFF0000;
// The sides differ, so code that mixes up width and height shows in the tests.
constexpr int Width = 16;
constexpr int Height = 12;

// Rows lie one after another without padding, so (11, 1) in an image 16 wide is index 27. Nothing
// is checked here: x and y must lie inside the image.
std::uint32_t pixelAt(const Image& image, int x, int y)
{
    return image.pixels[static_cast<std::size_t>(y * image.width + x)];
}

// A pixel drawn in black counts as unpainted. The set sorts its points by x and then by y, which
// the test of long lines relies on.
Points paintedPoints(const Image& image)
{
    Points points;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (pixelAt(image, x, y) != 0)
                points.insert({x, y});
    return points;
}

// All four sides are inclusive and must come in order, left <= right and top <= bottom; otherwise
// the result is empty. From 2,3 to 6,7 it gives 25 points filled and 16 as an outline.
Points boxPoints(int left, int top, int right, int bottom, bool filled)
{
    Points points;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (filled || x == left || x == right || y == top || y == bottom)
                points.insert({x, y});
    return points;
}

// The window of a bigger surface that the small one stands for: what a
// shape drawn there shifted by the margin shows where the small one lies.
Image cropped(const Image& image, int margin, int width, int height)
{
    // The image must be at least margin + width wide and margin + height tall, because pixelAt
    // does not check its index.
    Image part = createImage(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            part.pixels[static_cast<std::size_t>(y * width + x)] = pixelAt(image, x + margin, y + margin);
    return part;
}

// Each test starts on a black surface of 16 by 12. Many open another one midway without closing
// the first, and count on that opening to wipe what was drawn before.
class GraphicsLayerTest : public ::testing::Test {
protected:
    void SetUp() override { openHeadlessScreen(Width, Height); }
    void TearDown() override { closeScreen(); }
};

TEST_F(GraphicsLayerTest, OpensBlackSurfaceOfItsSize)
{
    const Image screen = captureScreen();
    EXPECT_EQ(screen.width, Width);
    EXPECT_EQ(screen.height, Height);
    EXPECT_EQ(screen.pixels, std::vector<std::uint32_t>(Width * Height, 0));
}

// The expected points include both ends of the line.
struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    Points expected;
};

// The shallow and steep cases hold exact halves. From 1,1 to 5,3 the line passes y 1.5 at x 2 and
// y 2.5 at x 4, and the points expected are 2,2 and 4,3: a half goes to the larger coordinate.
TEST_F(GraphicsLayerTest, LinesPaintBresenhamPixelsInEitherDirection)
{
    const LineCase cases[] = {
        {"single point", 3, 4, 3, 4, {{3, 4}}},
        {"horizontal", 2, 5, 7, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
        {"vertical", 9, 1, 9, 4, {{9, 1}, {9, 2}, {9, 3}, {9, 4}}},
        {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"antidiagonal", 1, 4, 4, 1, {{1, 4}, {2, 3}, {3, 2}, {4, 1}}},
        {"shallow", 1, 1, 5, 3, {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
        {"steep", 2, 1, 3, 5, {{2, 1}, {2, 2}, {3, 3}, {3, 4}, {3, 5}}},
        {"shallow falling", 0, 6, 6, 4, {{0, 6}, {1, 6}, {2, 5}, {3, 5}, {4, 5}, {5, 4}, {6, 4}}},
    };
    for (const LineCase& c : cases) {
        // A line drawn backwards must paint the same points. An error term that settles halves by
        // the direction of travel would pass one way and fail the other.
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? " reversed" : ""));
            openHeadlessScreen(Width, Height);
            if (reversed)
                drawLine(c.x2, c.y2, c.x1, c.y1, Red, LineKindLine);
            else
                drawLine(c.x1, c.y1, c.x2, c.y2, Red, LineKindLine);
            const Image screen = captureScreen();
            EXPECT_EQ(paintedPoints(screen), c.expected);
            // The set of points shows just that something was painted; this checks the colour as
            // well, at the end that is drawn last when reversed.
            EXPECT_EQ(pixelAt(screen, c.x1, c.y1), Red);
        }
    }
}

TEST_F(GraphicsLayerTest, LongLinesStayConnectedAndIncludeBothEnds)
{
    const int ends[][4] = {{0, 0, 15, 11}, {15, 0, 0, 11}, {0, 11, 13, 0}, {2, 0, 5, 11}, {0, 3, 15, 7}};
    for (const auto& e : ends) {
        SCOPED_TRACE(testing::Message() << e[0] << "," << e[1] << " - " << e[2] << "," << e[3]);
        openHeadlessScreen(Width, Height);
        drawLine(e[0], e[1], e[2], e[3], Red, LineKindLine);
        const Points points = paintedPoints(captureScreen());
        // The longer axis sets the number of steps, and both ends count: 0,0 to 15,11 takes 15
        // steps and so 16 points.
        const int steps = std::max(std::abs(e[2] - e[0]), std::abs(e[3] - e[1]));
        EXPECT_EQ(points.size(), static_cast<std::size_t>(steps + 1));
        EXPECT_TRUE(points.count({e[0], e[1]}));
        EXPECT_TRUE(points.count({e[2], e[3]}));
        // One pixel per step along the longer axis, each touching the last.
        const bool steep = std::abs(e[3] - e[1]) > std::abs(e[2] - e[0]);
        // The set is already ordered by x, which follows a shallow line. A steep one has several
        // points in the same column and is sorted by y, so that neighbours in the vector are
        // neighbours on the line.
        std::vector<Point> ordered(points.begin(), points.end());
        if (steep)
            std::sort(ordered.begin(), ordered.end(),
                      [](const Point& a, const Point& b) { return a.second < b.second; });
        for (std::size_t i = 1; i < ordered.size(); ++i) {
            EXPECT_LE(std::abs(ordered[i].first - ordered[i - 1].first), 1);
            EXPECT_LE(std::abs(ordered[i].second - ordered[i - 1].second), 1);
        }
    }
}

TEST_F(GraphicsLayerTest, BoxesTakeTheirCornersInAnyOrder)
{
    // The same box from 2,3 to 6,7, named by each of its corners and the one opposite.
    const int corners[][4] = {{2, 3, 6, 7}, {6, 7, 2, 3}, {2, 7, 6, 3}, {6, 3, 2, 7}};
    for (const int kind : {LineKindOutline, LineKindFilled}) {
        for (const auto& c : corners) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " from " << c[0] << "," << c[1]);
            openHeadlessScreen(Width, Height);
            drawLine(c[0], c[1], c[2], c[3], Red, kind);
            EXPECT_EQ(paintedPoints(captureScreen()), boxPoints(2, 3, 6, 7, kind == LineKindFilled));
        }
    }
}

// A box may shrink to a point or a row and still paints it, while a kind the layer does not know
// paints nothing.
TEST_F(GraphicsLayerTest, DegenerateBoxesAndUnknownKinds)
{
    drawLine(4, 2, 4, 2, Red, LineKindOutline);
    EXPECT_EQ(paintedPoints(captureScreen()), Points({{4, 2}}));
    // The surface still holds the point at 4,2, so the five pixels of this row make six.
    drawLine(1, 9, 5, 9, Red, LineKindFilled);
    EXPECT_EQ(paintedPoints(captureScreen()).size(), 6u);
    // Clears those six pixels, so that anything found afterwards comes from the unknown kinds.
    openHeadlessScreen(Width, Height);
    drawLine(1, 1, 5, 5, Red, 3);
    drawLine(1, 1, 5, 5, Red, -1);
    EXPECT_TRUE(paintedPoints(captureScreen()).empty());
}

// Every shape that crosses an edge shows on the surface exactly as the part
// of the same shape, drawn unclipped on a bigger surface, that lies inside.
TEST_F(GraphicsLayerTest, ShapesAreClippedAtEveryEdge)
{
    // Wide enough that no shape reaches the edge of the bigger surface: x from -20 to 40 becomes
    // 20 to 80 of 96 columns, and y from -8 to 25 becomes 32 to 65 of 92 rows. A longer shape
    // added here may need a larger margin, or the reference would be clipped too.
    constexpr int Margin = 40;
    const int shapes[][4] = {
        {-5, 4, 6, 8},    {10, 2, 22, 9},  {3, -6, 9, 5},   {4, 7, 12, 20},   {-8, -8, 30, 25},
        {-3, 11, 20, -2}, {15, 0, 15, 11}, {0, 11, 15, 11}, {-1, -1, 16, 12}, {-20, 5, 40, 6},
    };
    for (const int kind : {LineKindLine, LineKindOutline, LineKindFilled}) {
        for (const auto& s : shapes) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << kind << " " << s[0] << "," << s[1] << " - " << s[2] << "," << s[3]);
            openHeadlessScreen(Width + 2 * Margin, Height + 2 * Margin);
            drawLine(s[0] + Margin, s[1] + Margin, s[2] + Margin, s[3] + Margin, Red, kind);
            // Has to be taken before the next opening replaces the surface. Comparing pixel by
            // pixel also catches a clipped line that starts anew at the edge and rounds
            // differently from the whole line.
            const Image expected = cropped(captureScreen(), Margin, Width, Height);
            openHeadlessScreen(Width, Height);
            drawLine(s[0], s[1], s[2], s[3], Red, kind);
            EXPECT_EQ(captureScreen().pixels, expected.pixels);
        }
    }
}

TEST_F(GraphicsLayerTest, FarOffEndPointsAreClippedCheaply)
{
    // Fits a 32-bit int, but the distance between the two ends, 4000000000, does not, so lengths
    // and error terms need a wider type. Walking such a line pixel by pixel from its far end would
    // also take billions of steps.
    constexpr int Far = 2000000000;
    drawLine(-Far, 5, Far, 5, Red, LineKindLine);
    drawLine(3, -Far, 3, Far, Red, LineKindLine);
    drawLine(-Far, -Far, Far, Far, Red, LineKindLine);
    drawLine(-Far, -Far, Far, Far, Red, LineKindOutline);
    // Row 5, column 3 and the diagonal x = y. The outline adds nothing, since its four sides lie
    // far outside the surface.
    Points expected;
    for (int x = 0; x < Width; ++x)
        expected.insert({x, 5});
    for (int y = 0; y < Height; ++y) {
        expected.insert({3, y});
        expected.insert({y, y});
    }
    EXPECT_EQ(paintedPoints(captureScreen()), expected);
    drawLine(-Far, -Far, Far, Far, Red, LineKindFilled);
    EXPECT_EQ(paintedPoints(captureScreen()).size(), static_cast<std::size_t>(Width * Height));
}

// The top byte of a colour is dropped by lines and text alike: 0xAB123456 is stored as 0x123456.
// paintedPoints and the comparisons of whole pixels depend on this.
TEST_F(GraphicsLayerTest, ColoursAreStoredWithAlphaZero)
{
    drawLine(0, 0, 0, 0, 0xAB123456, LineKindLine);
    drawText(8, 0, "!", 0xFF00FF00);
    const Image screen = captureScreen();
    EXPECT_EQ(pixelAt(screen, 0, 0), 0x123456u);
    // Column 3 of the cell that starts at x 8, in the top row of the exclamation mark.
    EXPECT_EQ(pixelAt(screen, 11, 0), 0x00FF00u);
}

TEST_F(GraphicsLayerTest, TextPaintsOnlyGlyphPixelsOneCellPerByte)
{
    constexpr std::uint32_t Background = 0x123456;
    // The byte 1 has no glyph: its cell stays background but still takes 8 columns, so the last
    // character starts at 3 + 3 * 8 = 27.
    const std::string text = "Ag\x01~";
    openHeadlessScreen(40, 10);
    drawLine(0, 0, 39, 9, Background, LineKindFilled);
    drawText(3, 1, text, Red);
    const Image screen = captureScreen();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // For x from 0 to 2 the division rounds toward zero and gives cell 0 as well, which is
            // why the next line tests x >= 3 on its own.
            const int cell = (x - 3) / 8;
            const bool inside = x >= 3 && y >= 1 && y < 9 && cell < static_cast<int>(text.size());
            const Glyph& glyph = glyphFor(static_cast<unsigned char>(inside ? text[cell] : ' '));
            // The highest bit is the leftmost column: x 3 tests 0x80 and x 10 tests 0x01. Testing
            // inside first keeps y - 1 within the 8 rows of the glyph.
            const bool set = inside && (glyph[y - 1] & (0x80 >> ((x - 3) % 8)));
            EXPECT_EQ(pixelAt(screen, x, y), set ? Red : Background);
        }
    }
}

TEST_F(GraphicsLayerTest, TextIsClippedAtTheEdges)
{
    // The bigger surface may itself cut the text, as at -30, which starts at -14 there. That does
    // no harm, because the cut parts lie outside the window that is compared.
    constexpr int Margin = 16;
    const int places[][2] = {{-4, 2}, {10, 3}, {5, -5}, {2, 8}, {-30, -3}};
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
        openHeadlessScreen(Width + 2 * Margin, Height + 2 * Margin);
        drawText(p[0] + Margin, p[1] + Margin, "W@Mj", Red);
        const Image expected = cropped(captureScreen(), Margin, Width, Height);
        openHeadlessScreen(Width, Height);
        drawText(p[0], p[1], "W@Mj", Red);
        EXPECT_EQ(captureScreen().pixels, expected.pixels);
    }
}

// Every printable character has its own glyph within columns 1..5, so text
// reads with a gap between cells; only the space is blank.
TEST(FontTest, PrintableGlyphsAreDistinctAndKeepTheirGap)
{
    std::set<Glyph> seen;
    for (int c = FirstGlyph; c <= LastGlyph; ++c) {
        SCOPED_TRACE(testing::Message() << "character " << c);
        const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
        bool blank = true;
        for (const std::uint8_t row : glyph) {
            // The mask covers columns 0, 6 and 7, so the ink of two neighbouring cells is at least
            // three columns apart.
            EXPECT_EQ(row & 0x83, 0);
            blank = blank && row == 0;
        }
        EXPECT_EQ(blank, c == ' ');
        // The insertion fails when an earlier character had the same rows, which would make the
        // two look alike on the screen.
        EXPECT_TRUE(seen.insert(glyph).second);
    }
    // The argument is a code point, not a byte of some text. A value added here must not be one of
    // the German letters: 228, for one, is ä and has a glyph.
    for (const int c : {0, 9, 31, 127, 200, 255})
        EXPECT_EQ(glyphFor(static_cast<unsigned char>(c)), Glyph{});
}

struct BlendCase {
    const char* name;
    std::uint32_t dest;
    std::uint32_t source; // alpha in the top byte
    std::uint32_t expected;
};

// Each channel becomes dest + floor((source - dest) * alpha / 256). Flooring makes falling and
// rising differ: at alpha 128, 0x11 toward 0x10 is -0.5, floored to -1, and arrives, while 0x10
// toward 0x11 is 0.5, floored to 0, and stays. Alpha 255 is not quite opaque when rising: 0 toward
// 255 gives 254, hence 0xFEFEFE.
TEST_F(GraphicsLayerTest, BlendFloorsEachChannel)
{
    const BlendCase cases[] = {
        {"alpha 0 keeps the surface", 0x102030, 0x00F0E0D0, 0x102030},
        {"alpha 128 rising", 0x101010, 0x80F0F0F0, 0x808080},
        {"alpha 128 falling", 0xF0F0F0, 0x80101010, 0x808080},
        {"alpha 128 falling by one floors", 0x111111, 0x80101010, 0x101010},
        {"alpha 128 rising by one floors", 0x101010, 0x80111111, 0x101010},
        {"alpha 128 odd falling", 0x000005, 0x80000000, 0x000002},
        {"alpha 255 rising", 0x000000, 0xFFFFFFFF, 0xFEFEFE},
        {"alpha 255 falling", 0xFFFFFF, 0xFF000000, 0x000000},
        {"alpha 255 same colour", 0x7F7F7F, 0xFF7F7F7F, 0x7F7F7F},
        {"channels apart", 0x00FF80, 0x80FF0080, 0x7F7F80},
        {"alpha 1 falling", 0x0000FF, 0x010000FE, 0x0000FE},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        openHeadlessScreen(1, 1);
        drawLine(0, 0, 0, 0, c.dest, LineKindLine);
        blendImage(0, 0, createImage(1, 1, c.source));
        EXPECT_EQ(pixelAt(captureScreen(), 0, 0), c.expected);
    }
}

// Whole rows are blended several pixels at a time; every pixel of every
// row length must still follow the per-channel rule above.
TEST_F(GraphicsLayerTest, BlendRowsOfEveryLengthFollowThePixelRule)
{
    // A fixed start value gives the same pixels on every run, so a failure can be repeated. The
    // unsigned product wraps around, which is well defined.
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // A plain version of the blend, one channel at a time, against which the layer's result is
    // held.
    const auto rule = [](std::uint32_t d, std::uint32_t s) {
        const int a = static_cast<int>(s >> 24);
        std::uint32_t out = 0;
        for (const int shift : {16, 8, 0}) {
            const int dc = static_cast<int>((d >> shift) & 0xFF);
            const int sc = static_cast<int>((s >> shift) & 0xFF);
            const int diff = (sc - dc) * a;
            // Integer division rounds toward zero, so a negative difference is negated, rounded up
            // and negated again: -128 gives -((128 + 255) / 256) = -1, and -256 gives -1 too, not
            // -2.
            const int floored = diff >= 0 ? diff / 256 : -((-diff + 255) / 256);
            out |= static_cast<std::uint32_t>(dc + floored) << shift;
        }
        return out;
    };
    // Running through all lengths up to 40 covers rows too short for a group of pixels, rows that
    // fill groups exactly and rows with some left over.
    for (int width = 1; width <= 40; ++width) {
        SCOPED_TRACE(width);
        openHeadlessScreen(width, 1);
        std::vector<std::uint32_t> dest(static_cast<std::size_t>(width));
        Image image = createImage(width, 1, 0);
        for (int x = 0; x < width; ++x) {
            dest[static_cast<std::size_t>(x)] = next() & 0xFFFFFF;
            // A line has one colour, so the varied row beneath the image is laid down one pixel at
            // a time.
            drawLine(x, 0, x, 0, dest[static_cast<std::size_t>(x)], LineKindLine);
            // The values around 0, 128 and 255 are where rounding and sign mistakes show, and the
            // last one is arbitrary. With seven entries in turn, the same alpha falls on different
            // places within groups of 4 or 8 pixels.
            const std::uint32_t alphas[] = {0, 1, 127, 128, 254, 255, next() >> 24};
            image.pixels[static_cast<std::size_t>(x)] = (alphas[x % 7] << 24) | (next() & 0xFFFFFF);
        }
        blendImage(0, 0, image);
        const Image screen = captureScreen();
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(pixelAt(screen, x, 0),
                      rule(dest[static_cast<std::size_t>(x)], image.pixels[static_cast<std::size_t>(x)]))
                << "x " << x;
    }
}

// Each pixel names its own place, with the row in green and the column in blue: column 3 of row 2
// is 0xFF000203. Both sides may be at most 256, or a column would spill into the row's byte.
Image numberedImage(int width, int height)
{
    Image image = createImage(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels[static_cast<std::size_t>(y * width + x)] = 0xFF000000u | (y << 8) | x;
    return image;
}

// The surface, black before, under an image from numberedImage: each pixel
// shows the image pixel that landed there, blended at alpha 255 (a channel
// value v gives floor(v * 255 / 256)); nothing else is painted.
void expectImagePart(const Image& screen, int x, int y, int left, int top, int right, int bottom)
{
    for (int sy = 0; sy < screen.height; ++sy) {
        for (int sx = 0; sx < screen.width; ++sx) {
            SCOPED_TRACE(testing::Message() << sx << "," << sy);
            // The image pixel at left, top lands at x, y. With the image at 3,2 and a rectangle
            // from 2,1, screen pixel 4,2 shows image pixel 3,1.
            const int ix = sx - x + left;
            const int iy = sy - y + top;
            const bool covered = ix >= left && ix <= right && iy >= top && iy <= bottom;
            // Any value from 1 to 255 comes out one lower, as 9 * 255 / 256 = 8. Columns 0 and 1
            // therefore look the same, and so do rows 0 and 1.
            const std::uint32_t expected =
                covered ? static_cast<std::uint32_t>(((iy * 255 / 256) << 8) | (ix * 255 / 256)) : 0;
            EXPECT_EQ(pixelAt(screen, sx, sy), expected);
        }
    }
}

TEST_F(GraphicsLayerTest, BlendWholeImageAndSourceRectangles)
{
    const Image image = numberedImage(10, 8);
    struct RectCase {
        const char* name;
        int sx1, sy1, sx2, sy2;
        // Inclusive, like the source corners. Clamping does not move the picture: the first pixel
        // left after it lands at 3,2, even where the rectangle began at -3,-2.
        int left, top, right, bottom; // after clamping
    };
    const RectCase cases[] = {
        {"inside", 2, 1, 5, 4, 2, 1, 5, 4},
        {"one pixel", 3, 3, 3, 3, 3, 3, 3, 3},
        {"right and bottom clamped", 4, 5, 10, 20, 4, 5, 9, 7},
        {"left and top clamped", -3, -2, 1, 2, 0, 0, 1, 2},
        {"corners swapped", 5, 4, 2, 1, 2, 1, 5, 4},
        {"all of it and more", -100, -100, 100, 100, 0, 0, 9, 7},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        openHeadlessScreen(Width, Height);
        blendImage(3, 2, image, c.sx1, c.sy1, c.sx2, c.sy2);
        expectImagePart(captureScreen(), 3, 2, c.left, c.top, c.right, c.bottom);
    }
    openHeadlessScreen(Width, Height);
    blendImage(3, 2, image);
    expectImagePart(captureScreen(), 3, 2, 0, 0, 9, 7);
    openHeadlessScreen(Width, Height);
    // This rectangle lies wholly to the right of the 10 columns. It must come out empty, not be
    // clamped to the last column.
    blendImage(3, 2, image, 20, 1, 30, 5);
    EXPECT_TRUE(paintedPoints(captureScreen()).empty());
}

TEST_F(GraphicsLayerTest, TileStripLikeTheGoalStripTakesAllColumns)
{
    const Image tile = numberedImage(92, 28);
    openHeadlessScreen(100, 20);
    // The right side, 92, is one past the last column and is clamped to 91. The strip then fills
    // screen columns 4 to 95 and rows 3 to 8.
    blendImage(4, 3, tile, 0, 5, 92, 10);
    expectImagePart(captureScreen(), 4, 3, 0, 5, 91, 10);
}

TEST_F(GraphicsLayerTest, BlendIsClippedAtEveryEdge)
{
    // The farthest places, -12 and 16, become 8 and 36 on the bigger surface, so the reference
    // holds the image uncut.
    constexpr int Margin = 20;
    const Image image = numberedImage(10, 8);
    // At -9,-7 just the image's last pixel, 9,7, is left, at the corner 0,0. The last two places
    // put the whole image outside, one to the left and one to the right.
    const int places[][2] = {{-4, 2}, {10, 3}, {5, -5}, {2, 8}, {-9, -7}, {15, 11}, {-12, 3}, {16, 0}};
    for (const auto& p : places) {
        for (const bool withRect : {false, true}) {
            SCOPED_TRACE(testing::Message() << p[0] << "," << p[1] << (withRect ? " with rectangle" : ""));
            openHeadlessScreen(Width + 2 * Margin, Height + 2 * Margin);
            if (withRect)
                blendImage(p[0] + Margin, p[1] + Margin, image, 1, 2, 8, 6);
            else
                blendImage(p[0] + Margin, p[1] + Margin, image);
            const Image expected = cropped(captureScreen(), Margin, Width, Height);
            openHeadlessScreen(Width, Height);
            if (withRect)
                blendImage(p[0], p[1], image, 1, 2, 8, 6);
            else
                blendImage(p[0], p[1], image);
            EXPECT_EQ(captureScreen().pixels, expected.pixels);
        }
    }
}

TEST_F(GraphicsLayerTest, BrokenOrEmptyImagesPaintNothing)
{
    Image broken;
    broken.width = 4;
    broken.height = 4;
    // A size of 4 by 4 needs 16 pixels and there are 3, so blending by width and height would read
    // past the end. The image must be refused whole, without painting even the pixels it has.
    broken.pixels.assign(3, 0xFFFFFFFF);
    blendImage(0, 0, broken);
    blendImage(0, 0, Image{});
    EXPECT_TRUE(paintedPoints(captureScreen()).empty());
}

// The bracket is optional for the caller: four pixels drawn within it and four after it all show
// up in the capture.
TEST_F(GraphicsLayerTest, DrawingInsideAndOutsideABracketReachesTheSurface)
{
    lockScreen();
    drawLine(0, 0, 3, 0, Red, LineKindLine);
    unlockScreen();
    drawLine(0, 1, 3, 1, Red, LineKindLine);
    EXPECT_EQ(paintedPoints(captureScreen()).size(), 8u);
}

TEST_F(GraphicsLayerTest, KeyQueueKeepsTheNewestFifteen)
{
    EXPECT_EQ(pollKey(), "");
    // Twenty keys go in, a to s and then one of two bytes. The oldest five, a to e, are pushed
    // out, which leaves f to s and the last one. A key takes one place however many bytes it has.
    for (int i = 0; i < 20; ++i)
        injectKey(i == 19 ? std::string("\xff"
                                        "k")
                          : std::string(1, static_cast<char>('a' + i)));
    for (int i = 5; i < 19; ++i)
        EXPECT_EQ(pollKey(), std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(pollKey(),
              "\xff"
              "k");
    EXPECT_EQ(pollKey(), "");
    injectKey("\x1b");
    EXPECT_EQ(pollKey(), "\x1b");
}

TEST_F(GraphicsLayerTest, MouseReadingsAndAbsence)
{
    // Start values other than -1 make sure that the call itself writes all four when there is no
    // reading.
    int x = 0, y = 0, wheel = 0, buttons = 0;
    EXPECT_NE(readMouse(x, y, wheel, buttons), 0);
    EXPECT_EQ((std::vector<int>{x, y, wheel, buttons}), (std::vector<int>{-1, -1, -1, -1}));
    injectMouse(12, 7, -3, 2);
    EXPECT_EQ(readMouse(x, y, wheel, buttons), 0);
    EXPECT_EQ((std::vector<int>{x, y, wheel, buttons}), (std::vector<int>{12, 7, -3, 2}));
    injectMouseAbsent();
    EXPECT_NE(readMouse(x, y, wheel, buttons), 0);
    EXPECT_EQ((std::vector<int>{x, y, wheel, buttons}), (std::vector<int>{-1, -1, -1, -1}));
}

// The headless wait on the virtual clock: at once for input already there,
// else straight to the next scheduled input or just past the deadline.
class HeadlessWaitTest : public GraphicsLayerTest {
protected:
    void SetUp() override
    {
        GraphicsLayerTest::SetUp();
        // Waits move this clock forward instead of sleeping, so the exact time at which each one
        // ends can be compared.
        useVirtualClock(100.0);
    }
    // The clock is switched by a free function and would stay virtual for the tests that follow.
    void TearDown() override { useWallClock(); }
    // Whole microseconds can be compared exactly, where sums of fractions in a double might be off
    // in the last digit.
    static long long micros() { return std::llround(clockSeconds() * 1e6); }
    // Takes the waiting mouse reading and drops it, so that the next wait no longer ends because
    // of it.
    static void read()
    {
        int x = 0, y = 0, wheel = 0, buttons = 0;
        readMouse(x, y, wheel, buttons);
    }
};

TEST_F(HeadlessWaitTest, InputAlreadyThereEndsItAtOnce)
{
    injectKey("a");
    waitForInput(NoDeadline);
    EXPECT_EQ(micros(), 100000000) << "a key waits";
    EXPECT_EQ(pollKey(), "a");
    // A mouse reading counts as waiting input until readMouse takes it, just as a key does until
    // pollKey does.
    injectMouse(1, 2, 0, 0);
    waitForInput(105.0);
    EXPECT_EQ(micros(), 100000000) << "a reading not yet taken";
    read();
    // With no deadline and nothing scheduled, no input could ever come on the virtual clock, so
    // the wait returns without moving it.
    waitForInput(NoDeadline);
    EXPECT_EQ(micros(), 100000000) << "nothing to come and no deadline";
}

TEST_F(HeadlessWaitTest, GoesToTheFirstScheduledInputOrPastTheDeadline)
{
    std::vector<int> ran;
    // Scheduled before the earlier input at 100.25, to show that they run by time and not in the
    // order they were added.
    injectAt(100.75, [&] {
        ran.push_back(2);
        injectKey("b");
    });
    injectAt(100.25, [&] { ran.push_back(1); });
    waitForInput(101.0);
    EXPECT_EQ(micros(), 100250000);
    EXPECT_EQ(ran, std::vector<int>{1}) << "an input that brings nothing still ends the wait";
    // The next input is due at 100.75, after this deadline, so it stays scheduled and the clock
    // stops one microsecond past 100.5.
    waitForInput(100.5);
    EXPECT_EQ(micros(), 100500001) << "the deadline comes first: just past it";
    EXPECT_EQ(pollKey(), "");
    waitForInput(NoDeadline);
    EXPECT_EQ(micros(), 100750000);
    EXPECT_EQ(pollKey(), "b");
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(HeadlessWaitTest, ScheduledInputIsTakenByTheFirstReadAfterItsTime)
{
    injectAt(100.01, [] { injectKey("c"); });
    injectAt(100.01, [] { injectMouse(3, 4, 1, 2); });
    EXPECT_EQ(pollKey(), "") << "not yet";
    // Brings the clock exactly to 100.01: an input is due at its time, not just after it. Reading
    // the key or the mouse is enough to take it in, without a wait.
    sleepMs(10);
    EXPECT_EQ(pollKey(), "c");
    int x = 0, y = 0, wheel = 0, buttons = 0;
    EXPECT_EQ(readMouse(x, y, wheel, buttons), 0);
    // Packs the four readings into the digits of one number: 3, 4, 1 and 2 make 3412.
    EXPECT_EQ(x * 1000 + y * 100 + wheel * 10 + buttons, 3412);
    // If this survived the reopening, the wait below would jump to 200. The clock itself goes on
    // from 100.01.
    injectAt(200.0, [] { injectKey("d"); });
    openHeadlessScreen(Width, Height);
    waitForInput(NoDeadline);
    EXPECT_EQ(micros(), 100010000) << "a fresh screen has nothing scheduled";
}

TEST(GraphicsLayerClosedTest, NothingWithoutAScreen)
{
    openHeadlessScreen(4, 4);
    injectKey("a");
    injectMouse(1, 1, 0, 1);
    closeScreen();
    int x = 0, y = 0, wheel = 0, buttons = 0;
    EXPECT_NE(readMouse(x, y, wheel, buttons), 0);
    EXPECT_EQ(buttons, -1);
    EXPECT_EQ(pollKey(), "");
    drawLine(0, 0, 3, 3, Red, LineKindFilled);
    drawText(0, 0, "A", Red);
    blendImage(0, 0, createImage(2, 2, 0xFFFFFFFF));
    // A width of 0 is how a capture tells that no screen is open.
    EXPECT_EQ(captureScreen().width, 0);
    // The key and the mouse reading from before the closing must not turn up on the new screen.
    openHeadlessScreen(4, 4);
    EXPECT_EQ(pollKey(), "");
    EXPECT_NE(readMouse(x, y, wheel, buttons), 0);
}

// Sides the window cannot have are refused before any surface is made,
// however much memory they would take.
TEST(GraphicsLayerClosedTest, OpenRefusesImpossibleSizesWithoutASurface)
{
    // Each side is wrong once beside a usable one, so both have to be checked. In the last pair
    // the product would overflow an int, so the sides must be tested before they are multiplied.
    const int sizes[][2] = {{0, 400}, {900, -1}, {16385, 1}, {1, 16385}, {INT_MAX, INT_MAX}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        EXPECT_FALSE(openScreen(size[0], size[1], 32));
        EXPECT_EQ(captureScreen().width, 0);
    }
}

} // namespace
