// Status bar texts and separators at their pixel positions, the clock's
// seconds and their rounding, and the editor banner, slot box and tooltip.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/level_string.h"
#include "view/board_view.h"
#include "view/status_bar.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

// These tests need no window, only the clock. The clock is shared by the whole test program, so
// TearDown puts the wall clock back, even after a failed expectation, and later tests don't
// inherit a frozen time.
class ElapsedWholeSeconds : public ::testing::Test {
protected:
    void TearDown() override { useWallClock(); }
};

// The result is clock minus start, rounded to a whole number with halves going to the even
// neighbour, then taken modulo 2^32, so a negative difference wraps to a large value instead of
// stopping at 0.
TEST_F(ElapsedWholeSeconds, RoundsHalvesToEvenAndWrapsModulo2To32)
{
    // The two powers lie 50 binary places apart, within the 53 bits of a double. As 2^70 is a
    // multiple of 2^32, the remainder is 2^20 = 1048576, and for the negative value 2^32 - 2^20 =
    // 4293918720. Converting such a double straight to an integer type would be undefined, so it
    // has to be reduced first.
    const double big = std::ldexp(1.0, 70) + std::ldexp(1.0, 20); // exact, beyond any 64-bit integer
    // Halves: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Below zero, -0.5 rounds to 0 while -1.5
    // rounds to -2 and wraps to 4294967294. A difference of exactly 2^32 gives 0, and one of 2^32
    // + 5 gives 5.
    const struct {
        double clock;
        double start;
        std::uint32_t want;
    } cases[] = {
        {1002.5, 1000, 2},  {1003.5, 1000, 4},           {1000.5, 1000, 0},     {1001.4, 1000, 1},
        {1001.6, 1000, 2},  {4725.4, 1000, 3725},        {1059.6, 1000, 60},    {1999, 2000, 4294967295u},
        {1999.5, 2000, 0},  {1998.5, 2000, 4294967294u}, {0, -4294967296.0, 0}, {0, -4294967301.0, 5},
        {0, -big, 1048576}, {0, big, 4293918720u},
    };
    for (const auto& c : cases) {
        useVirtualClock(c.clock);
        EXPECT_EQ(elapsedWholeSeconds(c.start), c.want) << c.clock << " - " << c.start;
    }
}

