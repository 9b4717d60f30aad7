// Tests of the bitmap reader: every accepted form built here byte by byte and,
// where ImageMagick can write it, by /usr/bin/convert; the alpha each form
// gives; cropping, small pictures and files cut short; and a table of broken
// headers that must leave the tile exactly at its fill.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/image.h"

namespace {

constexpr int TileWidth = 92;
constexpr int TileHeight = 28;
// Alpha 0 with a little blue. Opaque pictures decode to alpha 0xFF, so a pixel the decoder left
// alone cannot be mistaken for one it wrote.
constexpr std::uint32_t TileFill = 0x20;

using Bytes = std::vector<std::uint8_t>;

Image blankTile()
{
    return createImage(TileWidth, TileHeight, TileFill);
}

// Stores the low byte first, as BMP files do: 0x1234 becomes 34 12. The checked at() throws when a
// case patches beyond the end of the file instead of writing outside the vector.
void put16(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    put16(bytes, offset, value & 0xFFFF);
    put16(bytes, offset + 2, value >> 16);
}

// The lower three bytes fit an int once shifted, but the top byte is made unsigned first, because
// 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t get32(const Bytes& bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16) |
        static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

// ---- A small BMP writer ---------------------------------------------------

struct BmpForm {
    // 12 selects the core header, with 16-bit sizes and three-byte palette entries; other sizes
    // use the layout with 32-bit sizes and four-byte entries.
    std::uint32_t headerSize = 40;
    int bpp = 24;
    // 0 means plain rows and 3 means bit fields, where the masks say which bits belong to each
    // channel.
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks = {};   // R, G, B (, A): after a 40-byte header, else inside the header
    std::vector<std::uint32_t> palette = {}; // 0xRRGGBB
    // 0 stands for the full palette of the depth, so a palette with fewer entries has to give its
    // length here.
    std::uint32_t colourCount = 0;
    // Written as a negative height. Keep it false with a core header, whose branch does not record
    // the row order although the rows would still be turned round.
    bool topDown = false;
};

// `stored` holds each pixel's stored value (palette index or packed bits),
// the picture's top row first; rows are written in the form's order.
Bytes buildBitmap(const BmpForm& form, int width, int height, const std::vector<std::uint32_t>& stored)
{
    const bool core = form.headerSize == 12;
    // 14 bytes of file header come before the info header. Everything starts at zero, so fields
    // not written below, such as the image size at byte 34, stay 0.
    Bytes header(14 + form.headerSize, 0);
    header[0] = 'B';
    header[1] = 'M';
    put32(header, 14, form.headerSize);
    if (core) {
        put16(header, 18, static_cast<std::uint32_t>(width));
        put16(header, 20, static_cast<std::uint32_t>(height));
        put16(header, 22, 1);
        put16(header, 24, static_cast<std::uint32_t>(form.bpp));
    } else {
        put32(header, 18, static_cast<std::uint32_t>(width));
        // A top-down height is stored as two's complement: 3 rows become 0xFFFFFFFD.
        put32(header, 22, static_cast<std::uint32_t>(form.topDown ? -height : height));
        put16(header, 26, 1);
        put16(header, 28, static_cast<std::uint32_t>(form.bpp));
        put32(header, 30, form.compression);
        put32(header, 38, 2835);
        put32(header, 42, 2835);
        put32(header, 46, form.colourCount);
    }
    // A 40-byte header ends at byte 54, so each mask has to lengthen it by four bytes. Larger
    // headers already hold the masks at that same offset: the fourth one fills bytes 66 to 69,
    // which is exactly the end of a 56-byte header.
    for (std::size_t i = 0; i < form.masks.size(); ++i) {
        if (form.headerSize == 40)
            header.resize(header.size() + 4);
        put32(header, 54 + 4 * i, form.masks[i]);
    }
    // Palette entries are stored blue, green, red, and outside the core header a zero byte
    // follows, so 0x123456 is written as 56 34 12 00.
    for (std::uint32_t colour : form.palette) {
        header.push_back(static_cast<std::uint8_t>(colour));
        header.push_back(static_cast<std::uint8_t>(colour >> 8));
        header.push_back(static_cast<std::uint8_t>(colour >> 16));
        if (!core)
            header.push_back(0);
    }
    // Has to come after the masks and the palette are in place, because only then does the
    // header's length equal the offset of the pixel data.
    put32(header, 10, static_cast<std::uint32_t>(header.size()));

    // Rows are padded to a multiple of four bytes. For 5 pixels of 24 bits, (120 + 31) / 32 * 4
    // gives 16: 15 bytes of colour and one of padding.
    const std::size_t stride = (static_cast<std::size_t>(width) * form.bpp + 31) / 32 * 4;
    Bytes data(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Bottom-up files begin with the lowest row: in a picture of 3 rows, row 0 is stored as
        // row 2.
        const int storedRow = form.topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = stored.at(static_cast<std::size_t>(y * width + x));
            const std::size_t bit = static_cast<std::size_t>(x) * form.bpp;
            const std::size_t at = static_cast<std::size_t>(storedRow) * stride + bit / 8;
            // Below 8 bits several pixels share a byte, the leftmost in the highest bits, so
            // values are merged with |=. At 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0.
            // Stored values must fit the depth or they would spill into a neighbour. Deeper pixels
            // are written as whole bytes, lowest first.
            if (form.bpp < 8)
                data[at] |= static_cast<std::uint8_t>(value << (8 - form.bpp - bit % 8));
            else
                for (int i = 0; i < form.bpp / 8; ++i)
                    data[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    header.insert(header.end(), data.begin(), data.end());
    // The total length is known only once the pixel data has been appended.
    put32(header, 2, static_cast<std::uint32_t>(header.size()));
    return header;
}

// The tile a picture should give: its top left part over TileFill, with only
// the picture rows for which keepRow is true.
std::vector<std::uint32_t> expectedTile(const Image& picture, const std::function<bool(int)>& keepRow)
{
    std::vector<std::uint32_t> tile(TileWidth * TileHeight, TileFill);
    // The smaller of both sizes is used each way, so a larger picture is cut and a smaller one
    // leaves the fill around it.
    for (int y = 0; y < std::min(picture.height, TileHeight); ++y) {
        if (!keepRow(y))
            continue;
        for (int x = 0; x < std::min(picture.width, TileWidth); ++x)
            tile[static_cast<std::size_t>(y * TileWidth + x)] =
                picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
    }
    return tile;
}

// Keeps each row, for pictures that are expected to arrive whole.
std::vector<std::uint32_t> expectedTile(const Image& picture)
{
    return expectedTile(picture, [](int) { return true; });
}

std::string hex(std::uint32_t value)
{
    // Room for "0x", eight digits and the closing zero.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

::testing::AssertionResult tileIs(const Image& tile, const std::vector<std::uint32_t>& expected)
{
    // The size is compared first, because the loop below indexes the tile's pixels by the length
    // of the expected ones.
    if (tile.width != TileWidth || tile.height != TileHeight || tile.pixels.size() != expected.size())
        return ::testing::AssertionFailure() << "tile changed its size";
    // Stops at the first difference and turns the index back into a place: with rows of 92 pixels,
    // index 93 is reported as (1, 1).
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (tile.pixels[i] != expected[i])
            return ::testing::AssertionFailure() << "pixel (" << i % TileWidth << ", " << i / TileWidth << ") is "
                                                 << hex(tile.pixels[i]) << ", expected " << hex(expected[i]);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult tileIsBlank(const Image& tile)
{
    return tileIs(tile, std::vector<std::uint32_t>(TileWidth * TileHeight, TileFill));
}

// ---- Every accepted form, written here -----------------------------------

// A 5 x 3 picture (5 makes every depth pad its rows); pixel i takes sample
// i modulo the sample count: the value stored and the pixel it must give.
struct Sample {
    // A palette index or the packed bits, as they go into the file.
    std::uint32_t stored;
    // The result as 0xAARRGGBB.
    std::uint32_t pixel;
};

struct FormCase {
    const char* name;
    BmpForm form;
    std::vector<Sample> samples;
};

constexpr int SampleWidth = 5;
constexpr int SampleHeight = 3;

// Multiples of one colour whose channels do not overflow into each other: entry 15 is 0xF0E1A5.
// All entries differ, so a wrong index shows up as a wrong colour.
std::vector<std::uint32_t> sixteenColours()
{
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < 16; ++i)
        palette.push_back(i * 0x100F0Bu);
    return palette;
}

// The table also fixes where alpha comes from. Palette, 16-bit and 24-bit pixels are opaque, even
// with an alpha mask at 16 bits. Uncompressed 32-bit pixels use their fourth byte. 32-bit bit
// fields take alpha from its mask only in the 108-byte and 124-byte headers and get 0 in the
// smaller ones, or when that mask is 0. A palette index beyond the given colours becomes opaque
// black.
const std::vector<FormCase>& formCases()
{
    // Narrow channels are widened so that the full value becomes 255: in five bits 1 gives 0x08,
    // 16 gives 0x84 and 31 gives 0xFF; in two bits 1 gives 0x55. Wider ones keep their top eight
    // bits, so 4 in a ten-bit channel gives 1. A mask with a gap counts from its highest to its
    // lowest bit: 0x80A000F5 under 0x00F0000F leaves 0x00A00005, whose top eight of 24 bits are
    // 0xA0. Channels may share bits, and one without bits gives 0.
    static const std::vector<FormCase> cases = {
        {"core header, 24 bits",
         {.headerSize = 12},
         {{0x123456, 0xFF123456}, {0xFEDCBA, 0xFFFEDCBA}, {0x000000, 0xFF000000}, {0xFFFFFF, 0xFFFFFFFF}}},
        {"core header, 8-bit palette",
         {.headerSize = 12, .bpp = 8, .palette = std::vector<std::uint32_t>(256, 0x0000FF)},
         {{0, 0xFF0000FF}, {255, 0xFF0000FF}}},
        {"core header, 4-bit palette",
         {.headerSize = 12, .bpp = 4, .palette = sixteenColours()},
         {{0, 0xFF000000}, {1, 0xFF100F0B}, {15, 0xFFF0E1A5}, {7, 0xFF70694D}}},
        {"1 bit",
         {.bpp = 1, .palette = {0x123456, 0xABCDEF}},
         {{1, 0xFFABCDEF}, {0, 0xFF123456}, {1, 0xFFABCDEF}, {1, 0xFFABCDEF}}},
        {"4 bits",
         {.bpp = 4, .palette = sixteenColours()},
         {{3, 0xFF302D21}, {15, 0xFFF0E1A5}, {0, 0xFF000000}, {8, 0xFF807858}}},
        {"4 bits, 3 colours given",
         {.bpp = 4, .palette = {0x112233, 0x445566, 0x778899}, .colourCount = 3},
         {{2, 0xFF778899}, {3, 0xFF000000}, {15, 0xFF000000}, {0, 0xFF112233}}},
        {"8 bits, 20 colours given",
         {.bpp = 8, .palette = std::vector<std::uint32_t>(20, 0xC0FFEE), .colourCount = 20},
         {{19, 0xFFC0FFEE}, {20, 0xFF000000}, {255, 0xFF000000}, {0, 0xFFC0FFEE}}},
        {"16 bits, default 5-5-5",
         {.bpp = 16},
         {{0x7C00, 0xFFFF0000},
          {0x03E0, 0xFF00FF00},
          {0x001F, 0xFF0000FF},
          {0x4210, 0xFF848484},
          {0xFFFF, 0xFFFFFFFF},
          {0x8000, 0xFF000000}}},
        {"16 bits, bit fields 5-6-5",
         {.bpp = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
         {{0xF800, 0xFFFF0000},
          {0x07E0, 0xFF00FF00},
          {0x001F, 0xFF0000FF},
          {0x8410, 0xFF848284},
          {0x0020, 0xFF000400}}},
        {"16 bits, bit fields with alpha in a 124-byte header", // 16-bit files are opaque
         {.headerSize = 124, .bpp = 16, .compression = 3, .masks = {0x0F00, 0x00F0, 0x000F, 0xF000}},
         {{0x0F00, 0xFFFF0000}, {0x1234, 0xFF223344}, {0xF000, 0xFF000000}}},
        {"24 bits", {}, {{0x123456, 0xFF123456}, {0xFEDCBA, 0xFFFEDCBA}, {0x00FF00, 0xFF00FF00}}},
        {"24 bits, 124-byte header", {.headerSize = 124}, {{0x123456, 0xFF123456}, {0x0000FF, 0xFF0000FF}}},
        {"32 bits: the fourth byte is alpha",
         {.bpp = 32},
         {{0x80123456, 0x80123456}, {0x00FFFFFF, 0x00FFFFFF}, {0xFF000000, 0xFF000000}, {0x01ABCDEF, 0x01ABCDEF}}},
        {"32 bits in a 124-byte header, no compression",
         {.headerSize = 124, .bpp = 32},
         {{0x80123456, 0x80123456}, {0x00FFFFFF, 0x00FFFFFF}}},
        {"32-bit bit fields after a 40-byte header: alpha 0",
         {.bpp = 32, .compression = 3, .masks = {0x00FF0000, 0x0000FF00, 0x000000FF}},
         {{0xFF123456, 0x00123456}, {0x00ABCDEF, 0x00ABCDEF}}},
        {"32-bit bit fields in a 52-byte header: alpha 0",
         {.headerSize = 52, .bpp = 32, .compression = 3, .masks = {0x000000FF, 0x0000FF00, 0x00FF0000}},
         {{0xFF123456, 0x00563412}}},
        {"32-bit bit fields in a 56-byte header: alpha 0",
         {.headerSize = 56, .bpp = 32, .compression = 3, .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
         {{0xFF123456, 0x00123456}}},
        {"32-bit bit fields in a 108-byte header: alpha from its mask",
         {.headerSize = 108, .bpp = 32, .compression = 3, .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
         {{0xFF123456, 0xFF123456}, {0x40ABCDEF, 0x40ABCDEF}, {0x00FFFFFF, 0x00FFFFFF}}},
        {"32-bit bit fields in a 124-byte header: alpha from its mask",
         {.headerSize = 124, .bpp = 32, .compression = 3, .masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}},
         {{0x12345680, 0x80123456}, {0xABCDEF00, 0x00ABCDEF}}},
        {"32-bit bit fields, no alpha mask in a 124-byte header",
         {.headerSize = 124, .bpp = 32, .compression = 3, .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
         {{0xFF123456, 0x00123456}}},
        {"32-bit bit fields, 10-bit channels keep their top 8 bits",
         {.headerSize = 124, .bpp = 32, .compression = 3, .masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
         {{0xFFFFFFFF, 0xFFFFFFFF}, {0x40000000, 0x55000000}, {0x00000004, 0x00000001}, {0x2AA00000, 0x00AA0000}}},
        {"32-bit bit fields, odd masks",
         {.headerSize = 124, .bpp = 32, .compression = 3, .masks = {0x00F0000F, 0xFFFFFFFF, 0x000000F0, 0x80000000}},
         {{0x80A000F5, 0xFFA080FF}, {0x12345678, 0x00301277}}},
        {"32-bit bit fields, overlapping masks",
         {.headerSize = 124, .bpp = 32, .compression = 3, .masks = {0x0000FF00, 0x0000FF00, 0x0000FF00, 0x0000FF00}},
         {{0x80123456, 0x34343434}}},
        {"32-bit bit fields, one channel without bits",
         {.headerSize = 108, .bpp = 32, .compression = 3, .masks = {0, 0x0000FF00, 0x000000FF, 0xFF000000}},
         {{0xFF123456, 0xFF003456}}},
        {"5-bit channels widened to 8 bits",
         {.bpp = 16, .compression = 3, .masks = {0x7C00, 0x03E0, 0x001F}},
         {{0x0421, 0xFF080808}, {0x2108, 0xFF424242}, {0x3DEF, 0xFF7B7B7B}, {0x7BDE, 0xFFF7F7F7}}},
    };
    return cases;
}

// Builds both sides of a case in one pass, the values to store in the file and the picture they
// must decode to, so the two cannot fall out of step. Anything already in stored is dropped.
Image samplePicture(const FormCase& c, std::vector<std::uint32_t>& stored)
{
    Image picture = createImage(SampleWidth, SampleHeight, 0);
    stored.clear();
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // With four samples, pixel 5 takes sample 1, so a row of five pixels starts one sample
        // further on than the row above.
        const Sample& sample = c.samples[i % c.samples.size()];
        stored.push_back(sample.stored);
        picture.pixels[i] = sample.pixel;
    }
    return picture;
}

TEST(BitmapForms, EveryAcceptedFormGivesItsPixels)
{
    for (const FormCase& c : formCases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> stored;
        const Image picture = samplePicture(c, stored);
        // A new tile for each form, so pixels left from the form before cannot hide a decoder that
        // writes nothing.
        Image tile = blankTile();
        EXPECT_TRUE(decodeBitmap(buildBitmap(c.form, SampleWidth, SampleHeight, stored), tile));
        EXPECT_TRUE(tileIs(tile, expectedTile(picture)));
    }
}

TEST(BitmapForms, TopDownAndBottomUpGiveTheSameTile)
{
    for (const FormCase& c : formCases()) {
        if (c.form.headerSize == 12) // the core header has no sign for its height
            continue;
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> stored;
        samplePicture(c, stored);
        BmpForm topDown = c.form;
        topDown.topDown = true;
        const Bytes bottomUpFile = buildBitmap(c.form, SampleWidth, SampleHeight, stored);
        const Bytes topDownFile = buildBitmap(topDown, SampleWidth, SampleHeight, stored);
        // Equal files would make the comparison below prove nothing. The height's sign alone
        // already sets them apart.
        ASSERT_NE(bottomUpFile, topDownFile);
        Image fromBottomUp = blankTile();
        Image fromTopDown = blankTile();
        EXPECT_TRUE(decodeBitmap(bottomUpFile, fromBottomUp));
        EXPECT_TRUE(decodeBitmap(topDownFile, fromTopDown));
        EXPECT_TRUE(tileIs(fromTopDown, fromBottomUp.pixels));
    }
}

TEST(BitmapForms, ThirtyTwoBitFileWithZeroFourthBytesPaintsNothing)
{
    // Colour bits are set while the fourth byte is 0. The decoder must pass on exactly that, with
    // alpha 0, and not take the picture for an opaque one.
    const std::vector<std::uint32_t> stored(TileWidth * TileHeight, 0x00FF8040);
    Image tile = blankTile();
    EXPECT_TRUE(decodeBitmap(buildBitmap({.bpp = 32}, TileWidth, TileHeight, stored), tile));
    // ASSERT ends the test at the first wrong pixel, where EXPECT could report all 2576 of them.
    for (std::uint32_t pixel : tile.pixels)
        ASSERT_EQ(pixel, 0x00FF8040u);
}

// ---- Picture size and files cut short -------------------------------------

// A 24-bit picture whose every pixel tells where it stands.
Image placePicture(int width, int height, std::vector<std::uint32_t>& stored)
{
    Image picture = createImage(width, height, 0);
    stored.clear();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Puts x into green and y into blue, so a shifted or swapped row is visible in the
            // value. It works for sizes up to 256 each way; beyond that x would run into red and y
            // into green.
            const std::uint32_t colour = static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
            stored.push_back(colour);
            picture.pixels[static_cast<std::size_t>(y * width + x)] = 0xFF000000u | colour;
        }
    return picture;
}

TEST(BitmapSize, LargerPictureIsCutAtTheRightAndBottom)
{
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        std::vector<std::uint32_t> stored;
        const Image picture = placePicture(100, 30, stored);
        Image tile = blankTile();
        EXPECT_TRUE(decodeBitmap(buildBitmap({.topDown = topDown}, 100, 30, stored), tile));
        EXPECT_TRUE(tileIs(tile, expectedTile(picture)));
        // The last tile pixel must come from column 91 and row 27 of the picture, so the cut falls
        // on the right and at the bottom in both row orders.
        EXPECT_EQ(tile.pixels.back(), 0xFF000000u | 91u << 8 | 27u);
    }
}

TEST(BitmapSize, SmallerPictureFillsOnlyTheTopLeft)
{
    std::vector<std::uint32_t> stored;
    const Image picture = placePicture(50, 10, stored);
    Image tile = blankTile();
    EXPECT_TRUE(decodeBitmap(buildBitmap({}, 50, 10, stored), tile));
    EXPECT_TRUE(tileIs(tile, expectedTile(picture)));
    // The last pixel inside the picture, followed by its neighbours to the right and below, which
    // must still hold the fill.
    EXPECT_EQ(tile.pixels[9 * TileWidth + 49], 0xFF000000u | 49u << 8 | 9u);
    EXPECT_EQ(tile.pixels[9 * TileWidth + 50], TileFill);
    EXPECT_EQ(tile.pixels[10 * TileWidth + 49], TileFill);
}

TEST(BitmapSize, DecodesIntoImagesOfAnySize)
{
    std::vector<std::uint32_t> stored;
    placePicture(5, 4, stored);
    // Wider than the usual tile and only two rows high: the decoder has to step by the target's
    // own width, here 300, and drop the lower two of the four picture rows.
    Image wide = createImage(300, 2, TileFill);
    EXPECT_TRUE(decodeBitmap(buildBitmap({}, 5, 4, stored), wide));
    EXPECT_EQ(wide.pixels[1 * 300 + 4], 0xFF000000u | 4u << 8 | 1u);
    EXPECT_EQ(wide.pixels[1 * 300 + 5], TileFill);

    Image broken; // says 2 x 2 but holds no pixels
    broken.width = 2;
    broken.height = 2;
    // The size fields promise four pixels but the vector has none, so the decoder must compare
    // both before it writes and refuse.
    EXPECT_FALSE(decodeBitmap(buildBitmap({}, 5, 4, stored), broken));
    EXPECT_TRUE(broken.pixels.empty());
    Image empty;
    EXPECT_FALSE(decodeBitmap(buildBitmap({}, 5, 4, stored), empty));
}

TEST(BitmapTruncated, BottomUpFileKeepsTheLowestRows)
{
    std::vector<std::uint32_t> stored;
    const Image picture = placePicture(TileWidth, TileHeight, stored);
    Bytes file = buildBitmap({}, TileWidth, TileHeight, stored);
    const std::size_t rowBytes = TileWidth * 3; // 276: no padding
    // Ten whole rows and half of an eleventh remain: 54 + 2760 + 138 = 2952 bytes. The half row
    // must not be drawn.
    file.resize(get32(file, 10) + 10 * rowBytes + rowBytes / 2);
    Image tile = blankTile();
    // False here does not mean an untouched tile: rows that were read whole are drawn although the
    // file is reported as damaged.
    EXPECT_FALSE(decodeBitmap(file, tile));
    // The file starts with the bottom row, so the ten rows that survive are picture rows 18 to 27.
    EXPECT_TRUE(tileIs(tile, expectedTile(picture, [](int y) { return y >= TileHeight - 10; })));
}

TEST(BitmapTruncated, TopDownFileKeepsTheTopRows)
{
    std::vector<std::uint32_t> stored;
    const Image picture = placePicture(7, TileHeight, stored);
    Bytes file = buildBitmap({.topDown = true}, 7, TileHeight, stored);
    // The fifth row keeps 20 of its 21 colour bytes. One missing byte is enough to leave out the
    // whole row, so only rows 0 to 3 appear.
    file.resize(get32(file, 10) + 4 * 24 + 20); // rows of 21 bytes padded to 24
    Image tile = blankTile();
    EXPECT_FALSE(decodeBitmap(file, tile));
    EXPECT_TRUE(tileIs(tile, expectedTile(picture, [](int y) { return y < 4; })));
}

TEST(BitmapTruncated, MissingPaddingAfterTheLastRowIsNoLoss)
{
    std::vector<std::uint32_t> stored;
    const Image picture = placePicture(5, 3, stored);
    Bytes file = buildBitmap({.topDown = true}, 5, 3, stored);
    // Only padding is lost and each pixel is still there, so this must count as a complete file. A
    // check that asked for full strides would wrongly refuse it.
    file.pop_back(); // 5 pixels of 3 bytes are padded by one byte
    Image tile = blankTile();
    EXPECT_TRUE(decodeBitmap(file, tile));
    EXPECT_TRUE(tileIs(tile, expectedTile(picture)));
}

TEST(BitmapTruncated, HeaderWithoutAnyRowChangesNothing)
{
    std::vector<std::uint32_t> stored;
    placePicture(TileWidth, TileHeight, stored);
    Bytes file = buildBitmap({}, TileWidth, TileHeight, stored);
    // 200 of the 276 bytes of the first stored row: the header is valid, but there is no whole row
    // to draw.
    file.resize(get32(file, 10) + 200);
    Image tile = blankTile();
    EXPECT_FALSE(decodeBitmap(file, tile));
    EXPECT_TRUE(tileIsBlank(tile));
}

// ---- Broken headers --------------------------------------------------------

struct BrokenCase {
    const char* name;
    BmpForm form;
    // Changes the bytes of a valid file in place, either patching fields or altering the length.
    std::function<void(Bytes&)> spoil;
};

std::vector<std::uint32_t> bitFieldMasks()
{
    return {0x00FF0000, 0x0000FF00, 0x000000FF};
}

TEST(BitmapBroken, EveryBrokenHeaderLeavesTheTileAtItsFill)
{
    const BmpForm info{};
    const BmpForm core{.headerSize = 12};
    // The count of 16 matches the palette. Setting it to 0 later asks for 256 entries, 1024 bytes,
    // while the whole file has only 142.
    const BmpForm palette8{.bpp = 8, .palette = sixteenColours(), .colourCount = 16};
    const BmpForm fields40{.bpp = 32, .compression = 3, .masks = bitFieldMasks()};
    // A core header has no colour count, so 8 bits need all 256 entries of three bytes. The case
    // that cuts the file at 26 + 600 bytes leaves only 200 of them.
    const BmpForm core8{.headerSize = 12, .bpp = 8, .palette = std::vector<std::uint32_t>(256, 0xFFFFFF)};
    const BmpForm fields124{
        .headerSize = 124, .bpp = 32, .compression = 3, .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}};
    // Both headers keep the red, green and blue masks at bytes 54 to 65.
    const auto zeroMasks = [](Bytes& b) {
        // In the 124-byte header the alpha mask at byte 66 stays set, so the file must be refused
        // for its empty colour masks even though alpha still has bits.
        put32(b, 54, 0);
        put32(b, 58, 0);
        put32(b, 62, 0);
    };
    // The patched offsets follow the layouts of buildBitmap: planes at byte 26 and depth at 28, or
    // 22 and 24 in a core header. INT_MIN has a case of its own because its negation does not fit
    // an int, so a decoder that simply turned a top-down height round would overflow.
    const std::vector<BrokenCase> cases = {
        {"bad magic", info, [](Bytes& b) { b[1] = 'A'; }},
        {"header size 41", info, [](Bytes& b) { put32(b, 14, 41); }},
        {"header size 64", info, [](Bytes& b) { put32(b, 14, 64); }},
        {"header size 0", info, [](Bytes& b) { put32(b, 14, 0); }},
        {"header longer than the file", info,
         [](Bytes& b) {
             // A header of this size would end at byte 138, past the 100 bytes that are left.
             put32(b, 14, 124);
             b.resize(100);
         }},
        {"planes 2", info, [](Bytes& b) { put16(b, 26, 2); }},
        {"planes 0, core header", core, [](Bytes& b) { put16(b, 22, 0); }},
        {"bpp 7", info, [](Bytes& b) { put16(b, 28, 7); }},
        {"bpp 0", info, [](Bytes& b) { put16(b, 28, 0); }},
        {"bpp 64", info, [](Bytes& b) { put16(b, 28, 64); }},
        {"bpp 2, core header", core, [](Bytes& b) { put16(b, 24, 2); }},
        {"compression 1 (RLE8)", palette8, [](Bytes& b) { put32(b, 30, 1); }},
        {"compression 2 (RLE4)", palette8,
         [](Bytes& b) {
             // The depth is set to 4 as well, because this run-length form belongs to 4-bit
             // pixels; the refusal then rests on the compression and not on a mismatched depth.
             put16(b, 28, 4);
             put32(b, 30, 2);
         }},
        {"compression 4 (JPEG)", info, [](Bytes& b) { put32(b, 30, 4); }},
        {"compression 5 (PNG)", info, [](Bytes& b) { put32(b, 30, 5); }},
        {"compression 6 (alpha bit fields)", fields40, [](Bytes& b) { put32(b, 30, 6); }},
        {"bit fields with 24 bits", fields40, [](Bytes& b) { put16(b, 28, 24); }},
        {"bit fields with 8 bits", palette8, [](Bytes& b) { put32(b, 30, 3); }},
        {"width 0", info, [](Bytes& b) { put32(b, 18, 0); }},
        {"width 0, core header", core, [](Bytes& b) { put16(b, 18, 0); }},
        {"negative width", info, [](Bytes& b) { put32(b, 18, static_cast<std::uint32_t>(-5)); }},
        {"huge width", info, [](Bytes& b) { put32(b, 18, 16385); }},
        {"height 0", info, [](Bytes& b) { put32(b, 22, 0); }},
        {"huge height", info, [](Bytes& b) { put32(b, 22, 16385); }},
        {"huge top-down height", info, [](Bytes& b) { put32(b, 22, static_cast<std::uint32_t>(-16385)); }},
        {"height INT_MIN", info, [](Bytes& b) { put32(b, 22, static_cast<std::uint32_t>(INT_MIN)); }},
        {"stride overflow", info,
         [](Bytes& b) {
             // At 32 bits a pixel, a row of this width has about 2^36 bits, which would wrap round
             // in 32-bit arithmetic and could come out as a small stride.
             put32(b, 18, 0x7FFFFFFF);
             put16(b, 28, 32);
         }},
        {"offset beyond the file", info, [](Bytes& b) { put32(b, 10, static_cast<std::uint32_t>(b.size() + 100)); }},
        {"offset at the end of the file", info, [](Bytes& b) { put32(b, 10, static_cast<std::uint32_t>(b.size())); }},
        {"offset 0xFFFFFFFF", info, [](Bytes& b) { put32(b, 10, 0xFFFFFFFF); }},
        {"offset inside the header", info, [](Bytes& b) { put32(b, 10, 20); }},
        {"offset inside the masks", fields40, [](Bytes& b) { put32(b, 10, 58); }},
        {"palette beyond the file", palette8, [](Bytes& b) { put32(b, 46, 0); }},
        {"palette of the core header beyond the file", core8, [](Bytes& b) { b.resize(26 + 3 * 200); }},
        {"colour count huge", palette8, [](Bytes& b) { put32(b, 46, 0xFFFFFFFF); }},
        {"colour count 257 in a long file", palette8,
         [](Bytes& b) {
             put32(b, 46, 257);
             // Makes room for 257 entries of four bytes, 1028 in all, so that running past the end
             // of the file is no longer a reason to refuse and the count itself must be.
             b.resize(b.size() + 2000);
         }},
        {"zero masks after a 40-byte header", fields40, zeroMasks},
        {"zero colour masks in a 124-byte header", fields124, zeroMasks},
        {"masks beyond the file", fields40, [](Bytes& b) { b.resize(60); }},
        {"file of 10 bytes", info, [](Bytes& b) { b.resize(10); }},
        {"file ends in the header", info, [](Bytes& b) { b.resize(30); }},
        {"file ends after the header", info, [](Bytes& b) { b.resize(54); }},
        {"empty file", info, [](Bytes& b) { b.clear(); }},
    };
    // The value 1 is a valid index in both palettes used here and an ordinary colour elsewhere, so
    // it suits each form.
    std::vector<std::uint32_t> stored(SampleWidth * SampleHeight, 1);
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = buildBitmap(c.form, SampleWidth, SampleHeight, stored);
        Image good = blankTile();
        // Shows that the form decodes before it is spoilt; without this, a fault in the writer
        // could pass for a correct refusal.
        ASSERT_TRUE(decodeBitmap(file, good)) << "the unspoilt file must be valid";
        c.spoil(file);
        Image tile = blankTile();
        EXPECT_FALSE(decodeBitmap(file, tile));
        EXPECT_TRUE(tileIsBlank(tile));
    }
}

// ---- Files ---------------------------------------------------------------

// A fresh temporary directory as the working directory for one test.
class BitmapFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        // A writable array, because mkdtemp replaces the six X characters in place with the name
        // it has created.
        char name[] = "/tmp/bitmap_test.XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
        std::filesystem::current_path(dir_);
    }

    void TearDown() override
    {
        // Goes back first, so that the process does not stay in a directory that is about to be
        // deleted.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    static void writeFile(const std::string& name, const Bytes& bytes)
    {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A file that cannot be opened gives an empty vector and no error, so callers check the size
    // before they read fields.
    static Bytes readFile(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

TEST_F(BitmapFiles, LoadsAFileFromTheWorkingDirectory)
{
    std::vector<std::uint32_t> stored;
    const Image picture = placePicture(TileWidth, TileHeight, stored);
    writeFile("1.bmp", buildBitmap({}, TileWidth, TileHeight, stored));
    Image tile = blankTile();
    EXPECT_TRUE(loadBitmap("1.bmp", tile));
    EXPECT_TRUE(tileIs(tile, expectedTile(picture)));
}

TEST_F(BitmapFiles, UnreadableFilesLeaveTheTileAtItsFill)
{
    writeFile("empty.bmp", {});
    // The magic bytes are right but the file ends within the 14-byte file header.
    writeFile("short.bmp", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0});
    // On Linux a directory can be opened like a file, and only reading from it fails, so checking
    // the open alone would not be enough.
    std::filesystem::create_directory("dir.bmp");
    for (const char* name : {"missing.bmp", "empty.bmp", "short.bmp", "dir.bmp", ""}) {
        SCOPED_TRACE(name);
        Image tile = blankTile();
        EXPECT_FALSE(loadBitmap(name, tile));
        EXPECT_TRUE(tileIsBlank(tile));
    }
}

TEST_F(BitmapFiles, FileBeyondTheSizeCapIsNotRead)
{
    std::vector<std::uint32_t> stored;
    placePicture(TileWidth, TileHeight, stored);
    const Bytes file = buildBitmap({}, TileWidth, TileHeight, stored);
    writeFile("fits.bmp", file);
    writeFile("big.bmp", file);
    // Growing a file fills it with zero bytes. This one is exactly 64 MiB, 67108864 bytes, and
    // must still load with the extra bytes after the pixels ignored; the other is one byte longer
    // and must be refused.
    std::filesystem::resize_file("fits.bmp", 64u << 20);
    std::filesystem::resize_file("big.bmp", (64u << 20) + 1);
    Image fits = blankTile();
    EXPECT_TRUE(loadBitmap("fits.bmp", fits));
    EXPECT_FALSE(tileIsBlank(fits));
    Image big = blankTile();
    EXPECT_FALSE(loadBitmap("big.bmp", big));
    EXPECT_TRUE(tileIsBlank(big));
}

// ---- Files written by ImageMagick -----------------------------------------

constexpr const char* Convert = "/usr/bin/convert";
// These two must agree with the 7x5 in the convert command, since raw RGBA data carries no size of
// its own.
constexpr int MagickWidth = 7;
constexpr int MagickHeight = 5;

// A 7 x 5 picture as 0xAARRGGBB; pixel i takes colours[i % count].
Image magickPicture(const std::vector<std::uint32_t>& colours)
{
    Image picture = createImage(MagickWidth, MagickHeight, 0);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = colours[i % colours.size()];
    return picture;
}

// Each channel is 0 or 255, values that survive the reduction to 5 or 6 bits and back unchanged.
// Eight colours also fit a 4-bit palette.
std::vector<std::uint32_t> primaries()
{
    return {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
}

// One colour for each of the 35 pixels, too many for 4 bits, so the palette needs 8. The largest
// sum, for i = 34, is 16750570, still below 2^24, so it does not reach the alpha byte.
std::vector<std::uint32_t> manyColours()
{
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 0; i < MagickWidth * MagickHeight; ++i)
        colours.push_back(0xFF000000u | (i * 0x070B0D + 0x102030));
    return colours;
}

std::vector<std::uint32_t> translucentPrimaries()
{
    std::vector<std::uint32_t> colours;
    const std::uint32_t alphas[] = {0xFF, 0x80, 0x00, 0x40, 0xC3, 0x01};
    const std::vector<std::uint32_t> base = primaries();
    // The two lists have different lengths, so colours and alphas pair up in changing ways: entry
    // 9 takes alpha 0x40 and green and becomes 0x4000FF00.
    for (std::size_t i = 0; i < base.size() * 6; ++i)
        colours.push_back(alphas[i % 6] << 24 | (base[i % base.size()] & 0xFFFFFF));
    return colours;
}

// Two distinct colours, so one bit is enough. The pattern of three does not divide the row of
// seven, and neighbouring rows therefore differ.
std::vector<std::uint32_t> twoColours()
{
    return {0xFF102030, 0xFF102030, 0xFFE0C0A0};
}

// Takes the picture by value, so the caller's copy keeps its alpha.
Image opaque(Image picture)
{
    for (std::uint32_t& pixel : picture.pixels)
        pixel |= 0xFF000000u;
    return picture;
}

struct MagickCase {
    const char* name;
    std::vector<std::uint32_t> colours;
    const char* options; // between the source and the output file
    std::uint32_t headerSize;
    int bpp;
    std::uint32_t compression; // 0xFFFF: a core header has none
    bool alpha;                // the tile keeps the picture's alpha
};

TEST_F(BitmapFiles, FilesWrittenByImageMagick)
{
    // The tool is optional on the machine; without it the test is reported as skipped and not as
    // failed.
    if (::access(Convert, X_OK) != 0)
        GTEST_SKIP() << Convert << " is not installed";
    const std::vector<MagickCase> cases = {
        {"core header, 24 bits", manyColours(), "-alpha off -type truecolor BMP2:", 12, 24, 0xFFFF, false},
        {"core header, 4-bit palette", primaries(), "-alpha off -type palette BMP2:", 12, 4, 0xFFFF, false},
        {"1 bit", twoColours(), "-alpha off -type palette BMP3:", 40, 1, 0, false},
        {"4 bits", primaries(), "-alpha off -type palette BMP3:", 40, 4, 0, false},
        {"8 bits", manyColours(), "-alpha off -type palette -compress none BMP3:", 40, 8, 0, false},
        {"24 bits", manyColours(), "-alpha off -type truecolor BMP3:", 40, 24, 0, false},
        {"24 bits, 124-byte header", manyColours(), "-alpha off -type truecolor BMP:", 124, 24, 0, false},
        {"16 bits 5-6-5", primaries(), "-alpha off -define bmp:subtype=RGB565 BMP:", 124, 16, 3, false},
        {"16 bits 5-5-5", primaries(), "-alpha off -define bmp:subtype=RGB555 BMP:", 124, 16, 3, false},
        {"16 bits 1-5-5-5, opaque all the same", translucentPrimaries(), "-define bmp:subtype=ARGB1555 BMP:", 124, 16,
         3, false},
        {"32 bits, fourth byte alpha", translucentPrimaries(), "-define bmp3:alpha=true BMP3:", 40, 32, 0, true},
        {"32-bit bit fields, 108-byte header", translucentPrimaries(), "-intent Undefined BMP:", 108, 32, 3, true},
        {"32-bit bit fields, 124-byte header", translucentPrimaries(), "BMP:", 124, 32, 3, true},
    };
    for (const MagickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image picture = magickPicture(c.colours);
        Bytes rgba;
        // The raw input wants red, green, blue, alpha for each pixel, hence the shifts 16, 8, 0
        // and 24 on 0xAARRGGBB.
        for (std::uint32_t pixel : picture.pixels)
            for (int shift : {16, 8, 0, 24})
                rgba.push_back(static_cast<std::uint8_t>(pixel >> shift));
        writeFile("source.rgba", rgba);
        // Without this, a run that wrote nothing could leave the file of the case before to be
        // read in its place.
        std::remove("out.bmp");
        // The options end in a format prefix such as "BMP3:", and the file name is joined to it
        // without a space, because convert reads prefix and name as one argument.
        const std::string command =
            std::string(Convert) + " -size 7x5 -depth 8 RGBA:source.rgba " + c.options + "out.bmp";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const Bytes file = readFile("out.bmp");
        ASSERT_GE(file.size(), 54u);
        // The form is checked before decoding: if the tool chose another header, the case would
        // pass or fail for something it was not meant to test.
        ASSERT_EQ(get32(file, 14), c.headerSize) << "ImageMagick wrote another form";
        ASSERT_EQ(c.headerSize == 12 ? file[24] : file[28], c.bpp);
        // 0xFFFF marks the core header, where byte 30 already belongs to the palette or the
        // pixels.
        if (c.compression != 0xFFFF) {
            ASSERT_EQ(get32(file, 30), c.compression);
        }

        Image tile = blankTile();
        EXPECT_TRUE(loadBitmap("out.bmp", tile));
        // Where alpha is not kept, the expected picture is made opaque first, as in the 1-5-5-5
        // case, whose source is translucent.
        EXPECT_TRUE(tileIs(tile, expectedTile(c.alpha ? picture : opaque(picture))));
    }
}

TEST_F(BitmapFiles, RunLengthFilesWrittenByImageMagickAreRefused)
{
    if (::access(Convert, X_OK) != 0)
        GTEST_SKIP() << Convert << " is not installed";
    const std::string command = std::string(Convert) + " -size 30x20 gradient:red-blue -type palette BMP3:rle.bmp";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Bytes file = readFile("rle.bmp");
    ASSERT_GE(file.size(), 54u);
    // Confirms that the rows really are run-length coded, so the refusal below is for the
    // compression.
    ASSERT_EQ(get32(file, 30), 1u) << "ImageMagick wrote no RLE8 file";
    Image tile = blankTile();
    EXPECT_FALSE(loadBitmap("rle.bmp", tile));
    EXPECT_TRUE(tileIsBlank(tile));
}

} // namespace
