// The level chooser in the main loop on the headless layer: Tab opens it
// with the cursor on the first level not yet solved, its keys and the mouse
// move the cursor and open levels, the game's own keys close it and act,
// its frame for a fixture progress file, pixel for pixel, and its reading
// in steps that give way to keys on huge and hostile sparse files.
#include "play/level_making.h"
#include "play/loop_fixture.h"

#include "play/help.h"
#include "play/level_chooser.h"
#include "play/move_history.h"
#include "store/progress_file.h"
#include "store/sparse_levels.h"
#include "view/level_chooser.h"

namespace {

constexpr const char* Tab = "\t";
constexpr const char* Enter = "\r";

// A two-column level that is its own normal form; i from 0 to 99.
std::string numberedLevel(int i)
{
    return "211" + std::to_string(i / 10) + std::to_string(i % 10) + "2100";
}

std::vector<std::string> numberedLevels(int count)
{
    std::vector<std::string> levels;
    for (int i = 0; i < count; ++i)
        levels.push_back(numberedLevel(i % 100));
    return levels;
}

std::string solvedLine(const std::string& layout, int moves, int seconds, bool hint, const std::string& optimum)
{
    return layout + " moves=" + std::to_string(moves) + " time=" + std::to_string(seconds) +
        " fastest=" + std::to_string(seconds) + " solves=1 hint=" + (hint ? "yes" : "no") + " optimum=" + optimum +
        "\n";
}

void writeProgress(const std::string& lines)
{
    std::ofstream(ProgressFileName, std::ios::binary) << "farbstapel progress 1\n" + lines;
}

// Cell (x, y) of level n on its page, as the chooser lays them out.
int cellX(std::uint32_t level)
{
    return 10 + 44 * static_cast<int>((level - 1) % LevelsPerPage % ChooserColumns);
}
int cellY(std::uint32_t level)
{
    return 30 + 30 * static_cast<int>((level - 1) % LevelsPerPage / ChooserColumns);
}

// One cell of the chooser's page as a state of its own draws it.
struct CellLook {
    std::uint32_t fill, ink;
    const char* mark;
    bool hint;
};

// A page of one to twenty cells: the ground, the title, the cells with the
// current level outlined and the cursor's frame, and the lines below.
viewtest::Reference chooserFrame(const std::vector<CellLook>& cells, std::uint32_t current, std::uint32_t cursor,
                                 const std::string& cursorLine, const std::string& summaryLine)
{
    viewtest::Reference ref;
    ref.fill(0, 0, 899, 399, 0x202020);
    ref.text(10, 4, "LEVEL WÄHLEN", 0xFFFFFF);
    ref.text(886 - 8 * 13, 4, "Seite 1 von 1", 0xFFFFFF);
    // The menu of new levels in the second line, below the title's end, two
    // cells apart, "Mittel" chosen.
    ref.text(10 + 8 * 14, 17, "Neu:", 0xFFFFFF);
    const std::string date = localDate();
    const std::string choices[] = {"F5 Leicht", "F6 Mittel", "F7 Schwer", "F8 Erweitert",
                                   "F9 Tag " + date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4)};
    int x = 10 + 8 * 19;
    for (const std::string& choice : choices) {
        ref.text(x, 17, choice, 0xFFFFFF);
        if (choice == "F6 Mittel") {
            ref.text(x - 8, 17, "[", 0xFFFFFF);
            ref.text(x + 8 * static_cast<int>(choice.size()), 17, "]", 0xFFFFFF);
        }
        x += 8 * static_cast<int>(choice.size()) + 8 * 2;
    }
    for (std::uint32_t level = 1; level <= cells.size(); ++level) {
        const CellLook& c = cells[level - 1];
        const int x = cellX(level), y = cellY(level);
        ref.fill(x, y, x + 39, y + 25, c.fill);
        ref.text(x + 16, y + 3, std::to_string(level), c.ink);
        ref.text(x + 4, y + 15, c.mark, c.ink);
        if (c.hint)
            ref.text(x + 28, y + 15, "h", c.ink);
    }
    ref.outline(cellX(current), cellY(current), cellX(current) + 39, cellY(current) + 25, cells[current - 1].ink);
    ref.outline(cellX(cursor) - 1, cellY(cursor) - 1, cellX(cursor) + 40, cellY(cursor) + 26, 0xFF0000);
    ref.outline(cellX(cursor) - 2, cellY(cursor) - 2, cellX(cursor) + 41, cellY(cursor) + 27, 0xFF0000);
    ref.text(10, 342, cursorLine, 0xFFFFFF);
    ref.text(10, 358, summaryLine, 0xFFFFFF);
    ref.text(10, 378, "Pfeile, Bild auf/ab, Pos1/Ende, Ziffern: wählen  Enter: spielen  Tab: zurück  F5-F10, z, t: neu",
             0xFFFFFF);
    return ref;
}

