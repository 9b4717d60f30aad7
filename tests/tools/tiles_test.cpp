// Checks of the tiles shipped in data/, copied into a scratch folder and read
// there by the game's own tile loader: the file form of each role, the alpha
// that form gives, the plain colour band that the goal strip copies, how far
// apart the eight piece colours lie (also to colour-blind eyes), the marks
// that tell them apart without colour, and that a target slot still shows its
// colour around an Extended piece of another colour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "view/game_window.h"

namespace {

namespace fs = std::filesystem;

struct TileFile {
    std::string name;
    int number;       // in the tile set
    int bitsPerPixel; // the form the role needs
};

// The single list of tiles under test: 8 x 3 coloured ones and 3 plain ones, 27 in all. The
// fixture copies exactly these files and the form test walks the same list, so a new tile must be
// added here to be covered.
std::vector<TileFile> allTileFiles()
{
    std::vector<TileFile> files;
    for (int c = 1; c <= 8; ++c) {
        const std::string digit = std::to_string(c);
        files.push_back({digit + ".bmp", pieceTile(c), 24});
        files.push_back({"a" + digit + ".bmp", overlayPieceTile(c), 32});
        files.push_back({"c" + digit + ".bmp", targetTile(c), 24});
    }
    files.push_back({"b1.bmp", baseTile, 32});
    files.push_back({"b2.bmp", emptySlotTile, 24});
    files.push_back({"b3.bmp", topTile, 32});
    return files;
}

// Pixels hold alpha in the top byte, above red, green and blue: 0x80FF0000 has alpha 128.
std::uint32_t alphaOf(std::uint32_t p)
{
    return p >> 24;
}
std::uint32_t rgbOf(std::uint32_t p)
{
    return p & 0xFFFFFF;
}

// A colour in CIE L*a*b*, where l runs from 0 for black to 100 for white and a and b carry the
// hue.
struct Lab {
    double l, a, b;
};

// Turns an sRGB channel of 0 to 255 into linear light of 0 to 1. Very dark values use the straight
// part of the curve: 10 / 255 is about 0.039 and is divided, 11 / 255 is about 0.043 and takes the
// power.
double linear(double channel)
{
    channel /= 255.0;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The inverse of linear. The clamp is needed because the vision matrices can leave the range: pure
// green under Protanopia gives a red of 1.052583, which becomes 1, and a blue of -0.048116, which
// becomes 0.
double encoded(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return 255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Simulated full dichromacy (Machado, Oliveira and Fernandes, 2009), in linear RGB.
const Matrix Protanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix Deuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Matrix Tritanopia = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
// Normal vision, the default of labOf. In the three matrices above, the rows sum to 1 up to
// rounding, so greys stay grey under them.
const Matrix Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Works in three steps: undo the sRGB curve and apply the vision matrix, convert to XYZ relative
// to the white point, then to Lab. The matrices are meant for linear light, so they must not be
// applied to the raw channels.
Lab labOf(std::uint32_t rgb, const Matrix& vision = Identity)
{
    const double in[3] = {linear((rgb >> 16) & 0xFF), linear((rgb >> 8) & 0xFF), linear(rgb & 0xFF)};
    double lin[3];
    // Going through encoded and back changes nothing but the range: values the matrix pushed below
    // 0 or above 1 are cut off, as on a screen.
    for (int i = 0; i < 3; ++i)
        lin[i] = linear(encoded(vision[i][0] * in[0] + vision[i][1] * in[1] + vision[i][2] * in[2]));
    const double x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047;
    const double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
    const double z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883;
    // The straight part near zero avoids the steep start of the cube root. For black, f(0) is 16 /
    // 116, so l comes out as 116 * 16 / 116 - 16 = 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Straight-line distance in Lab, a rough measure of how different two colours look. The thresholds
// of 15, 25 and 30 in the tests are in this unit.
double distance(const Lab& p, const Lab& q)
{
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// Pixels lie row by row, so (3, 2) in a tile 92 wide is index 187. There is no range check; x and
// y must lie inside the image.
std::uint32_t pixel(const Image& image, int x, int y)
{
    return image.pixels[static_cast<std::size_t>(y * image.width + x)];
}

// The most frequent colour among the given rows and how often it occurs.
std::pair<std::uint32_t, int> commonestColour(const Image& image, int firstRow, int lastRow)
{
    // Both row bounds are inclusive, and only fully opaque pixels count, so soft edges cannot win.
    std::map<std::uint32_t, int> counts;
    for (int y = firstRow; y <= lastRow; ++y)
        for (int x = 0; x < image.width; ++x)
            if (alphaOf(pixel(image, x, y)) == 255)
                ++counts[rgbOf(pixel(image, x, y))];
    // With no opaque pixel the result stays {0, 0}. On a tie the numerically smallest colour wins,
    // since the map is ordered and only a larger count replaces the best.
    std::pair<std::uint32_t, int> best{0, 0};
    for (const auto& [colour, count] : counts)
        if (count > best.second)
            best = {colour, count};
    return best;
}

// The image painted over an opaque one, each pixel weighted by its alpha.
Image paintedOver(const Image& below, const Image& above)
{
    // Both images must have the same size, as one index serves both. The alpha of the lower image
    // is ignored and the result is opaque.
    Image out = below;
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint32_t a = alphaOf(above.pixels[i]);
        std::uint32_t mixed = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t s = (above.pixels[i] >> shift) & 0xFF;
            const std::uint32_t d = (below.pixels[i] >> shift) & 0xFF;
            // Adding 127 rounds to the nearest value instead of down. Alpha 255 gives exactly s
            // and alpha 0 exactly d; s = 200 over d = 100 at alpha 128 gives 38427 / 255 = 150.
            mixed |= ((s * a + d * (255 - a) + 127) / 255) << shift;
        }
        out.pixels[i] = mixed;
    }
    return out;
}

// Gives each test a fresh scratch folder and a newly loaded tile set. The tests look at the tiles
// in two ways: as raw file bytes through fileBytes and as decoded pixels in the global tileSet.
class ShippedTiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything can fail, because TearDown also runs after a failed assertion in
        // SetUp and returns to this folder.
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "farbstapel-tiles-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and dir_ is taken
        // from it only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        for (const TileFile& file : allTileFiles()) {
            const fs::path shipped = fs::path(FARBSTAPEL_SOURCE_DIR) / "data" / file.name;
            ASSERT_TRUE(fs::is_regular_file(shipped)) << shipped;
            fs::copy_file(shipped, dir_ / file.name);
        }
        // The loader reads from the current folder. Standing in the scratch folder means it finds
        // only the files listed above.
        fs::current_path(dir_);
        loadTileSet();
        fs::current_path(previous_);
    }