// With NaN or an infinity as start the difference is not finite and has no remainder. The result
// is then the same 0 as for no elapsed time, so a caller can't tell the two apart.
TEST_F(ElapsedWholeSeconds, NoNumberGivesZero)
{
    useVirtualClock(1000);
    EXPECT_EQ(elapsedWholeSeconds(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(elapsedWholeSeconds(std::numeric_limits<double>::infinity()), 0u);
    EXPECT_EQ(elapsedWholeSeconds(-std::numeric_limits<double>::infinity()), 0u);
}

// Game state and clock going in, and the three texts of the bar coming out, with the x where each
// text starts and the x of the line that closes it.
struct StatusCase {
    const char* name;
    std::uint32_t level;
    std::uint32_t moves;
    double startTime;
    double clock;
    const char* texts[3];
    int textX[3];
    int separatorX[3];
};

// Positions follow from text lengths at 10 pixels a character: a text of n characters at x has its
// separator at x + 10n - 8, and the next text starts 8 further on. LEVEL:   7 has 10, so from 11
// the separator is at 103 and the next text at 111. The level is padded to 4 places and the moves
// to 8; a longer number pushes all that follows right by 10 per digit.
const std::vector<StatusCase>& statusCases()
{
    // Starts of 0 and -5 show WARTE however late the clock is; the positive starts show a time.
    // 59.6 s rounds before it is split, giving 00:01:00 and not 00:00:60. A clock one second
    // behind its start wraps to 4294967295 s, which is 1193046:28:15: the hours have no upper
    // limit and the last separator moves to 463.
    static const std::vector<StatusCase> cases = {
        {.name = "level7_waiting",
         .level = 7,
         .moves = 0,
         .startTime = 0,
         .clock = 1000,
         .texts = {"LEVEL:   7", "Schritte:       0", "Zeit:< WARTE >"},
         .textX = {11, 111, 281},
         .separatorX = {103, 273, 413}},
        {.name = "level12345",
         .level = 12345,
         .moves = 3,
         .startTime = 0,
         .clock = 1000,
         .texts = {"LEVEL:12345", "Schritte:       3", "Zeit:< WARTE >"},
         .textX = {11, 121, 291},
         .separatorX = {113, 283, 423}},
        {.name = "level9999_moves12345678",
         .level = 9999,
         .moves = 12345678,
         .startTime = 0,
         .clock = 1000,
         .texts = {"LEVEL:9999", "Schritte:12345678", "Zeit:< WARTE >"},
         .textX = {11, 111, 281},
         .separatorX = {103, 273, 413}},
        {.name = "nine_digit_moves",
         .level = 1,
         .moves = 123456789,
         .startTime = 0,
         .clock = 1000,
         .texts = {"LEVEL:   1", "Schritte:123456789", "Zeit:< WARTE >"},
         .textX = {11, 111, 291},
         .separatorX = {103, 283, 423}},
        {.name = "clock_3725_4",
         .level = 2,
         .moves = 40,
         .startTime = 1000,
         .clock = 4725.4,
         .texts = {"LEVEL:   2", "Schritte:      40", "Zeit: 01:02:05"},
         .textX = {11, 111, 281},
         .separatorX = {103, 273, 413}},
        {.name = "clock_59_6",
         .level = 2,
         .moves = 1,
         .startTime = 1000,
         .clock = 1059.6,
         .texts = {"LEVEL:   2", "Schritte:       1", "Zeit: 00:01:00"},
         .textX = {11, 111, 281},
         .separatorX = {103, 273, 413}},
        {.name = "clock_set_back",
         .level = 2,
         .moves = 1,
         .startTime = 2000,
         .clock = 1999,
         .texts = {"LEVEL:   2", "Schritte:       1", "Zeit: 1193046:28:15"},
         .textX = {11, 111, 281},
         .separatorX = {103, 273, 463}},
        {.name = "not_running_long_after",
         .level = 3,
         .moves = 0,
         .startTime = 0,
         .clock = 1e9,
         .texts = {"LEVEL:   3", "Schritte:       0", "Zeit:< WARTE >"},
         .textX = {11, 111, 281},
         .separatorX = {103, 273, 413}},
        {.name = "negative_start_stands",
         .level = 3,
         .moves = 0,
         .startTime = -5,
         .clock = 1000,
         .texts = {"LEVEL:   3", "Schritte:       0", "Zeit:< WARTE >"},
         .textX = {11, 111, 281},
         .separatorX = {103, 273, 413}},
    };
    return cases;
}

// Adds the StatusCase parameter to the window fixture, as TEST_P requires.
class StatusBar : public ViewTest, public ::testing::WithParamInterface<StatusCase> {};

// A board without columns: the frame is the background and the bar alone.
TEST_P(StatusBar, TextsAndSeparatorsAtTheirPositions)
{
    const StatusCase& c = GetParam();
    parseLevelString("010");
    gameState.currentLevel = c.level;
    gameState.moveCount = c.moves;
    gameState.startTime = c.startTime;
    // The bar reads the clock while the frame is painted, so the case's time must be set before
    // renderFrame.
    useVirtualClock(c.clock);

    Reference ref = emptyBoard();
    // The bar is painted piece by piece from the case's own positions. Its ground reaches from 3
    // to W - 4 and from H - 20 to H - 4 in the 900 x 400 window, both ends included.
    ref.fill(3, 380, 896, 396, 0xFFFFFF);
    for (int i = 0; i < 3; ++i) {
        ref.text(c.textX[i], 385, c.texts[i], 0x000000);
        // A separator is one pixel wide and runs from 381 to 395, so its ends meet the outline
        // painted below.
        ref.fill(c.separatorX[i], 381, c.separatorX[i], 395, 0x000000);
    }
    ref.outline(4, 381, 895, 395, 0x000000);

    renderFrame();
    EXPECT_TRUE(sameFrame(captureScreen(), ref.image()));
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusBar, ::testing::ValuesIn(statusCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The glyph table behind every text comparison must hold visible glyphs.
TEST(Glyphs, LettersDigitsAndSignsHavePixels)
{
    // The table is indexed by character code, and an empty entry means a character that paints
    // nothing. The string gathers characters from the bar's texts, so a missing glyph can't make a
    // comparison pass unnoticed.
    for (char ch : std::string("LEVELSchritteZeit:<WARTE>0123456789!x"))
        EXPECT_FALSE(glyphs()[static_cast<std::size_t>(ch)].empty()) << ch;
    // Blanks paint nothing, so padding such as in LEVEL:   7 can be seen only by where the
    // characters after it stand.
    EXPECT_TRUE(glyphs()[' '].empty());
}

// A selection in the editor and what the overlay must show for it. row counts from 1 at the base,
// so row r is slot r - 1, and row 0 means that no slot is picked. box and the tooltip fields count
// only where slotBox is true.
struct OverlayCase {
    const char* name;
    const char* level;
    BoardMode mode;
    int column;
    int row;
    bool targetPicked;
    const char* banner;
    bool slotBox;
    Box box;
    const char* tooltip;
    int tipX, tipY;
};

// Row r of column j has its box from y 330 - 28(r - 1), 28 pixels down. The wide box spans 100j -
// 54 to 100j + 45, the narrow one for the target layer 100j - 24 to 100j + 15. Column 8, row 11
// thus gives y 50 and x 746 to 845. The tooltip reads column x slot: value and starts 8 pixels
// above the box, at x 100j - 52.
const std::vector<OverlayCase>& overlayCases()
{
    // The banner says LEVEL EDITOR for Standard and EXTEND EDITOR for the other modes, the unknown
    // 2 included. Two rows differ only in targetPicked: the same slot then shows 7 from the target
    // layer or 2 from the piece layer. A column with row 0 gets no slot box and no tooltip.
    static const std::vector<OverlayCase> cases = {
        {"standard_nothing_picked",
         "302205400999123456789",
         Standard,
         0,
         0,
         false,
         "LEVEL EDITOR",
         false,
         {},
         "",
         0,
         0},
        {"extended_nothing_picked",
         "0132350530099910018800234000556007",
         Extended,
         0,
         0,
         false,
         "EXTEND EDITOR",
         false,
         {},
         "",
         0,
         0},
        {"unknown_mode_banner", "302205400999123456789", 2, 0, 0, false, "EXTEND EDITOR", false, {}, "", 0, 0},
        {"column_without_row", "302205400999123456789", Standard, 3, 0, false, "LEVEL EDITOR", false, {}, "", 0, 0},
        {"goal_colour_slot",
         "2000600",
         Standard,
         2,
         1,
         false,
         "LEVEL EDITOR",
         true,
         {146, 330, 245, 358},
         "2x0: 6",
         148,
         322},
        {"target_layer_narrow",
         "011300007200",
         Extended,
         1,
         4,
         true,
         "EXTEND EDITOR",
         true,
         {76, 246, 115, 274},
         "1x3: 7",
         48,
         238},
        {"piece_layer_wide",
         "011300007200",
         Extended,
         1,
         4,
         false,
         "EXTEND EDITOR",
         true,
         {46, 246, 145, 274},
         "1x3: 2",
         48,
         238},
        // the flag alone decides the box and the layer shown, whatever the mode
        {"target_flag_in_standard_mode",
         "011300007200",
         Standard,
         1,
         4,
         true,
         "LEVEL EDITOR",
         true,
         {76, 246, 115, 274},
         "1x3: 7",
         48,
         238},
        {"top_slot_of_column_8",
         "8000000000000000000000090000000004",
         Standard,
         8,
         11,
         false,
         "LEVEL EDITOR",
         true,
         {746, 50, 845, 78},
         "8x10: 4",
         748,
         42},
    };
    return cases;
}

// Window fixture plus one OverlayCase; the reference is made from a frame of the same run, so the
// tiles need no description in the table.
class EditorOverlay : public ViewTest, public ::testing::WithParamInterface<OverlayCase> {};

// The overlay lies over the whole play frame: the frame without the editor,
// with banner, slot box and tooltip painted on top, must be what shows.
TEST_P(EditorOverlay, BannerSlotBoxAndTooltip)
{
    const OverlayCase& c = GetParam();
    parseLevelString(c.level);
    // The mode is set after parsing, which derives one from the level string; in the other order
    // the rows whose mode doesn't fit their level would lose it.
    board.mode = c.mode;
    gameState.selection = {static_cast<std::uint8_t>(c.column), static_cast<std::uint8_t>(c.row),
                           static_cast<std::uint8_t>(c.targetPicked)};
    // The selection is already in place for this first frame, so the red column box is in both
    // frames and editMode is the only difference between them.
    renderFrame();
    Reference ref(captureScreen());

    ref.fill(354, 0, 546, 17, 0x880000);
    // The text starts at 402 for both banners. That centres the 12 characters of LEVEL EDITOR,
    // while EXTEND EDITOR, one longer, ends 8 pixels further right.
    ref.text(402, 5, c.banner, 0xFFFFFF);
    ref.outline(355, 1, 545, 16, 0x000000);
    if (c.slotBox) {
        // This outline comes after the copied frame, so the yellow lies over tiles and over the
        // red column box where they meet.
        ref.outline(c.box.x1, c.box.y1, c.box.x2, c.box.y2, 0xFFFF00);
        ref.text(c.tipX, c.tipY, c.tooltip, 0xFFFFFF);
    }

    gameState.editMode = 1;
    renderFrame();
    EXPECT_TRUE(sameFrame(captureScreen(), ref.image()));
}

// Test names come from the table, so a failing overlay can be run alone by its row's name.
INSTANTIATE_TEST_SUITE_P(Cases, EditorOverlay, ::testing::ValuesIn(overlayCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace viewtest
