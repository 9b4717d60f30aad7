// The real game on the X server: the built farbstapel runs in a fresh folder
// with the shipped tiles, xdotool plays it with mouse and keys, and the
// window's pixels (read by farbstapel-probe) and the level file show what it
// did, by clicks, drags and keys, and the help panel as shown. Also the
// window's icon, the start without a reachable display, the window scaled
// on a screen of its own, and level strings and IDs through the clipboard
// (xclip).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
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
#include <vector>

#include "store/process.h"
#include "store/sparse_levels.h"
#include "store/stored_progress.h"

#include "gfx/private_x_server.h"

#include "gfx/graphics_layer.h"
#include "play/key_table.h"
#include "view/answer_line.h"
#include "view/game_window.h"
#include "view/help_panel.h"
#include "view/window_icon.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* StandardExample = "31212022210000";
// Seconds a wait for the game may take on a few busy cores; a wait whose
// event comes returns at once.
constexpr double Patience = 30;
// Two columns with a goal each and one stray piece apiece: a move from
// column 1 to 2 leaves it unsolved.
constexpr const char* SecondLevel = "211202110";
// Two columns; the 2 on top of column 1 belongs in column 2.
constexpr const char* PastedLevel = "211122100";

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
    // The top left pixel of each scale x scale square.
    Frame shrunk(int scale) const
    {
        Frame small{width / scale, height / scale, {}};
        for (int y = 0; y < small.height; ++y)
            for (int x = 0; x < small.width; ++x)
                small.rgb += rgb.substr((static_cast<std::size_t>(y * scale) * width + x * scale) * 3, 3);
        return small;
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
        homeDisplay_ = getenv("DISPLAY");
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
        setenv("DISPLAY", homeDisplay_.c_str(), 1);
    }

    void writeLevels(const std::string& bytes) { std::ofstream(folder_ / "levels.dat", std::ios::binary) << bytes; }

    // Starts the game in the folder (behind the wrapper command, if any) and
    // waits for its first frame.
    void startGame(const std::vector<std::string>& wrapper = {})
    {
        pid_ = spawnGame(std::nullopt, wrapper);
        ASSERT_GT(pid_, 0);
        const std::string id = output(std::string(FARBSTAPEL_PROBE) + " window " + std::to_string(pid_) + " 30000");
        ASSERT_FALSE(id.empty()) << "no window for the game";
        window_ = id.substr(0, id.find('\n'));
        ASSERT_TRUE(xdotool("windowfocus --sync " + window_));
        ASSERT_TRUE(waitFor([this](const Frame& f) { return f.at(5 * scale_, 388 * scale_) == White; }))
            << "no first frame";
    }

    // The game (or the program given) with its standard error in a file;
    // display: the DISPLAY to run with, "" for none, nullopt for ours. A
    // wrapper command runs in its place and ends by running the program in
    // the same process.
    pid_t spawnGame(const std::optional<std::string>& display, const std::vector<std::string>& wrapper = {},
                    const std::string& program = FARBSTAPEL_EXE)
    {
        const std::string err = (folder_ / "stderr.txt").string();
        std::vector<std::string> command = wrapper;
        command.push_back(program);
        std::vector<char*> argv;
        for (std::string& a : command)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (display && display->empty())
                unsetenv("DISPLAY");
            else if (display)
                setenv("DISPLAY", display->c_str(), 1);
            unsetenv("GDK_SCALE");
            setenv("FARBSTAPEL_SCALE", std::to_string(scale_).c_str(), 1);
            const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (chdir(folder_.c_str()) != 0 || fd < 0 || dup2(fd, STDERR_FILENO) < 0)
                _exit(126);
            execvp(argv[0], argv.data());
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
    bool waitFor(const std::function<bool(const Frame&)>& test, double seconds = Patience)
    {
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
            if (std::optional<Frame> frame = grab();
                frame && frame->width == 900 * scale_ && frame->height == 400 * scale_) {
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
        ASSERT_TRUE(xdotool("mousemove --window " + window_ + " " + std::to_string((100 * column - 4) * scale_) + " " +
                            std::to_string(316 * scale_) + " click " + std::to_string(button)));
        ASSERT_TRUE(waitFor([&](const Frame& f) { return f.rgb != before.rgb; }))
            << "button " << button << " on column " << column << " changed nothing";
    }

    void move(int from, int to)
    {
        click(from, 1);
        click(to, 3);
    }

    // Left button down over slot 1 of one column, the pointer carried to
    // another and held there a moment, as a hand does, and let go.
    void drag(int from, int to)
    {
        const Frame before = last_;
        ASSERT_TRUE(
            xdotool("mousemove --window " + window_ + " " + std::to_string(100 * from - 4) + " 316 mousedown 1"));
        ASSERT_TRUE(waitFor([&](const Frame& f) { return f.rgb != before.rgb; })) << "column " << from << " not picked";
        const Frame picked = last_;
        ASSERT_TRUE(xdotool("mousemove --window " + window_ + " " + std::to_string(100 * to - 4) + " 300"));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ASSERT_TRUE(xdotool("mouseup 1"));
        ASSERT_TRUE(waitFor([&](const Frame& f) { return f.rgb != picked.rgb; }))
            << "the drop on column " << to << " changed nothing";
    }

    // The notice box: ground of its colour around a black frame, text inside.
    static bool noticeShown(const Frame& f, std::uint32_t fill, int bottom)
    {
        return f.at(330, 200) == fill && f.at(331, 200) == Black && f.at(569, 200) == Black && f.at(340, 190) == fill &&
            f.at(450, bottom) == fill && f.count(342, 196, 560, 203, Black) > 20;
    }

    fs::path folder_;
    std::string homeDisplay_;
    int scale_ = 1; // the game's FARBSTAPEL_SCALE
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
    const Exit exit = waitForExit(Patience);
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.err, "");
}