    void TearDown() override
    {
        // Leaves the scratch folder before deleting it, in case loading was cut short by an
        // exception.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    // Reads the copy, not the shipped file. A file that cannot be opened gives an empty vector,
    // which the size check in the form test catches.
    std::vector<std::uint8_t> fileBytes(const std::string& name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The plain colour of each piece: the commonest one of its goal strip rows.
    static std::array<std::uint32_t, 8> pieceColours()
    {
        // Colour c is stored at index c - 1. The values come from the global tileSet, so the tiles
        // must be loaded first.
        std::array<std::uint32_t, 8> colours{};
        for (int c = 1; c <= 8; ++c)
            colours[static_cast<std::size_t>(c - 1)] = commonestColour(tileSet[pieceTile(c)], 5, 10).first;
        return colours;
    }

private:
    fs::path previous_;
    fs::path dir_;
};

TEST_F(ShippedTiles, EachFileHasTheFormOfItsRole)
{
    for (const TileFile& file : allTileFiles()) {
        SCOPED_TRACE(file.name);
        const std::vector<std::uint8_t> bytes = fileBytes(file.name);
        // 14 bytes of file header plus 40 of info header. Fatal, because the field reads below are
        // not range-checked.
        ASSERT_GE(bytes.size(), 54u);
        // Reads a little-endian number by starting at its highest byte: 5C 00 00 00 gives 92.
        auto field = [&](std::size_t offset, int size) {
            std::uint32_t value = 0;
            for (int i = size - 1; i >= 0; --i)
                value = value << 8 | bytes[offset + static_cast<std::size_t>(i)];
            return value;
        };
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(field(14, 4), 40u); // info header size
        EXPECT_EQ(field(18, 4), 92u); // width
        EXPECT_EQ(field(22, 4), 28u); // positive height: bottom-up
        EXPECT_EQ(field(28, 2), static_cast<std::uint32_t>(file.bitsPerPixel));
        EXPECT_EQ(field(30, 4), 0u); // no compression
        // The pixel data must start at the stated offset and run to the end of the file. Rows need
        // no padding, since 92 x 3 = 276 is already a multiple of 4, so a 24-bit tile has 7728
        // bytes of pixels and a 32-bit one 10304.
        EXPECT_EQ(bytes.size(), field(10, 4) + 28u * 92u * static_cast<std::uint32_t>(file.bitsPerPixel / 8));

        const Image& tile = tileSet[static_cast<std::size_t>(file.number)];
        ASSERT_EQ(tile.width, 92);
        ASSERT_EQ(tile.height, 28);
        const auto opaque =
            std::count_if(tile.pixels.begin(), tile.pixels.end(), [](std::uint32_t p) { return alphaOf(p) == 255; });
        if (file.bitsPerPixel == 24) {
            EXPECT_EQ(opaque, 92 * 28);
        } else {
            // real alpha: neither all clear (such a tile paints nothing) nor all opaque
            EXPECT_GE(opaque, 92 * 28 / 3);
            EXPECT_LT(opaque, 92 * 28);
        }
    }
}

TEST_F(ShippedTiles, OverlayPiecesHaveClearCornersSoftEdgesAndASolidMiddle)
{
    for (int c = 1; c <= 8; ++c) {
        SCOPED_TRACE(c);
        const Image& tile = tileSet[overlayPieceTile(c)];
        // The four corners, and two points at mid-height near the sides: the piece is narrower
        // than its tile, so the slot stays visible left and right of it.
        for (const auto& [x, y] : {std::pair{0, 0}, {91, 0}, {0, 27}, {91, 27}, {8, 14}, {83, 14}})
            EXPECT_EQ(alphaOf(pixel(tile, x, y)), 0u) << x << "," << y;
        // A block of 32 x 10 pixels, centred in the tile.
        for (int y = 9; y <= 18; ++y)
            for (int x = 30; x <= 61; ++x)
                ASSERT_EQ(alphaOf(pixel(tile, x, y)), 255u) << x << "," << y;
        // Partly transparent pixels are what makes the edge smooth; a hard cut-out would have
        // none.
        const auto soft = std::count_if(tile.pixels.begin(), tile.pixels.end(),
                                        [](std::uint32_t p) { return alphaOf(p) > 0 && alphaOf(p) < 255; });
        EXPECT_GE(soft, 40);
    }
}

// The head and foot are rounded over the board but meet the slot tiles flush.
TEST_F(ShippedTiles, HeadAndFootAreOpaqueWhereTheyMeetTheSlots)
{
    const Image& top = tileSet[topTile];
    const Image& base = tileSet[baseTile];
    // The head touches a slot with its last row and the foot with its first, so a clear pixel
    // there would show as a gap.
    for (int x = 0; x < 92; ++x) {
        EXPECT_EQ(alphaOf(pixel(top, x, 27)), 255u) << x;
        EXPECT_EQ(alphaOf(pixel(base, x, 0)), 255u) << x;
    }
    EXPECT_EQ(alphaOf(pixel(top, 0, 0)), 0u);
    EXPECT_EQ(alphaOf(pixel(top, 91, 0)), 0u);
    EXPECT_EQ(alphaOf(pixel(base, 0, 27)), 0u);
    EXPECT_EQ(alphaOf(pixel(base, 91, 27)), 0u);
}

TEST_F(ShippedTiles, GoalStripRowsShowThePieceColourAsABand)
{
    for (int c = 1; c <= 8; ++c) {
        SCOPED_TRACE(c);
        const Image& tile = tileSet[pieceTile(c)];
        const auto [colour, count] = commonestColour(tile, 5, 10);
        // Three quarters of the 552 pixels in six rows, that is 414.
        EXPECT_GE(count, 6 * 92 * 3 / 4);
        // and in every one of those rows
        for (int y = 5; y <= 10; ++y) {
            // The total alone is not enough: four full rows and half of a fifth already reach 414.
            // Here each row needs 69 of its 92 pixels.
            int inRow = 0;
            for (int x = 0; x < 92; ++x)
                inRow += rgbOf(pixel(tile, x, y)) == colour;
            EXPECT_GE(inRow, 92 * 3 / 4) << "row " << y;
        }
    }
}

TEST_F(ShippedTiles, PieceColoursAreFarApartInColourAndLightness)
{
    const auto colours = pieceColours();
    struct Vision {
        const char* name;
        const Matrix* matrix;
        double minDistance;
    };
    // Simulated colour blindness removes much of the difference between hues, so the bound there
    // is half of that for normal vision.
    const Vision visions[] = {{"normal", &Identity, 30},
                              {"protanopia", &Protanopia, 15},
                              {"deuteranopia", &Deuteranopia, 15},
                              {"tritanopia", &Tritanopia, 15}};
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t j = i + 1; j < 8; ++j) {
            SCOPED_TRACE(testing::Message() << "colours " << i + 1 << " and " << j + 1);
            // Lightness must differ on its own, whatever the hue. With eight colours at least 6
            // apart, they span at least 42 of the 100 steps.
            EXPECT_GE(std::abs(labOf(colours[i]).l - labOf(colours[j]).l), 6.0);
            for (const Vision& v : visions) {
                EXPECT_GE(distance(labOf(colours[i], *v.matrix), labOf(colours[j], *v.matrix)), v.minDistance)
                    << v.name;
            }
        }
}

TEST_F(ShippedTiles, ExtendedPiecesShowThePieceColour)
{
    // The match must be exact: the Extended piece has to use the very colour of the normal tile's
    // band, not a similar shade.
    const auto colours = pieceColours();
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(commonestColour(tileSet[overlayPieceTile(c)], 0, 27).first, colours[static_cast<std::size_t>(c - 1)])
            << c;
}

// Whether two piece tiles carry different marks: the pixels far from the
// plain colour in the middle of the lower half, compared position by position.
TEST_F(ShippedTiles, EachColourHasItsOwnMark)
{
    const auto colours = pieceColours();
    std::array<std::vector<bool>, 8> marks;
    for (std::size_t c = 0; c < 8; ++c) {
        const Image& tile = tileSet[pieceTile(static_cast<int>(c) + 1)];
        const Lab plain = labOf(colours[c]);
        // Pixels are compared by lightness alone, so a mark counts even for someone who sees no
        // colour. Each tile gives 15 x 32 = 480 flags in the same order, so index k means the same
        // position in all eight.
        for (int y = 11; y <= 25; ++y)
            for (int x = 30; x <= 61; ++x)
                marks[c].push_back(std::abs(labOf(rgbOf(pixel(tile, x, y))).l - plain.l) > 25);
        EXPECT_GE(std::count(marks[c].begin(), marks[c].end(), true), 20) << c + 1;
    }
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t j = i + 1; j < 8; ++j) {
            // Two marks may overlap, but must disagree in at least 15 of the 480 positions.
            int differing = 0;
            for (std::size_t k = 0; k < marks[i].size(); ++k)
                differing += marks[i][k] != marks[j][k];
            EXPECT_GE(differing, 15) << "marks of " << i + 1 << " and " << j + 1;
        }
}

