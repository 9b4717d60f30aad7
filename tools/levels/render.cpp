// Level pictures through the game's own view on the headless layer.
#include "levels/render.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "gfx/graphics_layer.h"
#include "view/board_view.h"
#include "view/game_window.h"

namespace {

bool fileExists(const std::string& path)
{
    return ::access(path.c_str(), R_OK) == 0;
}

// The game loads its tiles from the working directory; this lends it the
// tile folder for the load and returns to where it was.
class WorkingDirectory {
public:
    WorkingDirectory() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~WorkingDirectory()
    {
        if (fd_ >= 0) {
            [[maybe_unused]] const int back = ::fchdir(fd_);
            ::close(fd_);
        }
    }
    bool enter(const std::string& folder) const { return fd_ >= 0 && ::chdir(folder.c_str()) == 0; }

private:
    int fd_;
};

const char* const TileFiles[] = {"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "7.bmp",
                                 "8.bmp", "a1.bmp", "a2.bmp", "a3.bmp", "a4.bmp", "a5.bmp", "a6.bmp",
                                 "a7.bmp", "a8.bmp", "c1.bmp", "c2.bmp", "c3.bmp", "c4.bmp", "c5.bmp",
                                 "c6.bmp", "c7.bmp", "c8.bmp", "b1.bmp", "b2.bmp", "b3.bmp"};

} // namespace

std::string tileFolder(const std::string& requested)
{
    if (!requested.empty())
        return requested;
    return fileExists("1.bmp") ? "." : "data";
}

bool paintLevel(const Board& level, std::uint32_t number, const std::string& folder, Image& frame,
                std::string& error)
{
    for (const char* name : TileFiles)
        if (!fileExists(folder + "/" + name)) {
            error = "tile file " + folder + "/" + name + " is missing (--tiles names the tile folder)";
            return false;
        }
    {
        const WorkingDirectory here;
        if (!here.enter(folder)) {
            error = "cannot enter the tile folder " + folder;
            return false;
        }
        openHeadlessGameWindow();
    }
    resetGameData();
    board = level;
    gameState.currentLevel = number;
    gameState.editMode = 0;
    renderFrame();
    frame = captureScreen();
    closeScreen();
    return true;
}

bool writePng(const Image& image, const std::string& path, std::string& error)
{
    error = "cannot write " + path;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            row[3 * x] = static_cast<png_byte>(p >> 16);
            row[3 * x + 1] = static_cast<png_byte>(p >> 8);
            row[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file.release()) != 0)
        return false;
    error.clear();
    return true;
}

bool renderLevelPng(const Board& level, std::uint32_t number, const std::string& tiles, const std::string& path,
                    std::string& error)
{
    Image frame;
    return paintLevel(level, number, tileFolder(tiles), frame, error) && writePng(frame, path, error);
}