TEST_F(GameX11Test, StandardExampleSolvedByDigitKeysAlone)
{
    writeLevels(record(StandardExample) + record(SecondLevel));
    startGame();
    ASSERT_TRUE(xdotool("key 1 3 1 2 1 space 3 2"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, White, 224); })) << "no solved notice";
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(340, 190) == Background; })) << "the notice stays";
    EXPECT_EQ(last_.at(295, 316), Background) << "level 2 has two columns";
}

// Progress survives the game: level 1 solved, the game left and started
// again; Tab shows level 1 solved, with the star of the proven fewest moves,
// and the cursor on level 2, which Enter opens.
TEST_F(GameX11Test, SolvedLevelShowsInTheChooserAfterARestart)
{
    constexpr std::uint32_t ChooserGround = 0x202020;
    constexpr std::uint32_t StarFill = 0xE0B000;
    constexpr std::uint32_t UnsolvedFill = 0x505050;
    writeLevels(record(StandardExample) + record(SecondLevel));
    startGame();
    ASSERT_TRUE(xdotool("key 1 3 1 2 1 space 3 2"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, White, 224); })) << "no solved notice";
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(340, 190) == Background; })) << "the notice stays";
    ASSERT_TRUE(xdotool("key Escape"));
    Exit exit = waitForExit(Patience);
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.err, "");
    // The time is what the notice showed, which a slow build may make 1 s.
    const std::string progress = storedProgress((folder_ / "progress.txt").string());
    EXPECT_TRUE(progress.starts_with("farbstapel progress 1\n" + std::string(StandardExample) + " moves=3 time="))
        << progress;
    EXPECT_TRUE(progress.ends_with(" solves=1 hint=no optimum=proven:3\n")) << progress;

    startGame();
    EXPECT_NE(last_.at(295, 316), Background) << "the game starts on level 1 again";
    ASSERT_TRUE(xdotool("key Tab"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(5, 5) == ChooserGround; })) << "no chooser";
    EXPECT_EQ(last_.at(12, 32), StarFill) << "level 1 solved in the fewest moves";
    EXPECT_EQ(last_.at(10, 40), Black) << "level 1 is the current one, outlined in its ink";
    EXPECT_EQ(last_.at(56, 32), UnsolvedFill) << "level 2 not yet solved";
    EXPECT_EQ(last_.at(53, 40), Red) << "the cursor on level 2";
    EXPECT_EQ(last_.at(52, 40), Red);
    EXPECT_NE(last_.at(9, 40), Red) << "and not on level 1";

    ASSERT_TRUE(xdotool("key Return"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(5, 5) == Background; })) << "the chooser stays";
    EXPECT_EQ(last_.at(295, 316), Background) << "level 2 has two columns";
    ASSERT_TRUE(xdotool("key Escape"));
    exit = waitForExit(Patience);
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.err, "");
}

