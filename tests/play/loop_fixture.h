// The main loop replayed on the headless layer and the virtual clock, for
// every test of play: a level file, a script of inputs (each applied before
// one pass) and the state afterwards. Its names share the including file's
// unnamed namespace, so table cases there print by their names. A fixture
// runs the loop that rests between inputs, each input coming when the plain
// polling loop would take it, or that polling loop itself.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/board.h"
#include "core/level_string.h"
#include "gfx/graphics_layer.h"
#include "play/hints.h"
#include "play/level_entry.h"
#include "play/main_loop.h"
#include "play/main_loop_testing.h"
#include "play/progress.h"
#include "store/level_file.h"
#include "view/board_view.h"
#include "view/game_window.h"
#include "view/notice.h"
#include "view/view_fixture.h"

namespace {

constexpr const char* StandardExample = "31212022210000";
constexpr const char* ExtendedExample = "0121300010300";
constexpr double StartClock = 1000.0;
constexpr long long PassMs = 10;

// x and y of the middle of a column's hit area and of a hit-test row:
// 1 the goal strip, s + 1 slot s; row 0 here is the band below the goal strip.
inline int columnMiddle(int column)
{
    return 100 * column - 4;
}
inline int rowMiddle(int row)
{
    return row == 0 ? 362 : 372 - 28 * row;
}

// One input applied before a pass: a key, a new mouse reading, no reading
// at all, or nothing new (the last reading stays).
struct Input {
    enum Kind { Key, Mouse, Absent, Idle } kind = Idle;
    std::string key;
    int x = 0, y = 0, wheel = 0, buttons = 0;
};

// Builds scripts in the player's terms; the mouse keeps its position and the
// wheel its counter from one input to the next, as a real pointer does.
class Script {
public:
    Script& key(std::string k)
    {
        inputs.push_back({Input::Key, std::move(k)});
        return *this;
    }
    Script& mouse(int x, int y, int buttons)
    {
        x_ = x;
        y_ = y;
        return reading(buttons);
    }
    Script& buttons(int bits) { return reading(bits); }
    Script& roll(int notches)
    {
        wheel_ += notches;
        return reading(0);
    }
    Script& absent()
    {
        inputs.push_back({Input::Absent, ""});
        return *this;
    }
    Script& idle(int passes = 1)
    {
        for (int i = 0; i < passes; ++i)
            inputs.push_back({Input::Idle, ""});
        return *this;
    }
    // A press and its release over a column's row: 1 left, 2 right.
    Script& click(int column, int bits, int row = 2)
    {
        return mouse(columnMiddle(column), rowMiddle(row), bits).buttons(0);
    }
    Script& pick(int column, int row = 2) { return click(column, 1, row); }
    Script& moveTo(int column) { return click(column, 2); }
    Script& move(int from, int to) { return pick(from).moveTo(to); }
    // A left press on one column, the pointer carried over another with the
    // button held, and released there.
    Script& drag(int from, int to, int row = 2)
    {
        return mouse(columnMiddle(from), rowMiddle(row), 1).mouse(columnMiddle(to), rowMiddle(row), 1).buttons(0);
    }

    std::vector<Input> inputs;

private:
    Script& reading(int bits)
    {
        inputs.push_back({Input::Mouse, "", x_, y_, wheel_, bits});
        return *this;
    }
    int x_ = 0, y_ = 0, wheel_ = 0;
};

// Table cases print as their names.
template <typename Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

inline std::string record(const std::string& text)
{
    return text + std::string(LevelRecordSize - text.size(), ' ');
}

enum class Loop { Resting, Polling };

inline std::string loopName(Loop loop)
{
    return loop == Loop::Resting ? "Resting" : "Polling";
}

class MainLoopTest : public testing::Test {
protected:
    explicit MainLoopTest(Loop loop = Loop::Resting) : loop_(loop) {}

    void SetUp() override
    {
        char pattern[] = "/tmp/farbstapel-loop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        resetGameData();
        useVirtualClock(StartClock);
        openHeadlessGameWindow();
        setLoopRests(loop_ == Loop::Resting);
    }

