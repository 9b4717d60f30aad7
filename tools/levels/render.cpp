// Level pictures through the game's own view on the headless layer.
#include "levels/render.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "gfx/graphics_layer.h"
#include "png/png_writer.h"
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
    // Holds the folder open instead of remembering its path, so the way back works even if the
    // folder is renamed meanwhile.
    WorkingDirectory() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~WorkingDirectory()
    {
        if (fd_ >= 0) {
            // A destructor has no way to return a failure, so the result is only named, to quiet
            // the warning about an ignored value.
            [[maybe_unused]] const int back = ::fchdir(fd_);
            ::close(fd_);
        }
    }
    // Without an open descriptor there would be no way back, so the folder is then not left at
    // all.
    bool enter(const std::string& folder) const { return fd_ >= 0 && ::chdir(folder.c_str()) == 0; }

private:
    int fd_;
};

// Checked one by one before the window opens, so that an incomplete folder gives a message with
// the name of the missing file.
const char* const TileFiles[] = {"1.bmp",  "2.bmp",  "3.bmp",  "4.bmp",  "5.bmp",  "6.bmp",  "7.bmp",
                                 "8.bmp",  "a1.bmp", "a2.bmp", "a3.bmp", "a4.bmp", "a5.bmp", "a6.bmp",
                                 "a7.bmp", "a8.bmp", "c1.bmp", "c2.bmp", "c3.bmp", "c4.bmp", "c5.bmp",
                                 "c6.bmp", "c7.bmp", "c8.bmp", "b1.bmp", "b2.bmp", "b3.bmp"};

} // namespace

std::string tileFolder(const std::string& requested)
{
    if (!requested.empty())
        return requested;
    // 1.bmp stands for the whole set here; paintLevels tests the other files.
    if (fileExists("1.bmp"))
        return ".";
    // The installed tool: the shipped tiles lie at a fixed place from it.
    std::error_code error;
    // With the error_code form a failed read does not throw. It leaves an empty path, and the test
    // of error below then falls back to "data".
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string shipped = (self.parent_path() / TILES_FROM_TOOL).string();
    return !error && fileExists(shipped + "/1.bmp") ? shipped : "data";
}

bool paintLevels(const std::vector<NumberedBoard>& levels, const std::string& folder,
                 const std::function<void(const Image&)>& take, std::string& error)
{
    for (const char* name : TileFiles)
        if (!fileExists(folder + "/" + name)) {
            error = "tile file " + folder + "/" + name + " is missing (--tiles names the tile folder)";
            return false;
        }
    {
        // The block ends this object's life right after the window has loaded its tiles. The
        // frames are painted and taken back in the caller's folder, so relative paths used by take
        // mean what the caller expects.
        const WorkingDirectory here;
        if (!here.enter(folder)) {
            error = "cannot enter the tile folder " + folder;
            return false;
        }
        openHeadlessGameWindow();
    }
    for (const NumberedBoard& level : levels) {
        // The reset comes before the board and level number are set, so it cannot undo them, and
        // nothing is carried over from the level painted before.
        resetGameData();
        // renderFrame takes no arguments: it draws from the game's shared state, so the level is
        // put there first.
        board = level.board;
        gameState.currentLevel = level.number;
        gameState.editMode = 0;
        renderFrame();
        take(captureScreen());
    }
    closeScreen();
    return true;
}

// frame is assigned only when the level has been painted; on failure it keeps its old contents.
bool paintLevel(const Board& level, std::uint32_t number, const std::string& folder, Image& frame, std::string& error)
{
    return paintLevels(
        {NumberedBoard{level, number}}, folder, [&](const Image& image) { frame = image; }, error);
}

bool renderLevelPng(const Board& level, std::uint32_t number, const std::string& tiles, const std::string& path,
                    std::string& error)
{
    Image frame;
    // The folder is resolved here because paintLevel uses the one it is given as it is. When
    // painting fails, && skips the write and path is not touched.
    return paintLevel(level, number, tileFolder(tiles), frame, error) && writePng(frame, PngForm::Rgb, path, error);
}
