// farbstapel-levels render against the game itself: the PNG it writes holds,
// pixel for pixel, the frame that renderFrame paints on the headless layer
// for the same level with the shipped tiles.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/level_string.h"
#include "gfx/graphics_layer.h"
#include "gfx/raster.h"
#include "levels/commands.h"
#include "levels/render.h"
#include "view/board_view.h"
#include "view/game_window.h"

namespace {

const std::string DataDir = std::string(FARBSTAPEL_SOURCE_DIR) + "/data";

// The frame exactly as the game paints it at a level's start.
Image gameFrame(const std::string& text, std::uint32_t level)
{
    // The starting folder is held as an open descriptor so that fchdir can return to it. In
    // between, the process stands in DataDir, where any relative file name used while the window
    // opens is looked up.
    const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(::chdir(DataDir.c_str()), 0);
    openHeadlessGameWindow();
    EXPECT_EQ(::fchdir(here), 0);
    ::close(here);
    // These steps share global game state, so their order matters: the reset comes first, then the
    // level text fills the board, and the level number is set separately because the parser gets
    // only the text.
    resetGameData();
    parseLevelString(text);
    gameState.currentLevel = level;
    renderFrame();
    // Captured while the layer is still open; the frame is returned by value, so it outlives
    // closeScreen.
    Image frame = captureScreen();
    closeScreen();
    return frame;
}

// RGB pixels of a PNG as 0x00RRGGBB; empty when it cannot be read.
std::vector<std::uint32_t> readPng(const std::string& path, int& width, int& height)
{
    // libpng's simplified API needs a zeroed struct with the version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Set between the two read calls: the first fills in the file's own format, and overwriting it
    // asks for three bytes per pixel. PNG_IMAGE_SIZE depends on it too, so the buffer is sized
    // afterwards; 900 x 400 gives 1,080,000 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return {};
    // The sizes are written only on success. The caller starts them at 0, so a failed read shows
    // up in its size checks.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> pixels(bytes.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(bytes[3 * i]) << 16 | static_cast<std::uint32_t>(bytes[3 * i + 1]) << 8 |
            bytes[3 * i + 2];
    return pixels;
}

struct Picture {
    const char* text;
    std::uint32_t level;
};

class RenderMatchesGame : public ::testing::TestWithParam<Picture> {};

TEST_P(RenderMatchesGame, PixelForPixel)
{
    const Picture& p = GetParam();
    const Image expected = gameFrame(p.text, p.level);
    // Fatal, because the pixel comparison below indexes both pictures alike and means nothing for
    // different sizes.
    ASSERT_EQ(expected.width, 900);
    ASSERT_EQ(expected.height, 400);

    // Parsed anew, so the board handed to the renderer does not depend on what painting the frame
    // left in the global one.
    parseLevelString(p.text);
    const Board level = board;
    // The process id keeps test processes running at the same time from sharing a file.
    const std::string png =
        (std::filesystem::temp_directory_path() / ("farbstapel-render-" + std::to_string(::getpid()) + ".png"))
            .string();
    std::string error;
    ASSERT_TRUE(renderLevelPng(level, p.level, DataDir, png, error)) << error;
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = readPng(png, width, height);
    // Deleted before the checks, so a mismatch leaves no file behind.
    std::filesystem::remove(png);
    ASSERT_EQ(width, expected.width);
    ASSERT_EQ(height, expected.height);
    // Counting gives one failure with a total instead of up to 360,000 messages. The mask drops
    // the frame's top byte, which readPng leaves at 0.
    int differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        differing += pixels[i] != (expected.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << p.text;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RenderMatchesGame,
    ::testing::Values(
        Picture{"31212022210000", 1}, Picture{"0121300010300", 2},
        // holes, a stray colour and mixed heights
        Picture{"51310302323223331210260702613", 25},
        Picture{"01851122334154605223345546010533445666142354455651223325556115213040566112136465620502002040203",
                39}));

// The second and third answers depend on the working directory: inside the data folder "." is
// expected, from the root "data".
TEST(Render, DefaultTileFolder)
{
    EXPECT_EQ(tileFolder("elsewhere"), "elsewhere");
    const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::chdir(DataDir.c_str()), 0);
    EXPECT_EQ(tileFolder(""), ".");
    ASSERT_EQ(::chdir("/"), 0);
    EXPECT_EQ(tileFolder(""), "data");
    ASSERT_EQ(::fchdir(here), 0);
    ::close(here);
}

TEST(Render, MissingTilesOrUnwritablePictureFail)
{
    parseLevelString("31212022210000");
    const Board level = board;
    std::string error;
    EXPECT_FALSE(renderLevelPng(level, 1, "/nonexistent", "/tmp/x.png", error));
    EXPECT_NE(error.find("tile file /nonexistent/1.bmp is missing"), std::string::npos) << error;
    // The tiles are good here, so only the output path can make the call fail.
    EXPECT_FALSE(renderLevelPng(level, 1, DataDir, "/nonexistent/x.png", error));
    EXPECT_NE(error.find("cannot write /nonexistent/x.png"), std::string::npos) << error;
}

// The game's frame made small by the mean of each 3 x 3 square, rounded.
std::uint32_t thumbPixel(const Image& frame, int x, int y)
{
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        std::uint32_t sum = 0;
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                sum += frame.pixels[static_cast<std::size_t>(3 * y + dy) * frame.width + 3 * x + dx] >> shift & 0xFF;
        out |= (sum + 4) / 9 << shift;
    }
    return out;
}