    void TearDown() override
    {
        setLoopRests(true);
        closeScreen();
        useWallClock();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    // The level file as records, then the program's start-up.
    void start(const std::vector<std::string>& levels)
    {
        std::string bytes;
        for (const std::string& level : levels)
            bytes += record(level);
        writeFile(bytes);
        startGame();
    }

    static void startGame()
    {
        countLevels();
        enterLevel(1);
        loadProgress();
        startMainLoop();
    }

    static void writeFile(const std::string& bytes) { std::ofstream(LevelFileName, std::ios::binary) << bytes; }

    static std::string fileBytes()
    {
        std::ifstream in(LevelFileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Runs one pass per input and uses the inputs up, so a script can go on
    // with its pointer and wheel; stops early when a pass reads Escape.
    bool replay(Script& script)
    {
        const std::vector<Input> inputs = std::move(script.inputs);
        script.inputs.clear();
        return loop_ == Loop::Resting ? replayResting(inputs) : replayPolling(inputs);
    }

    bool replayPolling(const std::vector<Input>& inputs)
    {
        for (const Input& input : inputs) {
            apply(input);
            ++passes_;
            if (!runPass())
                return false;
        }
        return true;
    }

    // Each input comes when the polling loop would take it: 10 ms after the
    // pass before, or later by the notices that pass showed. Until then the
    // resting loop rests, waking for the input's time (scheduled as input
    // that brings nothing) and for clock frames, which it draws in passes
    // of their own.
    bool replayResting(const std::vector<Input>& inputs)
    {
        long long due = micros();
        for (const Input& input : inputs) {
            while (micros() < due)
                if (!runPass())
                    return false;
            apply(input);
            ++passes_;
            const long long start = micros();
            injectAt(static_cast<double>(due + PassMs * 1000) / 1e6, [] {});
            if (!runPass())
                return false;
            due += PassMs * 1000 + std::max(0LL, micros() - start - PassMs * 1000);
        }
        while (micros() < due)
            if (!runPass())
                return false;
        return true;
    }

    static long long micros() { return std::llround(clockSeconds() * 1e6); }
    bool replay(Script&& script) { return replay(script); }

    static void apply(const Input& input)
    {
        switch (input.kind) {
        case Input::Key:
            injectKey(input.key);
            break;
        case Input::Mouse:
            injectMouse(input.x, input.y, input.wheel, input.buttons);
            break;
        case Input::Absent:
            injectMouseAbsent();
            break;
        case Input::Idle:
            break;
        }
    }

    // Notices shown since start: each holds the virtual clock for 2000 ms,
    // every pass for 10 ms.
    long long noticesShown() const
    {
        const long long ms = std::llround((clockSeconds() - StartClock) * 1000) - passes_ * PassMs;
        return ms % NoticePause == 0 ? ms / NoticePause : -1;
    }

    // A pixel that every frame paints over; it survives only passes that
    // draw nothing.
    static void paintMarker() { drawLine(10, 10, 10, 10, Marker, LineKindLine); }
    static bool markerSurvived()
    {
        const Image frame = captureScreen();
        return (frame.pixels[10 * frame.width + 10] & 0xFFFFFF) == Marker;
    }

    static constexpr std::uint32_t Marker = 0x123456;
    Loop loop_;
    std::filesystem::path dir_;
    std::filesystem::path previous_;
    long long passes_ = 0;
};

// The cases without a table, once per loop.
class LoopTest : public MainLoopTest, public testing::WithParamInterface<Loop> {
protected:
    LoopTest() : MainLoopTest(GetParam()) {}
};

// Table cases, each once per loop.
template <typename Case>
class LoopTable : public MainLoopTest, public testing::WithParamInterface<std::tuple<Loop, Case>> {
protected:
    LoopTable() : MainLoopTest(std::get<0>(LoopTable::GetParam())) {}
    static const Case& param() { return std::get<1>(LoopTable::GetParam()); }
};

const auto bothLoops = testing::Values(Loop::Resting, Loop::Polling);

template <typename Case>
std::string tableName(const testing::TestParamInfo<std::tuple<Loop, Case>>& info)
{
    return loopName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

// For hints and help: the solver's own position budget and no deadline
// instead of 500 ms, so that answers do not hang on the machine's speed or
// load (a sanitizer build is slow); glyphs first, as they are built on
// scratch screens.
class SolverLoopTest : public MainLoopTest {
protected:
    void SetUp() override
    {
        viewtest::glyphs();
        MainLoopTest::SetUp();
        setHintLimits(untimed());
    }

    // Limits that only positions end.
    static SolveLimits untimed(SolveLimits limits = {})
    {
        limits.maxSeconds = 1e9;
        limits.firstSolutionSeconds = limits.firstSolutionSeconds > 0 ? 1e9 : 0;
        return limits;
    }
    void TearDown() override
    {
        setHintLimits(gameLimits_);
        MainLoopTest::TearDown();
    }

    const SolveLimits gameLimits_ = hintLimits();
};

} // namespace
