// farbstapel-levels render against the game itself: the PNG it writes holds,
// pixel for pixel, the frame that renderFrame paints on the headless layer
// for the same level with the shipped tiles.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/level_string.h"
#include "gfx/graphics_layer.h"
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

} // namespace