TEST_F(GameX11Test, StandardExampleSolvedByDragsAlone)
{
    writeLevels(record(StandardExample) + record(SecondLevel));
    startGame();
    const Frame first = last_;
    drag(1, 3);
    ASSERT_FALSE(last_.sameRegion(first, 250, 302, 341, 329)) << "the piece stands in column 3";
    EXPECT_EQ(last_.count(46, 25, 145, 25, Red), 100) << "column 1 stays picked";
    drag(2, 1);
    drag(3, 2);
    ASSERT_TRUE(noticeShown(last_, White, 224) || waitFor([](const Frame& f) { return noticeShown(f, White, 224); }))
        << "no solved notice";
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(340, 190) == Background; })) << "the notice stays";
    EXPECT_EQ(last_.at(295, 316), Background) << "level 2 has two columns";
    EXPECT_EQ(readFile(folder_ / "levels.dat"), record(StandardExample) + record(SecondLevel)) << "nothing saved";
}

// The panel as the window shows it is the panel the game draws, pixel for
// pixel: the rules above the key list, umlauts and all. The screenshot is
// kept in the build folder for the docs.
TEST_F(GameX11Test, HelpPanelScreenshot)
{
    writeLevels(record(StandardExample));
    startGame();
    ASSERT_TRUE(xdotool("key question"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(135, 100) == White && f.at(131, 100) == Black; }))
        << "no help panel";
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.count(138, 12, 700, 340, Black) > 3000; }))
        << "no text in the panel";
    fs::copy_file(folder_ / "frame.ppm", fs::path(FARBSTAPEL_BINARY_DIR) / "help-panel.ppm",
                  fs::copy_options::overwrite_existing);

    openHeadlessGameWindow();
    const HelpPanelText text{"Beste Lösung: 3 Schritte", "", 1, "", &helpPages()};
    drawHelpPanel(text);
    const Image drawn = captureScreen();
    closeScreen();
    const int bottom = helpPanelBottom(Standard, text);
    int differ = 0;
    for (int y = 4; y <= bottom; ++y)
        for (int x = 130; x <= 770; ++x)
            differ += last_.at(x, y) != (drawn.pixels[static_cast<std::size_t>(y * 900 + x)] & 0xFFFFFF);
    EXPECT_EQ(differ, 0) << "pixels of the panel differ from the game's drawing";
    EXPECT_EQ(last_.at(450, bottom + 1), Background) << "the board below the panel";

    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(Patience).status, 0);
}

TEST_F(GameX11Test, CtrlZTakesAMoveBackAndRMakesItAgain)
{
    writeLevels(record(StandardExample));
    startGame();
    const Frame first = last_;
    move(1, 3);
    const Frame moved = last_;
    // Slot 1 of column 3, empty at the start.
    ASSERT_FALSE(moved.sameRegion(first, 250, 302, 341, 329)) << "the move shows";

    ASSERT_TRUE(xdotool("key ctrl+z"));
    ASSERT_TRUE(waitFor([&](const Frame& f) { return f.sameRegion(first, 250, 302, 341, 329); }))
        << "Ctrl+Z did not take the move back";
    EXPECT_TRUE(last_.sameRegion(first, 50, 246, 141, 329)) << "column 1 has its piece again";

    ASSERT_TRUE(xdotool("key r"));
    ASSERT_TRUE(waitFor([&](const Frame& f) { return f.sameRegion(moved, 250, 302, 341, 329); }))
        << "r did not make the move again";
    EXPECT_TRUE(last_.sameRegion(moved, 50, 246, 141, 329));
}

