// The level chooser's page read back from its pixels: every text stands out
// from the ground it is painted on by the contrast ratio of relative
// luminance, at least 4.5:1, the current level's outline by 3:1, and each
// state keeps a mark of its own, so colour is not its only sign.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gfx/graphics_layer.h"
#include "view/game_window.h"
#include "view/level_chooser.h"
#include "view/view_fixture.h"

namespace {

double linear(std::uint32_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb)
{
    return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

double contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastTest, KnownRatios)
{
    EXPECT_NEAR(contrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(contrast(0x777777, 0xFFFFFF), 4.48, 0.01);
    EXPECT_DOUBLE_EQ(contrast(0x2E7D32, 0x2E7D32), 1.0);
}

struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
};

class ChooserPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        openHeadlessGameWindow();
        ChooserContent& c = content_;
        c.levels = static_cast<std::uint32_t>(std::size(marks));
        for (std::uint32_t i = 0; i < c.levels; ++i)
            c.marks.push_back({i + 1, 1, marks[i]});
        c.cursorLine = "Level 2: gelöst in 23 Schritten (1:05), Optimum 21";
        c.summaryLine = "112 von 120 gelöst, 40 davon mit Stern";
        c.cursor = 2;
    }
    void TearDown() override { closeScreen(); }

    // Each state once, with and without the hint's h.
    static constexpr std::uint8_t marks[] = {
        0, MarkSolved, MarkSolved | MarkHint, MarkSolved | MarkStar, MarkSolved | MarkStar | MarkHint, MarkUnsolvable};

    // The page with the current level on cell `current`, and each cell's box
    // as the chooser's own hit test gives it.
    std::map<std::uint32_t, Box> paint(std::uint32_t current)
    {
        content_.currentLevel = current;
        drawLevelChooser(content_);
        std::map<std::uint32_t, Box> boxes;
        for (int y = 0; y < viewtest::H; ++y)
            for (int x = 0; x < viewtest::W; ++x)
                if (const std::uint32_t level = chooserLevelAt(content_, x, y)) {
                    Box& b = boxes[level];
                    b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
                    b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
                }
        return boxes;
    }

    ChooserContent content_;
};

// The colour most pixels of a region have.
std::uint32_t groundOf(const Image& frame, const Box& b)
{
    std::map<std::uint32_t, int> counts;
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x)
            ++counts[viewtest::pixelAt(frame, x, y)];
    std::uint32_t best = 0;
    for (const auto& [colour, count] : counts)
        if (count > counts[best])
            best = colour;
    return best;
}

TEST_F(ChooserPixelsTest, EveryTextInACellStandsOutFromItsFill)
{
    for (std::uint32_t current = 1; current <= std::size(marks); ++current) {
        SCOPED_TRACE("current level " + std::to_string(current));
        const std::map<std::uint32_t, Box> boxes = paint(current);
        ASSERT_EQ(boxes.size(), std::size(marks));
        const Image frame = captureScreen();
        for (const auto& [level, box] : boxes) {
            SCOPED_TRACE("cell " + std::to_string(level));
            const std::uint32_t fill = groundOf(frame, box);
            std::set<std::uint32_t> inks;
            for (int y = box.y1 + 1; y < box.y2; ++y)
                for (int x = box.x1 + 1; x < box.x2; ++x)
                    if (viewtest::pixelAt(frame, x, y) != fill)
                        inks.insert(viewtest::pixelAt(frame, x, y));
            ASSERT_FALSE(inks.empty()) << "no number";
            for (const std::uint32_t ink : inks)
                EXPECT_GE(contrast(ink, fill), 4.5) << std::hex << ink << " on " << fill;
            if (level != current)
                continue;
            // The outline of the current level, a mark that is no text.
            for (int x = box.x1; x <= box.x2; ++x)
                for (const int y : {box.y1, box.y2})
                    EXPECT_GE(contrast(viewtest::pixelAt(frame, x, y), fill), 3.0) << std::hex << fill;
        }
    }
}

TEST_F(ChooserPixelsTest, EveryLineOnTheGroundStandsOutFromIt)
{
    const std::map<std::uint32_t, Box> boxes = paint(1);
    const Image frame = captureScreen();
    const std::uint32_t ground = groundOf(frame, Box{0, 0, viewtest::W - 1, viewtest::H - 1});
    // Beside the cells and the cursor's frame two pixels around them.
    const auto nearACell = [&](int x, int y) {
        for (const auto& [level, b] : boxes)
            if (x >= b.x1 - 2 && x <= b.x2 + 2 && y >= b.y1 - 2 && y <= b.y2 + 2)
                return true;
        return false;
    };
    std::set<std::uint32_t> inks;
    int textPixels = 0;
    for (int y = 0; y < viewtest::H; ++y)
        for (int x = 0; x < viewtest::W; ++x)
            if (!nearACell(x, y) && viewtest::pixelAt(frame, x, y) != ground) {
                inks.insert(viewtest::pixelAt(frame, x, y));
                ++textPixels;
            }
    EXPECT_GT(textPixels, 1000) << "the title and the lines below";
    for (const std::uint32_t ink : inks)
        EXPECT_GE(contrast(ink, ground), 4.5) << std::hex << ink << " on " << ground;
}

