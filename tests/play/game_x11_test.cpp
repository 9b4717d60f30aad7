// The real game on the X server: the built farbstapel runs in a fresh folder
// with the shipped tiles, xdotool plays it with mouse and keys, and the
// window's pixels (read by farbstapel-probe) and the level file show what it
// did. Also the window's icon and the start without a reachable display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "view/window_icon.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* StandardExample = "31212022210000";
// Two columns with a goal each and one stray piece apiece: a move from
// column 1 to 2 leaves it unsolved.
constexpr const char* SecondLevel = "211202110";

constexpr std::uint32_t Background = 0x7B4612;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Red = 0xFF0000;

std::string record(const std::string& text)
{
    return text + std::string(255 - text.size(), ' ');
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string shellQuote(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Frame {
    int width = 0;
    int height = 0;
    std::string rgb;

    std::uint32_t at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[i])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[i + 1])) << 8 |
               static_cast<unsigned char>(rgb[i + 2]);
    }
    int count(int x1, int y1, int x2, int y2, std::uint32_t colour) const
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += at(x, y) == colour;
        return n;
    }
    bool sameRegion(const Frame& other, int x1, int y1, int x2, int y2) const
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (at(x, y) != other.at(x, y))
                    return false;
        return true;
    }
};

// A binary PPM as farbstapel-probe writes it: "P6\n<w> <h>\n255\n" and RGB.
std::optional<Frame> readPpm(const fs::path& path)
{
    const std::string bytes = readFile(path);
    Frame frame;
    int consumed = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d 255%n", &frame.width, &frame.height, &consumed) != 2)
        return std::nullopt;
    frame.rgb = bytes.substr(static_cast<std::size_t>(consumed) + 1);
    if (frame.rgb.size() != static_cast<std::size_t>(frame.width) * frame.height * 3)
        return std::nullopt;
    return frame;
}

struct Exit {
    int status = -1;
    std::string err;
};

class GameX11Test : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "this test needs an X server in DISPLAY";
        std::string pattern = (fs::temp_directory_path() / "farbstapel-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        int tiles = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(FARBSTAPEL_SOURCE_DIR) / "data"))
            if (entry.path().extension() == ".bmp") {
                fs::copy_file(entry.path(), folder_ / entry.path().filename());
                ++tiles;
            }
        ASSERT_EQ(tiles, 27) << "the shipped tiles";
    }

    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(folder_);
    }

    void writeLevels(const std::string& bytes) { std::ofstream(folder_ / "levels.dat", std::ios::binary) << bytes; }

    // Starts the game in the folder and waits for its first frame.
    void startGame()
    {
        pid_ = spawnGame(std::nullopt);
        ASSERT_GT(pid_, 0);
        const std::string id = output(std::string(FARBSTAPEL_PROBE) + " window " + std::to_string(pid_) + " 30000");
        ASSERT_FALSE(id.empty()) << "no window for the game";
        window_ = id.substr(0, id.find('\n'));
        ASSERT_TRUE(xdotool("windowfocus --sync " + window_));
        ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(5, 388) == White; })) << "no first frame";
    }

    // The game with its standard error in a file; display: the DISPLAY to
    // run with, "" for none, nullopt for ours.
    pid_t spawnGame(const std::optional<std::string>& display)
    {
        const std::string err = (folder_ / "stderr.txt").string();
        const pid_t pid = fork();
        if (pid == 0) {
            if (display && display->empty())
                unsetenv("DISPLAY");
            else if (display)
                setenv("DISPLAY", display->c_str(), 1);
            const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (chdir(folder_.c_str()) != 0 || fd < 0 || dup2(fd, STDERR_FILENO) < 0)
                _exit(126);
            execl(FARBSTAPEL_EXE, FARBSTAPEL_EXE, static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    Exit waitForExit(double seconds)
    {
        Exit result;
        const auto start = Clock::now();
        int wstatus = 0;
        while (waitpid(pid_, &wstatus, WNOHANG) == 0) {
            if (Clock::now() - start > std::chrono::duration<double>(seconds))
                return result;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = 0;
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        result.err = readFile(folder_ / "stderr.txt");
        return result;
    }

    static std::string output(const std::string& command)
    {
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe))
                text += buffer;
            pclose(pipe);
        }
        return text;
    }

    static bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

    std::optional<Frame> grab()
    {
        const fs::path file = folder_ / "frame.ppm";
        const std::string command =
            std::string(FARBSTAPEL_PROBE) + " grab " + window_ + " " + shellQuote(file.string());
        if (std::system(command.c_str()) != 0)
            return std::nullopt;
        return readPpm(file);
    }

    // Polls the window until the frame passes the test; the frame is kept.
    bool waitFor(const std::function<bool(const Frame&)>& test, double seconds = 15)
    {
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
            if (std::optional<Frame> frame = grab(); frame && frame->width == 900 && frame->height == 400) {
                last_ = *frame;
                if (test(last_))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // A click over slot 1 of a column, then the frame it brings.
    void click(int column, int button)
    {
        const Frame before = last_;
        ASSERT_TRUE(xdotool("mousemove --window " + window_ + " " + std::to_string(100 * column - 4) + " 316 click " +
                            std::to_string(button)));
        ASSERT_TRUE(waitFor([&](const Frame& f) { return f.rgb != before.rgb; }))
            << "button " << button << " on column " << column << " changed nothing";
    }

    void move(int from, int to)
    {
        click(from, 1);
        click(to, 3);
    }

    // The notice box: ground of its colour around a black frame, text inside.
    static bool noticeShown(const Frame& f, std::uint32_t fill, int bottom)
    {
        return f.at(330, 200) == fill && f.at(331, 200) == Black && f.at(569, 200) == Black &&
               f.at(340, 190) == fill && f.at(450, bottom) == fill && f.count(342, 196, 560, 203, Black) > 20;
    }

    fs::path folder_;
    pid_t pid_ = 0;
    std::string window_;
    Frame last_;
};

TEST_F(GameX11Test, StandardExampleSolvedSavedAndLeft)
{
    writeLevels(record(StandardExample) + record(SecondLevel));
    startGame();
    const Frame first = last_;
    ASSERT_NE(first.at(295, 316), Background) << "column 3 stands on level 1";

    move(1, 3);
    move(2, 1);
    click(3, 1);
    ASSERT_TRUE(xdotool("mousemove --window " + window_ + " 196 316 click 3"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, White, 224); })) << "no solved notice";
    EXPECT_GT(last_.count(342, 206, 560, 213, Black), 20) << "the second line";
    EXPECT_EQ(last_.at(450, 225), Background) << "the box ends at y 224";

    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(340, 190) == Background; })) << "the notice stays";
    EXPECT_EQ(last_.at(295, 316), Background) << "level 2 has two columns";
    EXPECT_FALSE(last_.sameRegion(first, 83, 385, 90, 392)) << "the level number changed";

    move(1, 2);
    ASSERT_TRUE(xdotool("key s"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, Green, 216); })) << "no saved notice";
    EXPECT_EQ(readFile(folder_ / "levels.dat"), record(StandardExample) + record("211002112"));

    ASSERT_TRUE(xdotool("key Escape"));
    const Exit exit = waitForExit(15);
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.err, "");
}