TEST_F(GameX11Test, HShowsTheGreenFrame)
{
    constexpr std::uint32_t HintGreen = 0x00C000;
    writeLevels(record(StandardExample));
    startGame();
    const Frame first = last_;
    ASSERT_TRUE(xdotool("key h"));
    // The first move of the Standard example's solution: column 1 to 3.
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.count(246, 25, 345, 25, HintGreen) == 100; }))
        << "no green frame on column 3";
    EXPECT_EQ(last_.count(246, 365, 345, 365, HintGreen), 100);
    EXPECT_EQ(last_.count(46, 25, 145, 25, Red), 100) << "column 1 picked";

    ASSERT_TRUE(xdotool("key 3"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.count(246, 25, 345, 25, HintGreen) == 0; }))
        << "the next key takes the frame away";
    EXPECT_FALSE(last_.sameRegion(first, 250, 302, 341, 329)) << "and 3 made the hinted move";
}

// On a screen that holds the window twice as large, clicks at the enlarged
// columns make the same moves, and every surface pixel shows as a square.
TEST_F(GameX11Test, ClicksOnTheScaledWindowHitTheSameColumns)
{
    PrivateServer server(false, "2000x1000x24");
    ASSERT_FALSE(server.name().empty()) << "cannot start Xvfb";
    setenv("DISPLAY", server.name().c_str(), 1);
    scale_ = 2;
    writeLevels(record(StandardExample));
    startGame();
    move(1, 3);
    click(2, 1);
    ASSERT_TRUE(xdotool("key s"));
    // The notice lasts two seconds, too short to be sure of catching it in
    // the large window on a slow build; the file shows the moves.
    const auto start = Clock::now();
    while (readFile(folder_ / "levels.dat") != record("31210022210002") &&
           Clock::now() - start < std::chrono::duration<double>(Patience))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(readFile(folder_ / "levels.dat"), record("31210022210002"));
    ASSERT_TRUE(waitFor([](const Frame& f) {
        const Frame board = f.shrunk(2);
        return board.at(340, 190) == Background && board.at(146, 80) == Red;
    })) << "no frame of the board, column 2 picked, after the notice";
    for (int y = 0; y < last_.height; y += 2)
        for (int x = 0; x < last_.width; x += 2)
            ASSERT_TRUE(last_.at(x + 1, y) == last_.at(x, y) && last_.at(x, y + 1) == last_.at(x, y) &&
                        last_.at(x + 1, y + 1) == last_.at(x, y))
                << x << "," << y;
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(Patience).status, 0);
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
    EXPECT_EQ(waitForExit(Patience).status, 0);
}

TEST_F(GameX11Test, SaveThatCannotBeWrittenShowsTheRedNotice)
{
    fs::create_symlink("/dev/full", folder_ / "levels.dat");
    startGame();
    ASSERT_TRUE(xdotool("key s"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, Red, 216); })) << "no red notice";
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(Patience).status, 0);
}

// Another process keeps the level file locked: s gives the red notice after
// about a second, Escape still ends the game, and export still answers.
TEST_F(GameX11Test, LockHeldByAnotherProcessNeitherFreezesTheGameNorExport)
{
    writeLevels(record(StandardExample));
    startGame();
    const int holder = open((folder_ / "levels.dat").c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(holder, F_OFD_SETLK, &lock), 0);

    ASSERT_TRUE(xdotool("key s"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, Red, 216); }, 5)) << "no red notice in time";
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(8).status, 0);
    EXPECT_EQ(readFile(folder_ / "levels.dat"), record(StandardExample));

    const StartedProcess exported =
        startProcess({"sh", "-c", "cd \"$0\" && exec \"$1\" export 1", folder_.string(), FARBSTAPEL_EXE},
                     (folder_ / "export").string());
    const ProcessResult answer = finishProcess(exported, secondsFromNow(8));
    EXPECT_EQ(answer.out, std::string("Level-1: ") + StandardExample + "\n");
    close(holder);
}