// The row of new levels: in the title line between the title and the page,
// standing out from the ground, hit where it is painted and only there.
TEST_F(ChooserPixelsTest, RowOfNewLevelsStandsOutAndIsHitWhereItIsPainted)
{
    const Image hidden = (paint(1), captureScreen());
    ChooserContent& c = content_;
    c.choices = {"F5 Leicht", "F6 Mittel", "F7 Schwer", "F8 Erweitert", "F9 Tag 01.05.2024"};
    c.chosenChoice = 1;
    c.choicesShown = true;
    const std::map<std::uint32_t, Box> boxes = paint(1);
    const Image frame = captureScreen();
    const std::uint32_t ground = viewtest::pixelAt(frame, 0, 0);
    std::set<int> hitColumns;
    for (int y = 0; y < viewtest::H; ++y)
        for (int x = 0; x < viewtest::W; ++x) {
            const int choice = chooserChoiceAt(content_, x, y);
            if (choice >= 0) {
                EXPECT_EQ(chooserLevelAt(content_, x, y), 0u) << x << "," << y;
                hitColumns.insert(choice);
            }
            if (viewtest::pixelAt(frame, x, y) == viewtest::pixelAt(hidden, x, y))
                continue;
            EXPECT_LT(y, 30) << "only the title line changes";
            EXPECT_GT(x, 10 + 8 * 12) << "beside the title";
            EXPECT_GE(contrast(viewtest::pixelAt(frame, x, y), ground), 4.5);
        }
    EXPECT_EQ(hitColumns.size(), 5u);
    c.choicesShown = false;
    EXPECT_EQ(chooserChoiceAt(content_, 130, 14), -1);
}

// The mark's glyph, as the pixels of the cell's lower left that differ from
// its fill: unsolved, solved, star and unsolvable each have their own, hint
// or not.
TEST_F(ChooserPixelsTest, EachStateHasAMarkOfItsOwn)
{
    const std::map<std::uint32_t, Box> boxes = paint(0);
    const Image frame = captureScreen();
    std::map<std::vector<bool>, std::set<std::uint8_t>> statesByMark;
    for (const auto& [level, box] : boxes) {
        const std::uint32_t fill = groundOf(frame, box);
        std::vector<bool> glyph;
        for (int y = box.y1 + (box.y2 - box.y1) / 2; y < box.y2; ++y)
            for (int x = box.x1 + 1; x < box.x1 + 13; ++x)
                glyph.push_back(viewtest::pixelAt(frame, x, y) != fill);
        statesByMark[glyph].insert(marks[level - 1] & (MarkSolved | MarkStar | MarkUnsolvable));
    }
    EXPECT_EQ(statesByMark.size(), 4u);
    for (const auto& [glyph, states] : statesByMark)
        EXPECT_EQ(states.size(), 1u) << "one mark for two states";
}

} // namespace

namespace {

// Level numbers of every length the file allows: on the last page each
// cell's number lies inside its own cell, cells never touch, and they stay
// in the window; up to five digits the page keeps its twenty columns.
TEST(ChooserLongNumbersTest, EveryNumberFitsItsCell)
{
    openHeadlessGameWindow();
    const std::uint32_t counts[] = {99'999, 100'000, 1'234'567, 99'999'999, 999'999'999, 2'147'483'647};
    for (const std::uint32_t levels : counts) {
        SCOPED_TRACE(levels);
        ChooserContent c;
        c.levels = levels;
        c.marks = {{1, levels, MarkSolved}};
        c.cursor = levels;
        const int digits = static_cast<int>(std::to_string(levels).size());
        if (digits <= 5) {
            EXPECT_EQ(chooserColumns(c), ChooserColumns);
        }
        EXPECT_EQ(levelsPerPage(c), static_cast<std::uint32_t>(chooserColumns(c) * ChooserRows));
        drawLevelChooser(c);
        const Image frame = captureScreen();
        // The number row of the first grid row, y 33 to 40: ink only inside
        // a cell, and each cell's ink from its own number alone.
        int cells = 0;
        std::uint32_t previous = 0;
        for (int x = 0; x < viewtest::W; ++x) {
            const std::uint32_t level = chooserLevelAt(c, x, 36);
            if (level != 0 && level != previous)
                ++cells;
            if (level != 0)
                previous = level;
            // The cursor's red frame lies in the gaps around its cell.
            for (int y = 33; y <= 40; ++y)
                if (level == 0 && viewtest::pixelAt(frame, x, y) != 0xFF0000u) {
                    EXPECT_EQ(viewtest::pixelAt(frame, x, y), 0x202020u) << x << "," << y << ": ink between cells";
                }
        }
        const std::uint32_t first = (levels - 1) / levelsPerPage(c) * levelsPerPage(c) + 1;
        EXPECT_EQ(cells, std::min<int>(chooserColumns(c), static_cast<int>(levels - first + 1)));
        EXPECT_EQ(chooserLevelAt(c, viewtest::W - 1, 36), 0u) << "the grid ends inside the window";
        // Every cell is wide enough for its number.
        for (std::uint32_t level = first;
             level <= levels && level < first + static_cast<std::uint32_t>(chooserColumns(c)); ++level) {
            int left = -1, right = -1;
            for (int x = 0; x < viewtest::W; ++x)
                if (chooserLevelAt(c, x, 36) == level)
                    (left < 0 ? left : right) = x, right = x;
            ASSERT_GE(left, 0);
            EXPECT_GE(right - left + 1, 8 * digits) << level;
        }
    }
    closeScreen();
}

} // namespace
