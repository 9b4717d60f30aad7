// The window's scale factor from its sources, and the pixel replication
// that shows the surface at it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/pixel_scaling.h"
#include "gfx/scale_factor.h"

namespace {

// One row of the table: what the sources hold, the factor that must come out, and the sources that
// must be complained about on the way.
struct ChoiceCase {
    const char* name;
    // Filled by position, in order of precedence: FARBSTAPEL_SCALE, GDK_SCALE, then Xft.dpi. An
    // unset source is passed over without a warning, but an empty string counts as set and
    // invalid.
    ScaleSources sources;
    int scale;
    std::vector<std::string> warned; // the sources named, in order
};

// GoogleTest finds this by argument type and uses it to show the parameter in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScaleChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ScaleChoiceTest, FirstValidSourceWinsAndEachInvalidOneIsNamed)
{
    const ChoiceCase& c = GetParam();
    const ScaleChoice choice = chooseScale(c.sources);
    EXPECT_EQ(choice.scale, c.scale);
    // Fatal on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(choice.warnings.size(), c.warned.size());
    for (std::size_t i = 0; i < c.warned.size(); ++i) {
        EXPECT_EQ(choice.warnings[i].find('\n'), std::string::npos) << "one line";
        // rfind with position 0 can match only at the start, so this checks the prefix without
        // fixing the value and reason that follow; ScaleWarning compares the full text.
        EXPECT_EQ(choice.warnings[i].rfind("farbstapel: ignoring " + c.warned[i] + "=", 0), 0u) << choice.warnings[i];
    }
}

const std::nullopt_t unset = std::nullopt;

// A DPI is divided by 96 and rounded: 143.9 gives 1.499 and so 1, 144 gives 1.5 and so 2. The
// result must lie from 1 to 4, so 480, which gives 5, and 40, which rounds to 0, are refused.
// Sources after the first valid one add no warning. When none is valid the factor is 1. The lambda
// makes each name part of a test's name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ScaleChoiceTest,
    testing::Values(
        ChoiceCase{.name = "NothingSetGivesOne", .sources = {unset, unset, unset}, .scale = 1, .warned = {}},
        ChoiceCase{.name = "OwnVariableFirst", .sources = {"3", "2", "192"}, .scale = 3, .warned = {}},
        ChoiceCase{.name = "GdkScaleSecond", .sources = {unset, "2", "384"}, .scale = 2, .warned = {}},
        ChoiceCase{.name = "XftDpiThird", .sources = {unset, unset, "192"}, .scale = 2, .warned = {}},
        ChoiceCase{
            .name = "DpiIsRoundedToTheNearestFactor", .sources = {unset, unset, "143.9"}, .scale = 1, .warned = {}},
        ChoiceCase{.name = "DpiHalfWayRoundsUp", .sources = {unset, unset, "144"}, .scale = 2, .warned = {}},
        ChoiceCase{.name = "DpiOf96IsOne", .sources = {unset, unset, "96"}, .scale = 1, .warned = {}},
        ChoiceCase{.name = "FourIsTheLargest", .sources = {"4", unset, unset}, .scale = 4, .warned = {}},
        ChoiceCase{.name = "Zero", .sources = {"0", "2", unset}, .scale = 2, .warned = {"FARBSTAPEL_SCALE"}},
        ChoiceCase{.name = "Five", .sources = {"5", unset, "192"}, .scale = 2, .warned = {"FARBSTAPEL_SCALE"}},
        ChoiceCase{.name = "Negative", .sources = {"-1", "3", unset}, .scale = 3, .warned = {"FARBSTAPEL_SCALE"}},
        ChoiceCase{.name = "TrailingText", .sources = {"2x", unset, unset}, .scale = 1, .warned = {"FARBSTAPEL_SCALE"}},
        ChoiceCase{
            .name = "Empty", .sources = {"", "", unset}, .scale = 1, .warned = {"FARBSTAPEL_SCALE", "GDK_SCALE"}},
        ChoiceCase{.name = "Fraction", .sources = {"1.5", unset, unset}, .scale = 1, .warned = {"FARBSTAPEL_SCALE"}},
        ChoiceCase{.name = "Blank", .sources = {" 2", unset, unset}, .scale = 1, .warned = {"FARBSTAPEL_SCALE"}},
        ChoiceCase{.name = "BothVariablesBad",
                   .sources = {"9", "0", "288"},
                   .scale = 3,
                   .warned = {"FARBSTAPEL_SCALE", "GDK_SCALE"}},
        ChoiceCase{.name = "DpiTooHigh", .sources = {unset, unset, "480"}, .scale = 1, .warned = {"Xft.dpi"}},
        ChoiceCase{.name = "DpiTooLow", .sources = {unset, unset, "40"}, .scale = 1, .warned = {"Xft.dpi"}},
        ChoiceCase{.name = "DpiNotANumber", .sources = {unset, unset, "high"}, .scale = 1, .warned = {"Xft.dpi"}},
        ChoiceCase{.name = "DpiNotFinite", .sources = {unset, unset, "inf"}, .scale = 1, .warned = {"Xft.dpi"}},
        ChoiceCase{.name = "DpiInHexadecimal", .sources = {unset, unset, "0x180"}, .scale = 1, .warned = {"Xft.dpi"}},
        ChoiceCase{.name = "DpiWithAnExponent", .sources = {unset, unset, "1.92e2"}, .scale = 1, .warned = {"Xft.dpi"}},
        ChoiceCase{.name = "DpiWithASign", .sources = {unset, unset, "+192"}, .scale = 1, .warned = {"Xft.dpi"}},
        ChoiceCase{.name = "DpiWithTwoPoints", .sources = {unset, unset, "19.2.0"}, .scale = 1, .warned = {"Xft.dpi"}},
        ChoiceCase{.name = "DpiOnlyAPoint", .sources = {unset, unset, "."}, .scale = 1, .warned = {"Xft.dpi"}}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The value in a warning: plain text only, at most 40 bytes of it.
TEST(ScaleWarning, EchoesTheValueEscapedAndCut)
{
    // The shown text includes the surrounding quotes. Quotes and backslashes get a backslash,
    // control and high bytes become \x with two hex digits, and only a value that was cut ends in
    // three dots: 40 sevens come back whole, 100,000 come back as 40 and the dots.
    const struct {
        const char* name;
        std::string value;
        std::string shown;
    } cases[] = {
        {"plain", "9", "\"9\""},
        {"escape sequence", "\x1b[2J2", "\"\\x1b[2J2\""},
        {"quote and backslash", "a\"b\\", "\"a\\\"b\\\\\""},
        {"line break and high bytes", "2\n\xff", "\"2\\x0a\\xff\""},
        {"a long value", std::string(100'000, '7'), "\"" + std::string(40, '7') + "...\""},
        {"exactly 40 bytes", std::string(40, '7'), "\"" + std::string(40, '7') + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first source is set, so its refusal is the one warning to expect.
        const ScaleChoice choice = chooseScale({c.value, std::nullopt, std::nullopt});
        ASSERT_EQ(choice.warnings.size(), 1u);
        // The whole message is compared, so a change to its wording in chooseScale has to be made
        // here as well.
        EXPECT_EQ(choice.warnings[0],
                  "farbstapel: ignoring FARBSTAPEL_SCALE=" + c.shown + ": it gives no whole scale factor from 1 to 4");
    }
}

// The arguments are the wanted factor, the window's unscaled size and the screen's size. Both
// sides must fit: 4 * 900 = 3600 fits in 3840 but not in 3599, and 3 * 400 = 1200 does not fit in
// 1199. A side equal to the screen's still fits. On 640 by 480 even factor 1 is too wide, yet 1 is
// returned.
TEST(FitScale, LowersTheFactorUntilTheWindowFits)
{
    EXPECT_EQ(fitScale(4, 900, 400, 3840, 2160), 4);
    EXPECT_EQ(fitScale(4, 900, 400, 3599, 2160), 3) << "one pixel too narrow";
    EXPECT_EQ(fitScale(3, 900, 400, 3840, 1199), 2) << "one pixel too low";
    EXPECT_EQ(fitScale(2, 900, 400, 1800, 800), 2) << "exactly the screen";
    EXPECT_EQ(fitScale(2, 900, 400, 1280, 1024), 1);
    EXPECT_EQ(fitScale(3, 900, 400, 640, 480), 1) << "never below 1";
}

// Sides that leave a remainder after the eight-pixel steps.
class PixelScalingTest : public testing::TestWithParam<int> {};

TEST_P(PixelScalingTest, EachPixelBecomesASquareOfItsCopies)
{
    const int scale = GetParam();
    // Widths 1 and 7 are all remainder, 8 is exactly one step, and 13 is one step with five pixels
    // left over.
    for (const int width : {1, 7, 8, 13, 900}) {
        SCOPED_TRACE(width);
        Image surface = createImage(width, 3, 0);
        // The odd multiplier gives each pixel here a different value in the low 24 bits, so a copy
        // taken from the wrong place shows up. The mask clears the top byte, so no pixel can equal
        // the 0xDEADBEEF filler.
        for (std::size_t i = 0; i < surface.pixels.size(); ++i)
            surface.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
        // Rows with slack at the end, as an XImage may have; the slack stays.
        const std::size_t stride = static_cast<std::size_t>(width * scale) + 5;
        std::vector<std::uint32_t> out(stride * static_cast<std::size_t>(3 * scale), 0xDEADBEEF);
        // The stride is passed in bytes, four to a pixel, whereas the checks below index out in
        // pixels.
        scaleSurface(surface, scale, reinterpret_cast<char*>(out.data()), stride * 4);
        for (int y = 0; y < 3 * scale; ++y) {
            // Integer division maps a scaled position back to its source: at factor 3, columns 6
            // to 8 all come from surface column 2.
            for (int x = 0; x < width * scale; ++x)
                ASSERT_EQ(out[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)],
                          surface.pixels[static_cast<std::size_t>((y / scale) * width + x / scale)])
                    << x << "," << y;
            for (std::size_t x = static_cast<std::size_t>(width * scale); x < stride; ++x)
                ASSERT_EQ(out[static_cast<std::size_t>(y) * stride + x], 0xDEADBEEF);
        }
    }
}

// Against an image that already shows the surface, only the rows that
// changed come back, as bands, rows fewer than eight apart joined.
TEST_P(PixelScalingTest, OnlyChangedRowsAreWrittenAndNamed)
{
    const int scale = GetParam();
    const int width = 13, height = 40;
    Image surface = createImage(width, height, 0);
    for (std::size_t i = 0; i < surface.pixels.size(); ++i)
        surface.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    const std::size_t stride = static_cast<std::size_t>(width * scale) + 3;
    std::vector<std::uint32_t> out(stride * static_cast<std::size_t>(height * scale), 0);
    char* to = reinterpret_cast<char*>(out.data());
    // Pixel values are all different and only the first is 0, so every row differs from the zeroed
    // buffer and comes back in one band. Bands count surface rows, not scaled ones, and their end
    // is exclusive.
    EXPECT_EQ(scaleSurface(surface, scale, to, stride * 4), (std::vector<RowBand>{{0, height}}));
    EXPECT_EQ(scaleSurface(surface, scale, to, stride * 4), std::vector<RowBand>{}) << "nothing changed";

    // The XOR flips a bit in each colour byte, so the pixel is sure to change. The columns touched
    // are 3, 10, 4 and 0, which puts changes both in the first eight pixels and in the remainder.
    for (const int row : {3, 10, 30, 39})
        surface.pixels[static_cast<std::size_t>(row * width + row % width)] ^= 0x10101;
    // Rows 3 and 10 are seven apart and join as 3 to 11, unchanged rows between them included.
    // Rows 30 and 39 are nine apart and stay separate; the last band ends at the surface's height.
    EXPECT_EQ(scaleSurface(surface, scale, to, stride * 4), (std::vector<RowBand>{{3, 11}, {30, 31}, {39, 40}}));
    // The whole image is compared, so rows outside the bands must still hold their earlier copies.
    for (int y = 0; y < height * scale; ++y)
        for (int x = 0; x < width * scale; ++x)
            ASSERT_EQ(out[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)],
                      surface.pixels[static_cast<std::size_t>((y / scale) * width + x / scale)])
                << x << "," << y;
}

// These are all the factors chooseScale can give; 1 covers the plain copy.
INSTANTIATE_TEST_SUITE_P(Factors, PixelScalingTest, testing::Values(1, 2, 3, 4));

} // namespace
