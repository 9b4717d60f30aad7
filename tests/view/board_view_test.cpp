// Board view frames, compared pixel for pixel with frames painted from the
// window's geometry: column j's tiles at x 100j - 50, slot k's tile at
// y 330 - 28k, base at 330, goal strip from rows 5..10 at 343, red box 4
// pixels outside the column from y 25 to 365.
#include <functional>
#include <string>
#include <vector>

#include "core/level_string.h"
#include "view/board_view.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

struct Placement {
    int tile;
    int x;
    int y;
    int firstRow = 0;
    int lastRow = TileHeight - 1;
};

using Placements = std::vector<Placement>;

// A column painted by the rule for a Standard column: piece tiles (26 for an
// empty slot) from slot 1 up, the top tile above, the base, the goal strip.
Placements standardColumn(int j, const std::vector<int>& tilesBottomUp, int goalTile)
{
    const int x = 100 * j - 50;
    Placements out;
    int k = 0;
    for (int tile : tilesBottomUp)
        out.push_back({tile, x, 330 - 28 * ++k});
    out.push_back({27, x, 330 - 28 * (k + 1)});
    out.push_back({25, x, 330});
    if (goalTile != 0)
        out.push_back({goalTile, x, 343, 5, 10});
    return out;
}

// Extended slots: each a target or empty tile, then an overlay tile or 0.
Placements extendedColumn(int j, const std::vector<std::pair<int, int>>& slotsBottomUp)
{
    const int x = 100 * j - 50;
    Placements out;
    int k = 0;
    for (const auto& [under, over] : slotsBottomUp) {
        out.push_back({under, x, 330 - 28 * ++k});
        if (over != 0)
            out.push_back({over, x, 330 - 28 * k});
    }
    out.push_back({27, x, 330 - 28 * (k + 1)});
    out.push_back({25, x, 330});
    return out;
}