class ChooserTest : public MainLoopTest {
protected:
    static std::uint32_t cursor() { return chooserContent().cursor; }
};

TEST_F(ChooserTest, CursorOpensOnTheFirstLevelNotYetSolved)
{
    const struct {
        const char* name;
        std::vector<int> solved; // levels, from 1
        std::uint32_t current;
        std::uint32_t cursor;
    } cases[] = {
        {"nothing solved", {}, 1, 1},
        {"first two solved", {1, 2}, 1, 3},
        {"a gap", {1, 2, 4}, 4, 3},
        {"all solved: the current level", {1, 2, 3, 4, 5}, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string lines;
        for (int level : c.solved)
            lines += solvedLine(numberedLevel(level - 1), 3, 4, false, "unknown");
        writeProgress(lines);
        start(numberedLevels(5));
        Script browse;
        for (std::uint32_t level = 1; level < c.current; ++level)
            browse.roll(-1);
        ASSERT_TRUE(replay(browse.key(Tab)));
        ASSERT_TRUE(levelChooserShown());
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_EQ(chooserContent().currentLevel, c.current);
        replay(Script().key(Tab));
    }
}

struct KeyCase {
    const char* name;
    int levels;
    Script keys; // after Tab, with the cursor on level 1
    std::uint32_t cursor;
};

class ChooserKeyTest : public ChooserTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ChooserKeyTest, MovesTheCursor)
{
    start(numberedLevels(GetParam().levels));
    ASSERT_TRUE(replay(Script().key(Tab)));
    ASSERT_EQ(cursor(), 1u);
    ASSERT_TRUE(replay(Script(GetParam().keys)));
    EXPECT_TRUE(levelChooserShown());
    EXPECT_EQ(cursor(), GetParam().cursor);
    EXPECT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(noticesShown(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChooserKeyTest,
    testing::Values(KeyCase{"Right", 450, Script().key("\xffM").key("\xffM"), 3},
                    KeyCase{"LeftStopsAtTheFirst", 450, Script().key("\xffK"), 1},
                    KeyCase{"DownARow", 450, Script().key("\xffP"), 21},
                    KeyCase{"UpARowStopsAtTheFirst", 450, Script().key("\xffM").key("\xffH"), 1},
                    KeyCase{"PageDown", 450, Script().key("\xffQ").key("\xffQ"), 401},
                    KeyCase{"PageDownStopsAtTheLast", 450, Script().key("\xffQ").key("\xffQ").key("\xffQ"), 450},
                    KeyCase{"PageUp", 450,
                            Script()
                                .key("\xff"
                                     "O")
                                .key("\xffI"),
                            250},
                    KeyCase{"End", 450,
                            Script().key("\xff"
                                         "O"),
                            450},
                    KeyCase{"Home", 450,
                            Script()
                                .key("\xff"
                                     "O")
                                .key("\xffG"),
                            1},
                    KeyCase{"DigitsJumpAsTyped", 450, Script().key("5").key("7"), 57},
                    KeyCase{"ADigitPastTheLastStartsAnew", 450, Script().key("4").key("5").key("6"), 6},
                    KeyCase{"ZeroAloneIsNoLevel", 450, Script().key("0"), 1},
                    KeyCase{"AnotherKeyEndsTheNumber", 450, Script().key("1").key("\xffM").key("2"), 2},
                    KeyCase{"TenThousandLevels", 10000, Script().key("9").key("9").key("9").key("9").key("\xffQ"),
                            10000},
                    KeyCase{"WheelTurnsThePages", 450, Script().roll(-1).roll(-1).roll(1), 201},
                    KeyCase{"OneLevel", 1, Script().key("\xffQ").key("\xffM").key("9"), 1}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct OpenCase {
    const char* name;
    Script open; // with the chooser open and its cursor on level 1
    std::uint32_t level;
};

class ChooserOpenTest : public ChooserTest, public testing::WithParamInterface<OpenCase> {};

// Mid-level: a move made and a column picked, so the clock runs.
TEST_P(ChooserOpenTest, OpensTheLevelAsBrowsingDoes)
{
    start({StandardExample, ExtendedExample, numberedLevel(7)});
    ASSERT_TRUE(replay(Script().move(1, 3).pick(2).key(Tab)));
    ASSERT_GT(gameState.startTime, 0);
    ASSERT_TRUE(replay(Script(GetParam().open)));
    EXPECT_FALSE(levelChooserShown());
    EXPECT_EQ(gameState.currentLevel, GetParam().level);
    const std::vector<std::string> levels{StandardExample, ExtendedExample, numberedLevel(7)};
    EXPECT_EQ(formatLevelString(), levels[GetParam().level - 1]);
    EXPECT_EQ(gameState.startLayout, levels[GetParam().level - 1]);
    EXPECT_EQ(gameState.moveCount, 0u);
    EXPECT_EQ(gameState.startTime, 0);
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    EXPECT_EQ(undoableMoves(), 0u);
    EXPECT_EQ(noticesShown(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChooserOpenTest,
    testing::Values(OpenCase{"Enter", Script().key("\xffM").key(Enter), 2},
                    OpenCase{"Space", Script().key("3").key(" "), 3},
                    OpenCase{"EnterOnTheCurrentLevelStartsItAfresh", Script().key(Enter), 1},
                    OpenCase{"ClickOnACell", Script().mouse(cellX(3) + 20, cellY(3) + 13, 1).buttons(0), 3},
                    OpenCase{"ClickOnACellsLastPixel", Script().mouse(cellX(2) + 39, cellY(2) + 25, 1).buttons(0), 2}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(ChooserTest, ClicksBesideTheCellsAndRightClicksOpenNothing)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().key(Tab)));
    const struct {
        int x, y, buttons;
    } presses[] = {
        {cellX(3) + 20, cellY(3) + 13, 1}, // past the last level
        {cellX(1) + 40, cellY(1) + 13, 1}, // the gap between two cells
        {cellX(1) + 20, cellY(1) + 26, 1}, // the gap below
        {5, 5, 1},
        {cellX(2) + 20, cellY(2) + 13, 2},
        {cellX(2) + 20, cellY(2) + 13, 3},
    };
    for (const auto& p : presses)
        ASSERT_TRUE(replay(Script().mouse(p.x, p.y, p.buttons).buttons(0)));
    EXPECT_TRUE(levelChooserShown());
    EXPECT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(formatLevelString(), StandardExample);
}

TEST_F(ChooserTest, TabClosesWithNoChange)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().move(1, 3).key(Tab).key("\xffM").key(Tab)));
    EXPECT_FALSE(levelChooserShown());
    EXPECT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(gameState.moveCount, 1u);
    EXPECT_EQ(undoableMoves(), 1u);
    EXPECT_GT(gameState.startTime, 0);
}

// A level imported from a terminal while the game runs shows at the next
// Tab and opens; the wheel keeps the count of start-up.
TEST_F(ChooserTest, CountsTheFileAgainAtEachOpening)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().key(Tab)));
    EXPECT_EQ(chooserContent().levels, 2u);
    ASSERT_TRUE(replay(Script().key(Tab)));
    std::string imported = "21120201";
    imported.resize(LevelRecordSize, ' ');
    std::ofstream(LevelFileName, std::ios::binary | std::ios::app) << imported;

    ASSERT_TRUE(replay(Script().key(Tab)));
    EXPECT_EQ(chooserContent().levels, 3u);
    EXPECT_EQ(chooserContent().summaryLine, "0 von 3 gelöst, 0 davon mit Stern");
    ASSERT_TRUE(replay(Script().key("3").key(Enter)));
    EXPECT_EQ(gameState.currentLevel, 3u);
    EXPECT_EQ(formatLevelString(), "21120201");
    EXPECT_EQ(gameState.levelCount, 2u);
}