// sheet on a two-level file: each thumbnail is the game's own frame of that
// level with its number, scaled down, pixel for pixel, with its caption
// written under it, on a ground of its own.
TEST(Sheet, ThumbnailsAreTheGamesFramesScaledDown)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("farbstapel-sheet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string levels[] = {"31212022210000", "0121300010300"};
    {
        std::ofstream file(dir / "two.dat", std::ios::binary);
        for (std::string level : levels) {
            level.resize(255, ' ');
            file << level;
        }
    }
    std::ostringstream out, err;
    ASSERT_EQ(
        runLevelsTool({"sheet", (dir / "two.dat").string(), (dir / "two.png").string(), "--tiles", DataDir}, out, err),
        0)
        << err.str();
    int width = 0, height = 0;
    const std::vector<std::uint32_t> sheet = readPng((dir / "two.png").string(), width, height);
    std::filesystem::remove_all(dir);
    // Two thumbnails of 300 x 133 side by side, 8 pixels apart and around,
    // with two caption lines of 10 pixels 4 below each.
    ASSERT_EQ(width, 8 + 2 * 308);
    ASSERT_EQ(height, 8 + 133 + 4 + 20 + 8);
    // The reference: the ground, each frame scaled down, the number and the
    // fewest moves under it in the game's font.
    Image reference = createImage(width, height, 0x202020);
    const char* const captions[][2] = {{"1", "fewest moves: 3"}, {"2", "fewest moves: 1"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const Image frame = gameFrame(levels[i], static_cast<std::uint32_t>(i + 1));
        const int left = 8 + 308 * static_cast<int>(i);
        for (int y = 0; y < 133; ++y)
            for (int x = 0; x < 300; ++x)
                reference.pixels[static_cast<std::size_t>(8 + y) * width + left + x] = thumbPixel(frame, x, y);
        drawGlyphs(reference, left, 8 + 133 + 4, captions[i][0], 0xFFFFFF);
        drawGlyphs(reference, left, 8 + 133 + 14, captions[i][1], 0xFFFFFF);
    }
    int differing = 0;
    for (std::size_t i = 0; i < sheet.size(); ++i)
        differing += sheet[i] != (reference.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(out.str(), "drew 2 levels on " + (dir / "two.png").string() + "\n");
}

} // namespace