Placements operator+(Placements a, const Placements& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FrameCase {
    const char* name;
    const char* level;
    std::function<void()> poke; // stale or out-of-mode values the frame must ignore
    int selectedColumn;
    Placements tiles;
    std::vector<Box> redBoxes;
};

const std::vector<FrameCase>& frameCases()
{
    static const std::vector<FrameCase> cases = {
        {"standard_edges",
         "302205400999123456789",
         [] {
             board.piece[1][4] = 7;
             board.target[1][1] = 3;
             board.target[3][0] = 2;
         },
         3,
         // capacity 3 holding 2, 0, 5; goal colour 4 over a capacity-1 column;
         // capacity 10 of colour 9 pieces and goal 9 (tile 9 looked up as is)
         Placements{{2, 50, 302},
                    {26, 50, 274},
                    {5, 50, 246},
                    {27, 50, 218},
                    {25, 50, 330},
                    {26, 150, 302},
                    {27, 150, 274},
                    {25, 150, 330},
                    {4, 150, 343, 5, 10}} +
             standardColumn(3, {9, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9),
         {{246, 25, 345, 365}}},
        {"extended_combos",
         "0132350530099910018800234000556007",
         [] {
             board.piece[1][0] = 4;
             board.target[1][0] = 2;
             board.piece[2][2] = 3;
             board.target[2][2] = 3;
         },
         0,
         // target 3 + piece 5, no target + piece 5, target 3 alone; target 9
         // shows tile 25, piece 9 tile 17
         Placements{{19, 50, 302},
                    {13, 50, 302},
                    {26, 50, 274},
                    {13, 50, 274},
                    {19, 50, 246},
                    {27, 50, 218},
                    {25, 50, 330},
                    {25, 150, 302},
                    {17, 150, 302},
                    {27, 150, 274},
                    {25, 150, 330}} +
             extendedColumn(
                 3, {{17, 0}, {26, 9}, {24, 16}, {26, 0}, {18, 11}, {20, 0}, {26, 0}, {21, 13}, {22, 0}, {26, 15}}),
         {}},
        {"eight_columns_box_right",
         "8000000000000000000000000",
         nullptr,
         8,
         standardColumn(1, {26}, 0) + standardColumn(2, {26}, 0) + standardColumn(3, {26}, 0) +
             standardColumn(4, {26}, 0) + standardColumn(5, {26}, 0) + standardColumn(6, {26}, 0) +
             standardColumn(7, {26}, 0) + standardColumn(8, {26}, 0),
         {{746, 25, 845, 365}}},
        {"unknown_mode_paints_no_column", "302205400999123456789", [] { board.mode = 2; }, 1, {}, {{46, 25, 145, 365}}},
        {"no_columns_no_box", "010", nullptr, 3, {}, {}},
    };
    return cases;
}

class BoardViewFrame : public ViewTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(BoardViewFrame, PaintsTilesAndBoxAtTheirPlaces)
{
    const FrameCase& c = GetParam();
    parseLevelString(c.level);
    if (c.poke)
        c.poke();
    gameState.currentLevel = 1;
    gameState.selection.selectedColumn = static_cast<std::uint8_t>(c.selectedColumn);

    Reference ref = emptyBoard();
    for (const Placement& p : c.tiles)
        ref.tile(p.tile, p.x, p.y, p.firstRow, p.lastRow);
    for (const Box& b : c.redBoxes)
        ref.outline(b.x1, b.y1, b.x2, b.y2, 0xFF0000);
    ref.statusBar("LEVEL:   1", "Schritte:       0", "Zeit:< WARTE >");

    renderFrame();
    EXPECT_TRUE(sameFrame(captureScreen(), ref.image()));
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardViewFrame, ::testing::ValuesIn(frameCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The test tiles themselves must tell tiles, rows and columns apart, or the
// frame comparisons above would prove little.
TEST(TestTiles, DifferByTileRowAndColumn)
{
    EXPECT_NE(tilePixel(4, 50, 5), tilePixel(5, 50, 5));
    EXPECT_NE(tilePixel(4, 50, 5), tilePixel(4, 50, 6));
    EXPECT_NE(tilePixel(4, 50, 5), tilePixel(4, 51, 5));
    EXPECT_EQ(tilePixel(4, 0, 0) >> 24, 0u);
    EXPECT_EQ(tilePixel(4, 8, 0) >> 24, 128u);
}

using BoardViewTest = ViewTest;

TEST_F(BoardViewTest, TwoFramesOfTheSameStateAreIdentical)
{
    parseLevelString("302205400999123456789");
    gameState.selection.selectedColumn = 2;
    renderFrame();
    const Image first = captureScreen();
    renderFrame();
    EXPECT_TRUE(sameFrame(captureScreen(), first));
}

// Every position follows ScreenWidth and ScreenHeight: a 1000 x 500 window
// moves the rows down by 100 and the banner right by 50.
TEST_F(BoardViewTest, FollowsTheWindowSize)
{
    openWindow(1000, 500);
    parseLevelString("1001");
    gameState.selection.selectedColumn = 1;
    gameState.editMode = 1;
    renderFrame();
    const Image shot = captureScreen();

    Reference ref(1000, 500);
    ref.fill(0, 0, 999, 499, 0x7B4612);
    ref.tile(1, 50, 402);
    ref.tile(27, 50, 374);
    ref.tile(25, 50, 430);
    constexpr std::uint32_t Tiles = 0xFFFFFFFF; // the tiles as the reference blends them
    const struct {
        int x, y;
        std::uint32_t want;
    } probes[] = {
        {999, 200, 0x7B4612},                       // background to W - 1
        {90, 402, Tiles},     {90, 429, Tiles},     // slot 1 at H - 98
        {90, 374, Tiles},     {90, 401, Tiles},     // top tile at H - 126
        {90, 430, Tiles},     {90, 457, Tiles},     // base at H - 70
        {145, 465, 0xFF0000},                       // red box down to H - 35
        {145, 466, 0x7B4612}, {996, 490, 0xFFFFFF}, // status ground to W - 4, down to H - 4
        {997, 490, 0x7B4612}, {500, 496, 0xFFFFFF}, {500, 497, 0x7B4612}, {404, 0, 0x880000}, // banner from W/2 - 96
        {403, 0, 0x7B4612},
    };
    for (const auto& p : probes) {
        const std::uint32_t want = p.want == Tiles ? pixelAt(ref.image(), p.x, p.y) : p.want;
        EXPECT_EQ(pixelAt(shot, p.x, p.y), want) << "(" << p.x << "," << p.y << ")";
    }
}

} // namespace
} // namespace viewtest