// Twenty h on the hardest shipped level, then Escape: the searches give way,
// so the game ends about when the keys are typed, not after twenty searches
// of half a second each. The figure itself is measured in bench/.
TEST_F(GameX11Test, HintsGiveWayToEscape)
{
    const std::string shipped = readFile(fs::path(FARBSTAPEL_SOURCE_DIR) / "data" / "levels.dat");
    ASSERT_GE(shipped.size(), 120u * 255u);
    writeLevels(shipped.substr(119 * 255, 255));
    startGame();
    const auto pressed = Clock::now();
    ASSERT_TRUE(xdotool("key --delay 5 h h h h h h h h h h h h h h h h h h h h Escape"));
    const Exit exit = waitForExit(5);
    EXPECT_EQ(exit.status, 0);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - pressed).count(), 5);
}

// Tab on one record every 64 MiB among two thousand million records, then
// Escape: the chooser shows and gives way, so the game ends long before a
// reading of every record could. The figures are measured in bench/.
TEST_F(GameX11Test, ChooserOnTheHostileSparseFileGivesWayToEscape)
{
    const fs::path here = fs::current_path();
    fs::current_path(folder_);
    const bool written = writeSparseLevels([](std::uint32_t k) { return k % 2 ? StandardExample : SecondLevel; });
    fs::current_path(here);
    ASSERT_TRUE(written);
    startGame();
    ASSERT_TRUE(xdotool("key Tab"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(5, 5) == 0x202020; })) << "no chooser";
    ASSERT_TRUE(xdotool("key Escape"));
    const Exit exit = waitForExit(Patience);
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.err, "");
}

// Column 4 at slot 1: background under the three columns of the Standard
// example, a slot of the eight empty columns of a level that reads as empty.
bool showsStandardExample(const Frame& f)
{
    return f.at(395, 316) == Background && f.at(295, 316) != Background;
}

TEST_F(GameX11Test, SaveIntoAFileThatCannotBeWrittenLeavesIt)
{
    std::string why;
    fs::permissions(folder_, fs::perms(0755));
    const std::optional<std::vector<std::string>> asUser = unprivilegedPrefix((folder_ / "probe").string(), why);
    if (!asUser)
        GTEST_SKIP() << why;
    const std::string levels = record(StandardExample) + record(SecondLevel);
    const fs::path file = folder_ / "levels.dat";
    const struct {
        const char* name;
        fs::perms mode;
        bool levelShown;
    } cases[] = {
        {"write-only", fs::perms(0222), false},
        {"read-only", fs::perms(0444), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        writeLevels(levels);
        fs::permissions(file, c.mode);
        startGame(*asUser);
        EXPECT_EQ(showsStandardExample(last_), c.levelShown);
        ASSERT_TRUE(xdotool("key s"));
        ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, Red, 216); })) << "no red notice";
        ASSERT_TRUE(xdotool("key Escape"));
        EXPECT_EQ(waitForExit(Patience).status, 0);
        fs::permissions(file, fs::perms(0644));
        EXPECT_EQ(readFile(file), levels);
    }
}