// Pixels of the picture, where the piece over it lets it show through, that
// show colour t: nearer to t than to any other piece colour, and near it.
int pixelsShowing(const Image& picture, const Image& piece, const std::array<std::uint32_t, 8>& colours, std::size_t t)
{
    std::array<Lab, 8> labs;
    for (std::size_t c = 0; c < 8; ++c)
        labs[c] = labOf(colours[c]);
    int count = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Where the piece covers half or more, the pixel shows the piece rather than what lies
        // below.
        if (alphaOf(piece.pixels[i]) >= 128)
            continue;
        const Lab lab = labOf(rgbOf(picture.pixels[i]));
        std::size_t nearest = 0;
        for (std::size_t c = 1; c < 8; ++c)
            if (distance(lab, labs[c]) < distance(lab, labs[nearest]))
                nearest = c;
        // Being nearest is not enough, since some colour is nearest to any pixel, even one of an
        // empty slot. The limit of 25 leaves out pixels that resemble none of the eight.
        count += nearest == t && distance(lab, labs[t]) < 25;
    }
    return count;
}

TEST_F(ShippedTiles, TargetColourStillShowsAroundAPieceOfAnotherColour)
{
    const auto colours = pieceColours();
    for (int t = 1; t <= 8; ++t)
        for (int c = 1; c <= 8; ++c) {
            if (c == t)
                continue;
            SCOPED_TRACE(testing::Message() << "piece " << c << " on target " << t);
            const std::size_t ti = static_cast<std::size_t>(t - 1);
            const Image& piece = tileSet[overlayPieceTile(c)];
            // The two checks belong together. The same piece over an empty slot must show almost
            // none of colour t, which proves that the 100 pixels come from the target tile and not
            // from the piece's own blended edge.
            EXPECT_GE(pixelsShowing(paintedOver(tileSet[targetTile(t)], piece), piece, colours, ti), 100);
            EXPECT_LE(pixelsShowing(paintedOver(tileSet[emptySlotTile], piece), piece, colours, ti), 5);
        }
}

} // namespace
