// Drawing straight on an image, with no screen of either form open: the
// shapes clip at the image's edges, and the layer's surface shows exactly
// what the same calls draw on a plain image.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "gfx/graphics_layer.h"
#include "gfx/raster.h"

namespace {

constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;

std::uint32_t pixelAt(const Image& image, int x, int y)
{
    return image.pixels[static_cast<std::size_t>(y * image.width + x)];
}

TEST(RasterTest, ShapesClipAtTheImagesEdgesWithNoScreen)
{
    // The shapes below must need nothing but the image, so no screen may be left open here.
    closeScreen();
    Image image = createImage(10, 6, 0);
    fillBox(image, -5, -5, 1, 1, Red);
    // The ends lie 2^32 - 1 apart, more than an int holds, so clipping must not rely on an int
    // difference.
    drawSegment(image, INT_MIN, 4, INT_MAX, 4, Green);
    // Both corners count as part of a box; here only the left edge, x 8, and the top edge, y 2,
    // reach the image.
    outlineBox(image, 8, 2, 20, 20, Red);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const bool box = x <= 1 && y <= 1;
            const bool outline = (x == 8 && y >= 2) || (y == 2 && x >= 8);
            // The outline is drawn last, so (8, 4) is red, while (9, 4) inside it stays green.
            const std::uint32_t expected = y == 4 && !outline ? Green : box || outline ? Red : 0;
            EXPECT_EQ(pixelAt(image, x, y), expected);
        }
}

TEST(RasterTest, TheLayerShowsWhatTheSameCallsDrawOnAPlainImage)
{
    Image tile = createImage(7, 5, 0x80FFFFFF);
    tile.pixels[3] = 0xFF0000FF;

    Image plain = createImage(40, 20, 0);
    fillBox(plain, 2, 3, 30, 12, Red);
    outlineBox(plain, 30, 18, 1, 1, Green);
    drawSegment(plain, -3, 25, 44, -2, 0x123456);
    drawGlyphs(plain, 5, 9, "Ab?", 0xFFFFFF);
    // The source corners are inclusive: 0, 0 to 6, 4 is the whole 7 by 5 tile, as blendImage draws
    // without corners.
    blendRect(plain, 33, 14, tile, 0, 0, 6, 4);
    blendRect(plain, 3, 2, tile, 2, 1, 5, 3);

    // The order matches the calls above, since shapes overlap and blending depends on what lies
    // beneath.
    openHeadlessScreen(40, 20);
    drawLine(2, 3, 30, 12, Red, LineKindFilled);
    drawLine(30, 18, 1, 1, Green, LineKindOutline);
    drawLine(-3, 25, 44, -2, 0x123456, LineKindLine);
    drawText(5, 9, "Ab?", 0xFFFFFF);
    blendImage(33, 14, tile);
    blendImage(3, 2, tile, 2, 1, 5, 3);
    const Image shown = captureScreen();
    closeScreen();

    EXPECT_EQ(shown.pixels, plain.pixels);
}

} // namespace