TEST_F(GameX11Test, FifoInPlaceOfTheLevelFileOrATile)
{
    const struct {
        const char* name;
        const char* fifo;
        bool levelShown;
    } cases[] = {
        {"level file", "levels.dat", false},
        {"tile", "1.bmp", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path fifo = folder_ / c.fifo;
        fs::remove(folder_ / "levels.dat");
        writeLevels(record(StandardExample));
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        startGame();
        EXPECT_EQ(showsStandardExample(last_), c.levelShown);
        ASSERT_TRUE(xdotool("key s"));
        const std::uint32_t notice = c.levelShown ? Green : Red;
        ASSERT_TRUE(waitFor([&](const Frame& f) { return noticeShown(f, notice, 216); })) << "no notice";
        ASSERT_TRUE(xdotool("key Escape"));
        EXPECT_EQ(waitForExit(Patience).status, 0);
        EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
        fs::remove(fifo);
        if (std::string(c.fifo) != "levels.dat")
            fs::copy_file(fs::path(FARBSTAPEL_SOURCE_DIR) / "data" / c.fifo, fifo);
    }
}

TEST_F(GameX11Test, SaveOfANewLevelOnAFullDiskLeavesTheFile)
{
    fs::create_directory(folder_ / "disk");
    const std::string mount = "mount -t tmpfs -o size=1m farbstapel-test \"$0\"";
    if (std::system(("unshare -m sh -c '" + mount + "' " + shellQuote((folder_ / "disk").string())).c_str()) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs in a private mount namespace";

    // 16 records end 16 bytes before a page boundary: the new level's record
    // gets those 16 bytes of the file's last page and no page after it.
    std::string levels;
    for (int i = 0; i < 16; ++i)
        levels += record(i == 0 ? StandardExample : "1" + std::to_string(i % 9) + "00");
    writeLevels(levels);
    const std::string script = "mount -t tmpfs -o size=1m farbstapel-test disk && cp *.bmp levels.dat disk && cd disk"
                               " && { cat /dev/zero > fill 2>/dev/null; exec \"$0\"; }";
    startGame({"unshare", "-m", "sh", "-c", script});
    // The game's folder as its own mount namespace sees it.
    const fs::path file =
        fs::path("/proc") / std::to_string(pid_) / "root" / folder_.relative_path() / "disk" / "levels.dat";
    ASSERT_TRUE(xdotool("key e"));
    ASSERT_TRUE(xdotool("key n"));
    ASSERT_TRUE(xdotool("key s"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, Red, 216); })) << "no red notice";
    EXPECT_EQ(readFile(file), levels);
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(Patience).status, 0);
}

TEST_F(GameX11Test, LosingTheWindowEndsTheGameWithStatus1)
{
    writeLevels(record(StandardExample));
    startGame();
    ASSERT_TRUE(xdotool("windowkill " + window_));
    const Exit exit = waitForExit(Patience);
    EXPECT_EQ(exit.status, 1);
    EXPECT_EQ(exit.err, "farbstapel: lost the game window on display " + std::string(getenv("DISPLAY")) + "\n");
}