// The window manager gets the built-in icon at 16, 32 and 64 pixels, pixel
// for pixel.
TEST_F(GameX11Test, WindowCarriesTheBuiltInIcon)
{
    writeLevels(record(StandardExample));
    startGame();
    const fs::path file = folder_ / "icon.bin";
    const std::string sizes =
        output(std::string(FARBSTAPEL_PROBE) + " icon " + window_ + " " + shellQuote(file.string()));
    EXPECT_EQ(sizes, "16x16 32x32 64x64\n");

    std::string expected;
    auto put = [&](std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8)
            expected += static_cast<char>(word >> shift);
    };
    for (const IconPicture& picture : windowIconPictures) {
        put(static_cast<std::uint32_t>(picture.width));
        put(static_cast<std::uint32_t>(picture.height));
        for (int i = 0; i < picture.width * picture.height; ++i)
            put(picture.argb[i]);
    }
    EXPECT_TRUE(readFile(file) == expected) << "the window's icon differs from the built-in pictures";
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(15).status, 0);
}

TEST_F(GameX11Test, SaveThatCannotBeWrittenShowsTheRedNotice)
{
    fs::create_symlink("/dev/full", folder_ / "levels.dat");
    startGame();
    ASSERT_TRUE(xdotool("key s"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, Red, 216); })) << "no red notice";
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(15).status, 0);
}

TEST_F(GameX11Test, LosingTheWindowEndsTheGameWithStatus1)
{
    writeLevels(record(StandardExample));
    startGame();
    ASSERT_TRUE(xdotool("windowkill " + window_));
    const Exit exit = waitForExit(15);
    EXPECT_EQ(exit.status, 1);
    EXPECT_EQ(exit.err, "farbstapel: lost the game window on display " + std::string(getenv("DISPLAY")) + "\n");
}

TEST_F(GameX11Test, WithoutADisplayOneLineAndStatus1)
{
    struct Case {
        std::string display;
        std::string line;
    };
    const Case cases[] = {
        {"", "farbstapel: cannot open the game window: DISPLAY is not set\n"},
        {":4711", "farbstapel: cannot open the game window on display :4711\n"},
    };
    for (const Case& c : cases) {
        pid_ = spawnGame(c.display);
        const Exit exit = waitForExit(30);
        EXPECT_EQ(exit.status, 1) << c.display;
        EXPECT_EQ(exit.err, c.line);
    }
}

} // namespace