TEST_F(ChooserTest, InTheEditorTabDoesNothing)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("e").key(Tab)));
    EXPECT_FALSE(levelChooserShown());
    EXPECT_EQ(gameState.editMode, 1);
}

TEST_F(ChooserTest, EscapeStillEndsTheGame)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key(Tab)));
    EXPECT_FALSE(replay(Script().key("\x1b")));
}

TEST_F(ChooserTest, GameKeysCloseItAndActOtherKeysOnlyClose)
{
    const struct {
        const char* name;
        std::string key;
        std::uint8_t editMode;
        long long notices;
        std::uint32_t moves;
    } cases[] = {
        {"e", "e", 1, 0, 0},
        {"s", "s", 0, 1, 1},
        {"l", "l", 0, 1, 0},
        {"x in play", "x", 0, 0, 1},
        {"u only closes", "u", 0, 0, 1},
        {"h only closes", "h", 0, 0, 1},
        {"? only closes", "?", 0, 0, 1},
        {"F1 only closes", "\xff;", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameData();
        start({StandardExample});
        const long long before = noticesShown();
        ASSERT_TRUE(replay(Script().move(1, 3).key(Tab).key(c.key)));
        EXPECT_FALSE(levelChooserShown());
        EXPECT_FALSE(helpPanelShown());
        EXPECT_EQ(gameState.editMode, c.editMode);
        EXPECT_EQ(noticesShown() - before, c.notices);
        EXPECT_EQ(gameState.moveCount, c.moves);
    }
}

// A sparse file of as many records as level numbers address, all holes but
// the first: the chooser lists them all from a few runs of marks, where a
// mark a level would ask for gigabytes.
TEST_F(ChooserTest, ListsAFileOfTheMostRecordsMostlyHoles)
{
    constexpr std::uint32_t MostRecords = 2147483647u;
    start({StandardExample});
    std::filesystem::resize_file(LevelFileName, std::uintmax_t{MostRecords} * LevelRecordSize);
    countLevels();
    ASSERT_EQ(gameState.levelCount, MostRecords);
    ASSERT_TRUE(replay(Script().key(Tab)));
    EXPECT_TRUE(levelChooserShown());
    EXPECT_LE(chooserContent().marks.size(), 2u);
    EXPECT_EQ(chooserContent().summaryLine, "0 von 2147483647 gelöst, 0 davon mit Stern");
    ASSERT_TRUE(replay(Script().key("\xffO")));
    EXPECT_EQ(cursor(), MostRecords);
    EXPECT_EQ(chooserContent().cursorLine, "Level 2147483647: noch nicht gelöst");
}

// Seven-digit numbers: 12 wider cells a row, 120 a page, and the keys and
// the wheel step by those.
TEST_F(ChooserTest, LongNumbersStepByTheirOwnRowsAndPages)
{
    start({StandardExample});
    std::filesystem::resize_file(LevelFileName, std::uintmax_t{1'000'000} * LevelRecordSize);
    countLevels();
    ASSERT_TRUE(replay(Script().key(Tab)));
    ASSERT_EQ(chooserColumns(chooserContent()), 12);
    ASSERT_EQ(levelsPerPage(chooserContent()), 120u);
    const std::uint32_t start = cursor();
    ASSERT_TRUE(replay(Script().key("\xffP")));
    EXPECT_EQ(cursor(), start + 12) << "Down";
    ASSERT_TRUE(replay(Script().key("\xffQ")));
    EXPECT_EQ(cursor(), start + 132) << "Page Down";
    ASSERT_TRUE(replay(Script().roll(-1)));
    EXPECT_EQ(cursor(), start + 252) << "the wheel";
    ASSERT_TRUE(replay(Script().key("\xffO")));
    EXPECT_EQ(cursor(), 1'000'000u);
    EXPECT_EQ(chooserLevelAt(chooserContent(), 10 + 10, 30 + 10), 999'961u) << "the last page's first cell";
}

// The lines for the level under the cursor and the summary.
TEST_F(ChooserTest, CursorAndSummaryLines)
{
    writeProgress(solvedLine(numberedLevel(0), 23, 65, false, "proven:21") +
                  solvedLine(numberedLevel(1), 21, 3725, true, "proven:21") +
                  solvedLine(numberedLevel(2), 9, 5, false, "atmost:8") +
                  solvedLine(numberedLevel(3), 4, 0, false, "unknown"));
    start(numberedLevels(100));
    ASSERT_TRUE(replay(Script().key(Tab)));
    // Level 2's fewest moves used a hint: no star.
    EXPECT_EQ(chooserContent().summaryLine, "4 von 100 gelöst, 0 davon mit Stern");
    const struct {
        const char* key;
        std::string line;
    } lines[] = {
        {"1", "Level 1: gelöst in 23 Schritten (1:05), Optimum 21"},
        {"2", "Level 2: gelöst in 21 Schritten (1:02:05), Optimum 21"},
        {"3", "Level 3: gelöst in 9 Schritten (0:05), Optimum höchstens 8"},
        {"4", "Level 4: gelöst in 4 Schritten (0:00)"},
        {"5", "Level 5: noch nicht gelöst"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.key);
        ASSERT_TRUE(replay(Script().key("\xffG").key(l.key)));
        EXPECT_EQ(chooserContent().cursorLine, l.line);
    }
}

// The frame for a fixture progress file: level 1 with a star, level 2 solved
// with a hint, level 3 not yet solved and the cursor on it, level 2 current.
TEST_F(ChooserTest, FramePixelForPixel)
{
    viewtest::glyphs();
    openHeadlessGameWindow();
    writeProgress(solvedLine(numberedLevel(0), 3, 4, false, "proven:3") +
                  solvedLine(numberedLevel(1), 5, 6, true, "proven:4"));
    start(numberedLevels(3));
    ASSERT_TRUE(replay(Script().roll(-1).key(Tab)));

    const viewtest::Reference ref = chooserFrame(
        {{0xE0B000, 0x000000, "*", false}, {0x2E7D32, 0xFFFFFF, "+", true}, {0x505050, 0xFFFFFF, "-", false}}, 2, 3,
        "Level 3: noch nicht gelöst", "2 von 3 gelöst, 1 davon mit Stern");
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

// While the chooser still reads the level file its summary says how far.
bool reading()
{
    return chooserContent().summaryLine.ends_with(" gelesen");
}

// Idle passes until the reading ends, at most limit: how many ran.
int passesToRead(int limit)
{
    int passes = 0;
    while (reading() && passes < limit && runPass())
        ++passes;
    return passes;
}

// Tab on one record every 64 MiB among two thousand million: the chooser
// shows in the Tab's pass and Escape, typed 10 ms later, ends the game in
// the next pass, while the reading has far to go.
TEST_F(ChooserTest, HostileSparseFileAnswersEscapeInThePassAfterTheTab)
{
    ASSERT_TRUE(writeSparseLevels([](std::uint32_t k) { return numberedLevel(static_cast<int>(k % 100)); }));
    startGame();
    ASSERT_TRUE(replay(Script().key(Tab)));
    ASSERT_TRUE(levelChooserShown());
    EXPECT_TRUE(reading());
    const double tabbed = clockSeconds();
    EXPECT_FALSE(replay(Script().key("\x1b")));
    EXPECT_LE(clockSeconds() - tabbed, 0.05);
}

// The same file read to its end: a few passes for each record of data,
// where reading the holes would take half a million.
TEST_F(ChooserTest, HostileSparseFileReadToItsEnd)
{
    writeProgress(solvedLine(numberedLevel(0), 3, 4, false, "unknown"));
    ASSERT_TRUE(writeSparseLevels([](std::uint32_t k) { return numberedLevel(static_cast<int>(k % 100)); }));
    startGame();
    ASSERT_TRUE(replay(Script().key(Tab)));
    EXPECT_LT(passesToRead(10000), 10000);
    EXPECT_EQ(chooserContent().summaryLine, "82 von 2147483647 gelöst, 0 davon mit Stern");
    EXPECT_EQ(cursor(), 2u);
    ASSERT_TRUE(replay(Script().key("2").key("6").key("3").key("1").key("7").key("3")));
    EXPECT_EQ(chooserContent().cursorLine, "Level 263173: noch nicht gelöst");
}

// A two-column level that is its own normal form; i from 0 to 9999.
std::string fourDigitLevel(std::uint32_t i)
{
    std::string digits = std::to_string(10000 + i).substr(1);
    return "213" + digits + "2100";
}

// 2^20 records, a quarter of them solved: the Tab's pass draws the chooser
// with the first page read, and the reading goes on a step a pass.
TEST_F(ChooserTest, ShowsInTheTabsPassForAMillionRecords)
{
    constexpr std::uint32_t Cycle = 4096;
    constexpr std::uint32_t Records = 1u << 20;
    std::string lines, block;
    for (std::uint32_t i = 0; i < Cycle; ++i) {
        parseLevelString(fourDigitLevel(i));
        ASSERT_EQ(formatLevelString(), fourDigitLevel(i));
        block += record(fourDigitLevel(i));
        if (i < Cycle / 4)
            lines += solvedLine(fourDigitLevel(i), 3, 4, false, "unknown");
    }
    writeProgress(lines);
    {
        std::ofstream out(LevelFileName, std::ios::binary);
        for (std::uint32_t r = 0; r < Records; r += Cycle)
            out << block;
    }
    startGame();
    paintMarker();
    ASSERT_TRUE(replay(Script().key(Tab)));
    EXPECT_TRUE(levelChooserShown());
    EXPECT_FALSE(markerSurvived()) << "no frame in the Tab's pass";
    EXPECT_TRUE(reading());
    EXPECT_EQ(cursor(), Cycle / 4 + 1);
    EXPECT_EQ(chooserContent().marks[chooserRunOf(chooserContent(), 200)].mark, MarkSolved);
    EXPECT_GT(passesToRead(Records), 1);
    EXPECT_FALSE(reading());
    EXPECT_EQ(chooserContent().summaryLine, "262144 von 1048576 gelöst, 0 davon mit Stern");
}

// The mark area of a level's cell on the page shown: all of the cell's
// fill, or not.
bool markDrawn(std::uint32_t level)
{
    const Image frame = captureScreen();
    const auto at = [&](int x, int y) { return frame.pixels[static_cast<std::size_t>(y) * frame.width + x]; };
    const int x = cellX(level), y = cellY(level);
    for (int dy = 15; dy < 23; ++dy)
        for (int dx = 4; dx < 12; ++dx)
            if (at(x + dx, y + dy) != at(x + 1, y + 1))
                return true;
    return false;
}

// The cursor waits on the current level until the reading finds the first
// level not yet solved, unless the player moves it first; a level not yet
// read has no mark and says so.
TEST_F(ChooserTest, CursorGoesToTheFirstUnsolvedWhenTheReadingFindsIt)
{
    viewtest::glyphs();
    openHeadlessGameWindow();
    writeProgress(solvedLine(numberedLevel(0), 3, 4, false, "unknown"));
    std::vector<std::string> levels(20000, numberedLevel(0));
    levels.resize(20010, numberedLevel(1));
    start(levels);
    ASSERT_TRUE(replay(Script().key(Tab)));
    EXPECT_EQ(cursor(), 1u);
    EXPECT_EQ(chooserContent().cursorLine, "Level 1: gelöst in 3 Schritten (0:04)");
    EXPECT_GT(passesToRead(100), 1);
    EXPECT_EQ(cursor(), 20001u);

    replay(Script().key(Tab));
    ASSERT_TRUE(replay(Script().key(Tab).key("\xff"
                                             "O")));
    EXPECT_TRUE(reading());
    EXPECT_EQ(cursor(), 20010u);
    EXPECT_EQ(chooserContent().cursorLine, "Level 20010: wird noch gelesen");
    EXPECT_FALSE(markDrawn(20010));
    passesToRead(100);
    EXPECT_EQ(cursor(), 20010u);
    EXPECT_EQ(chooserContent().cursorLine, "Level 20010: noch nicht gelöst");
    EXPECT_TRUE(markDrawn(20010));
}

// Two columns that can only trade their top pieces, proven unsolvable.
constexpr const char* Unsolvable = "21022110";

class UnsolvableMarkTest : public SolverLoopTest {
protected:
    static void forgetProgress()
    {
        std::filesystem::remove(ProgressFileName);
        std::filesystem::remove(std::string(ProgressFileName) + ".journal");
    }
};

// Proven unsolvable from its start, by the hint or by the help panel: after
// a new start, which reads the progress file again, the level has its own
// mark and line, and is not among the levels to solve.
TEST_F(UnsolvableMarkTest, ProvenAtTheStartIsMarkedAfterANewStart)
{
    const struct {
        const char* name;
        Script proof; // on level 2
    } cases[] = {
        {"hint", Script().key("h")},
        {"hint with the moves taken back", Script().key("1").key("2").key("u").key("h")},
        {"help panel", Script().key("?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetProgress();
        start({StandardExample, Unsolvable, ExtendedExample});
        // Page Down: the wheel would leave its count behind for the new start.
        ASSERT_TRUE(replay(Script().key("\xffQ")));
        ASSERT_TRUE(replay(Script(c.proof)));
        startGame();
        ASSERT_TRUE(replay(Script().key(Tab)));
        EXPECT_EQ(chooserContent().marks[chooserRunOf(chooserContent(), 2)].mark, MarkUnsolvable);
        EXPECT_EQ(chooserContent().summaryLine, "0 von 2 gelöst, 0 davon mit Stern, 1 nicht lösbar");
        EXPECT_EQ(chooserContent().cursor, 1u);
        ASSERT_TRUE(replay(Script().key("2")));
        EXPECT_EQ(chooserContent().cursorLine, "Level 2: nicht lösbar");
        ASSERT_TRUE(replay(Script().key(Tab)));
    }
}

// The cursor opens on the first level that can still be solved.
TEST_F(UnsolvableMarkTest, CursorPassesOverAnUnsolvableLevel)
{
    writeProgress(std::string(Unsolvable) + " moves=0 time=0 fastest=0 solves=0 hint=no optimum=none\n");
    start({Unsolvable, StandardExample});
    ASSERT_TRUE(replay(Script().key(Tab)));
    EXPECT_EQ(chooserContent().cursor, 2u);
    EXPECT_EQ(chooserContent().summaryLine, "0 von 1 gelöst, 0 davon mit Stern, 1 nicht lösbar");
}

// A dead end reached by play says nothing of the start, and the editor's
// verdict is on the board being edited: neither is kept.
TEST_F(UnsolvableMarkTest, OnlyTheStartLayoutInPlayIsKept)
{
    const struct {
        const char* name;
        const char* level;
        Script proof;
        long long notices;
    } cases[] = {
        {"dead end of a solvable level", "01310011020002", Script().key("0").key("1").key("2").key("h"), 1},
        {"the editor's verdict", Unsolvable, Script().key("e").key("h"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetProgress();
        start({c.level});
        const long long before = noticesShown();
        ASSERT_TRUE(replay(Script(c.proof)));
        EXPECT_EQ(noticesShown() - before, c.notices);
        EXPECT_TRUE(readProgressFile().book.levels.empty());
        EXPECT_TRUE(progressBook().levels.empty());
    }
}

// Level 1 not yet solved with the cursor on it, level 2 current and proven
// unsolvable: an x on dark red, its number white.
TEST_F(UnsolvableMarkTest, FramePixelForPixel)
{
    openHeadlessGameWindow();
    start({StandardExample, Unsolvable});
    ASSERT_TRUE(replay(Script().roll(-1).key("h").key(Tab)));

    const viewtest::Reference ref =
        chooserFrame({{0x505050, 0xFFFFFF, "-", false}, {0x8B0000, 0xFFFFFF, "x", false}}, 2, 1,
                     "Level 1: noch nicht gelöst", "0 von 1 gelöst, 0 davon mit Stern, 1 nicht lösbar");
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

} // namespace