// A home that cannot be made, even by root: the installed launcher plays the
// shipped level 1 with its tiles in a temporary folder, shows that nothing is
// kept in its first frame, and leaves nothing behind, in the working folder
// or where the temporary one was.
TEST_F(GameX11Test, WithoutAHomeTheLauncherPlaysTheShippedLevelsAndKeepsNothing)
{
    const fs::path root = folder_ / "root";
    ASSERT_EQ(std::system(("DESTDIR=" + shellQuote(root.string()) + " cmake --install " +
                           shellQuote(FARBSTAPEL_BINARY_DIR) + " --prefix /usr >/dev/null")
                              .c_str()),
              0);
    const std::string launcher = (root / "usr/games/farbstapel").string();

    // The game itself on the shipped levels and tiles, for comparison.
    fs::copy_file(fs::path(FARBSTAPEL_SOURCE_DIR) / "data/levels.dat", folder_ / "levels.dat");
    startGame();
    const Frame shipped = last_;
    ASSERT_TRUE(xdotool("key Escape"));
    ASSERT_EQ(waitForExit(Patience).status, 0);

    const fs::path work = folder_ / "work";
    const fs::path temporary = folder_ / "tmp";
    fs::create_directories(work);
    fs::create_directories(temporary);
    std::ofstream(folder_ / "plain-file").put('x');
    for (const std::string& home : {std::string("/proc/nohome"), (folder_ / "plain-file/home").string()}) {
        SCOPED_TRACE(home);
        pid_ = spawnGame(std::nullopt,
                         {"sh", "-c", "cd \"$0\" && exec env -u XDG_DATA_HOME HOME=\"$1\" TMPDIR=\"$2\" \"$3\"",
                          work.string(), home, temporary.string()},
                         launcher);
        ASSERT_GT(pid_, 0);
        // The launcher stays to remove the folder: the window is its child's.
        std::string game;
        for (const auto start = Clock::now(); game.empty() && Clock::now() - start < std::chrono::seconds(30);) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            game = output("pgrep -x -P " + std::to_string(pid_) + " farbstapel");
        }
        ASSERT_FALSE(game.empty()) << "the launcher started no game";
        const std::string id =
            output(std::string(FARBSTAPEL_PROBE) + " window " + game.substr(0, game.find('\n')) + " 30000");
        ASSERT_FALSE(id.empty()) << "no window for the game";
        window_ = id.substr(0, id.find('\n'));
        ASSERT_TRUE(waitFor([](const Frame& f) { return noticeShown(f, 0xFFA000, 224); })) << "no notice at the start";
        ASSERT_TRUE(waitFor([&](const Frame& f) { return f.rgb == shipped.rgb; }))
            << "not the shipped level 1 with its tiles";
        EXPECT_FALSE(fs::is_empty(temporary)) << "no temporary folder while the game runs";
        ASSERT_TRUE(xdotool("windowfocus --sync " + window_ + " key Escape"));
        const Exit exit = waitForExit(Patience);
        EXPECT_EQ(exit.status, 0);
        EXPECT_EQ(exit.err,
                  "farbstapel: no folder of its own for the levels (HOME not set, or not writable); "
                  "playing in a temporary folder, nothing is kept\n");
        EXPECT_TRUE(fs::is_empty(work)) << "the working folder got files";
        EXPECT_TRUE(fs::is_empty(temporary)) << "the temporary folder stayed";
    }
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

// --- the clipboard, through xclip ---------------------------------------------

class ClipboardGameTest : public GameX11Test {
protected:
    static constexpr const char* ReadClipboard = "xclip -o -selection clipboard 2>/dev/null";

    // Polls a shell command's output until it is the text wanted (xclip and
    // the server may take a while on a busy machine).
    static bool outputBecomes(const std::string& command, const std::string& wanted)
    {
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(20)) {
            if (output(command) == wanted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // xclip serves its text from the background until the game takes the
    // clipboard; with no text it holds nothing: it ends after one request,
    // the one that checks it holds the text, and leaves the clipboard
    // without owner.
    static void holdInClipboard(const std::optional<std::string>& shellText)
    {
        if (shellText) {
            ASSERT_EQ(std::system((*shellText + " | xclip -selection clipboard").c_str()), 0);
            return;
        }
        ASSERT_EQ(std::system("printf x | xclip -selection clipboard -loops 1"), 0);
        ASSERT_TRUE(outputBecomes(ReadClipboard, "x"));
        const auto start = Clock::now();
        while (std::system("xclip -o -selection clipboard >/dev/null 2>&1") == 0 &&
               Clock::now() - start < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

TEST_F(ClipboardGameTest, CtrlCPutsTheLevelStringIntoTheClipboard)
{
    writeLevels(record(std::string(StandardExample) + "99") + record(SecondLevel));
    startGame();
    move(1, 3);
    ASSERT_TRUE(xdotool("key ctrl+c"));
    EXPECT_TRUE(outputBecomes(ReadClipboard, StandardExample)) << "the start layout, in normal form";
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(30).status, 0);
}

// The pasted level is stored as import stores it and is then on screen:
// two columns, and Ctrl+C gives it back.
TEST_F(ClipboardGameTest, CtrlVEntersTheLevelStringInTheClipboard)
{
    writeLevels(record(StandardExample));
    startGame();
    ASSERT_NE(last_.at(295, 316), Background) << "column 3 stands on level 1";
    holdInClipboard(std::string("printf '  Level-7: %s\\n' ") + PastedLevel);
    ASSERT_TRUE(outputBecomes(ReadClipboard, std::string("  Level-7: ") + PastedLevel + "\n"));
    ASSERT_TRUE(xdotool("key ctrl+v"));
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(295, 316) == Background; })) << "level 2 not entered";
    EXPECT_EQ(readFile(folder_ / "levels.dat"), record(StandardExample) + record(PastedLevel));
    ASSERT_TRUE(xdotool("key ctrl+c"));
    EXPECT_TRUE(outputBecomes(ReadClipboard, PastedLevel));
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(30).status, 0);
}

// A level ID in the clipboard: the game makes the level that the level tool
// prints for it, stores it and enters it; Ctrl+C gives back its string and
// Shift+Ctrl+C its ID.
TEST_F(ClipboardGameTest, CtrlVEntersTheLevelOfAnIdInTheClipboard)
{
    const std::string printed = output(std::string(FARBSTAPEL_LEVELS_TOOL) + " generate --id Mittel-48213");
    const std::size_t at = printed.find("\nlevel: ");
    ASSERT_NE(at, std::string::npos) << printed;
    const std::size_t from = at + 8;
    const std::string level = printed.substr(from, printed.find('\n', from) - from);
    writeLevels(record(StandardExample));
    startGame();
    holdInClipboard(std::string("printf '%s' Mittel-48213"));
    ASSERT_TRUE(outputBecomes(ReadClipboard, "Mittel-48213"));
    ASSERT_TRUE(xdotool("key ctrl+v"));
    const std::string stored = record(StandardExample) + record(level);
    const auto start = Clock::now();
    while (readFile(folder_ / "levels.dat") != stored && Clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(readFile(folder_ / "levels.dat"), stored);
    ASSERT_TRUE(xdotool("key ctrl+c"));
    EXPECT_TRUE(outputBecomes(ReadClipboard, level)) << "the level entered";
    ASSERT_TRUE(xdotool("key ctrl+shift+c"));
    EXPECT_TRUE(outputBecomes(ReadClipboard, "Mittel-48213"));
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(30).status, 0);
    EXPECT_EQ(readFile(folder_ / "farbstapel.ids"), "Mittel-48213 " + level + "\n");
}

// The answer's strip at the top of the board area, black over the ground.
bool answerShown(const Frame& f)
{
    return f.at(450, AnswerTop) == AnswerFill;
}

TEST_F(ClipboardGameTest, CtrlVWithAnythingElseAnswersAndAddsNothing)
{
    struct Case {
        const char* name;
        std::optional<std::string> shellText; // none: no owner
        std::string bytes;                    // how many xclip then serves
    };
    const Case cases[] = {
        {"garbage", std::string("printf '%s' '<b>\\033[2J 3121'"), "15\n"},
        {"1 MB", std::string("head -c 1000000 /dev/zero | tr '\\0' 1"), "1000000\n"},
        {"no owner", std::nullopt, "0\n"},
    };
    const std::string levels = record(StandardExample) + record(SecondLevel);
    writeLevels(levels);
    startGame();
    const Frame first = last_;
    for (const Case& c : cases) {
        holdInClipboard(c.shellText);
        // The xclip before may still serve until this one has taken over.
        ASSERT_TRUE(outputBecomes(std::string(ReadClipboard) + " | wc -c", c.bytes)) << c.name;
        ASSERT_TRUE(xdotool("key ctrl+v"));
        EXPECT_TRUE(waitFor(answerShown)) << c.name << ": no answer";
        EXPECT_TRUE(waitFor([](const Frame& f) { return f.at(450, AnswerTop) == Background; })) << c.name;
        EXPECT_TRUE(last_.sameRegion(first, 0, 0, 899, 399)) << c.name << ": level 1 as it was";
        EXPECT_EQ(readFile(folder_ / "levels.dat"), levels) << c.name;
    }
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_EQ(waitForExit(30).status, 0);
}

} // namespace
