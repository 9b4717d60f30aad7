// Levels made in play on the headless layer: z adds a level of the chosen
// kind as import adds it, enters it and records its solve with the proven
// optimum the generator gave; z pressed while one is made queues another;
// F5 to F8 and the chooser's menu choose a kind by key and by click, kept
// across a restart; the daily level asked for twice in a day is one record,
// and on screen already it stays as it is; the chooser counts the days in a
// row its level was solved; and input waiting when the search asks ends it
// and is taken.
#include "play/loop_fixture.h"

#include "generate/daily_seed.h"
#include "generate/level_kinds.h"
#include "play/answers.h"
#include "play/level_chooser.h"
#include "play/level_ids.h"
#include "play/level_making.h"
#include "store/kind_choice.h"
#include "store/progress_file.h"
#include "view/level_chooser.h"

namespace {

constexpr const char* Tab = "\t";
constexpr double MayFirstNoon = 1714564800.0; // 2024-05-01 12:00 UTC: that day in every zone within 11 hours

std::vector<std::string> records()
{
    std::ifstream in(LevelFileName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> texts;
    for (std::size_t at = 0; at + LevelRecordSize <= bytes.size(); at += LevelRecordSize)
        texts.emplace_back(recordText(std::string_view(bytes).substr(at, LevelRecordSize)));
    return texts;
}

// The board on screen fits the kind's band of sizes and colours.
void expectOfKind(const LevelKind& kind)
{
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(board.mode, kind.mode);
    EXPECT_GE(board.columnCount, kind.minColours + kind.minSpares);
    EXPECT_LE(board.columnCount, kind.maxColours + kind.maxSpares);
}

class LevelMakingTest : public MainLoopTest {
protected:
    void SetUp() override
    {
        MainLoopTest::SetUp();
        // A solve could prove no optimum on its own: one proven comes from the generator.
        SolveLimits none;
        none.maxSeconds = 0;
        setOptimumLimits(none);
    }
    void TearDown() override
    {
        setOptimumLimits(gameLimits_);
        MainLoopTest::TearDown();
    }

    // Solves the level on screen by a shortest solution.
    std::size_t solveByShortestMoves()
    {
        const SolveResult shortest = solveBoard(board, SolveLimits{});
        EXPECT_EQ(shortest.status, SolveStatus::Optimal);
        Script moves;
        for (const LevelMove& m : shortest.moves)
            moves.move(m.from, m.to);
        EXPECT_TRUE(replay(moves));
        return shortest.moves.size();
    }

    // The chooser's row shown, and the middle of choice i in it.
    std::pair<int, int> choiceMiddle(int i)
    {
        int first = -1, last = -1;
        for (int x = 0; x < static_cast<int>(ScreenWidth); ++x)
            if (chooserChoiceAt(chooserContent(), x, 20) == i)
                (first < 0 ? first : last) = x, last = x;
        EXPECT_GE(first, 0) << "choice " << i;
        return {(first + last) / 2, 20};
    }

    const SolveLimits gameLimits_ = optimumLimits();
};

TEST_F(LevelMakingTest, NewLevelKeyAddsEntersAndRecordsItsProvenOptimum)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("z")));
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(gameState.levelCount, 2u);
    EXPECT_EQ(gameState.currentLevel, 2u);
    const std::string made = records()[1];
    EXPECT_EQ(gameState.startLayout, made);
    EXPECT_EQ(formatLevelString(), made) << "the record as normal form, entered";
    expectOfKind(defaultLevelKind());
    const std::string id = shownLevelId();
    EXPECT_TRUE(id.starts_with("Mittel-")) << id;

    const std::size_t moves = solveByShortestMoves();
    EXPECT_EQ(gameState.currentLevel, 1u) << "solved: on to the next level by number";
    const ProgressRead read = readProgressFile();
    const LevelProgress* p = findProgress(read.book, made);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->solves, 1u);
    EXPECT_EQ(p->optimum, Optimum::Proven);
    EXPECT_EQ(p->optimumMoves, moves);
    EXPECT_TRUE(hasStar(*p));
    EXPECT_GE(p->optimumMoves, static_cast<std::uint32_t>(defaultLevelKind().minMoves));
    EXPECT_LE(p->optimumMoves, static_cast<std::uint32_t>(defaultLevelKind().maxMoves));

    // The chooser counts it and marks its star.
    ASSERT_TRUE(replay(Script().key(Tab).idle(2).key("2")));
    EXPECT_EQ(chooserContent().summaryLine, "1 von 2 gelöst, 1 davon mit Stern");
    const std::string line = chooserContent().cursorLine;
    EXPECT_TRUE(line.starts_with("Level 2: " + id + ", gelöst in " + std::to_string(moves) + " Schritten (")) << line;
    EXPECT_TRUE(line.ends_with("), Optimum " + std::to_string(moves))) << line;
}

TEST_F(LevelMakingTest, InTheEditorTheKeysMakeNothing)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("e").key("z").key("t")));
    EXPECT_EQ(records().size(), 1u);
    EXPECT_EQ(gameState.currentLevel, 1u);
}

TEST_F(LevelMakingTest, KindChosenByKeyAndByClickIsKeptAcrossARestart)
{
    const std::span<const LevelKind> kinds = levelKinds();
    ASSERT_EQ(kinds.size(), 4u);
    start({StandardExample});
    EXPECT_STREQ(chosenKind().name, "Mittel");

    // z in the chooser: one of the chosen kind, over the board.
    ASSERT_TRUE(replay(Script().key(Tab).key("z")));
    EXPECT_FALSE(levelChooserShown());
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(gameState.currentLevel, 2u);
    expectOfKind(kinds[1]);

    // F5 in play: the first kind, "Leicht", which becomes the chosen one.
    ASSERT_TRUE(replay(Script().key("\xff?")));
    ASSERT_EQ(records().size(), 3u);
    EXPECT_EQ(gameState.currentLevel, 3u);
    expectOfKind(kinds[0]);
    EXPECT_EQ(readKindChoice(), "Leicht");

    // The chooser shows the row with the kind chosen bracketed; a click on "Erweitert".
    ASSERT_TRUE(replay(Script().key(Tab)));
    ASSERT_TRUE(chooserContent().choicesShown);
    EXPECT_EQ(chooserContent().chosenChoice, 0);
    ASSERT_EQ(chooserContent().choices.size(), 5u);
    EXPECT_EQ(chooserContent().choices[3], "F8 Erweitert");
    const auto [x, y] = choiceMiddle(3);
    ASSERT_TRUE(replay(Script().mouse(x, y, 1).buttons(0)));
    EXPECT_FALSE(levelChooserShown());
    ASSERT_EQ(records().size(), 4u);
    EXPECT_EQ(gameState.currentLevel, 4u);
    expectOfKind(kinds[3]);

    // A new run: z makes a level of the kind kept.
    resetGameData();
    startGame();
    EXPECT_STREQ(chosenKind().name, "Erweitert");
    ASSERT_TRUE(replay(Script().key("z")));
    ASSERT_EQ(records().size(), 5u);
    EXPECT_EQ(gameState.currentLevel, 5u);
    expectOfKind(kinds[3]);
}

// F6 to F8 in play, each its kind; in the editor none of the keys makes one.
TEST_F(LevelMakingTest, FunctionKeysInPlayMakeTheirKind)
{
    const std::span<const LevelKind> kinds = levelKinds();
    start({StandardExample});
    ASSERT_TRUE(replay(Script()
                           .key("e")
                           .key("\xff?")
                           .key("\xff@")
                           .key("\xff"
                                "A")
                           .key("\xff"
                                "B")
                           .key("v")
                           .key("e")));
    ASSERT_EQ(records().size(), 1u);
    for (std::size_t i = 1; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        ASSERT_TRUE(replay(Script().key(std::string("\xff") + static_cast<char>('?' + i))));
        ASSERT_EQ(records().size(), i + 1);
        expectOfKind(kinds[i]);
        EXPECT_EQ(readKindChoice(), kinds[i].name);
        EXPECT_EQ(answerShown(), "Neues Level " + std::to_string(i + 1) + ": " + shownLevelId());
        EXPECT_TRUE(shownLevelId().starts_with(std::string(kinds[i].name) + "-")) << shownLevelId();
    }
}

// Typed faster than levels are made: each z waiting when the search asks
// queues one more, up to four, and the answer names them all.
TEST_F(LevelMakingTest, ZPressedWhileALevelIsMadeQueuesAnother)
{
    const struct {
        int presses;
        std::size_t made;
    } cases[] = {{3, 3}, {7, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        resetGameData();
        std::filesystem::remove(KindChoiceFileName);
        start({StandardExample});
        const std::uint32_t notices = pressesForgotten();
        for (int i = 0; i < c.presses; ++i)
            injectKey("z");
        ASSERT_TRUE(runPass());
        ASSERT_TRUE(replay(Script().idle(3)));
        ASSERT_EQ(records().size(), 1 + c.made);
        EXPECT_EQ(gameState.currentLevel, 1 + c.made);
        for (std::size_t level = 1; level <= c.made; ++level)
            EXPECT_NE(records()[level], records()[level - 1]);
        EXPECT_EQ(answerShown(), "Neue Level 2 bis " + std::to_string(1 + c.made) + ", zuletzt " + shownLevelId());
        EXPECT_TRUE(shownLevelId().starts_with("Mittel-")) << shownLevelId();
        EXPECT_EQ(pressesForgotten(), notices) << "no notice";
    }
}

// t on today's level already on screen: the attempt goes on, moves and
// clock as they were, and the answer says so.
TEST_F(LevelMakingTest, DailyLevelOnScreenStaysAsItIs)
{
    useVirtualClock(MayFirstNoon);
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("t")));
    ASSERT_EQ(gameState.currentLevel, 2u);
    const SolveResult shortest = solveBoard(board, SolveLimits{});
    ASSERT_GE(shortest.moves.size(), 2u);
    ASSERT_TRUE(replay(Script().move(shortest.moves[0].from, shortest.moves[0].to)));
    const std::string position = formatLevelString();
    const double started = gameState.startTime;
    const std::uint32_t notices = pressesForgotten();
    ASSERT_TRUE(replay(Script().key("t")));
    EXPECT_EQ(answerShown(), "Level des Tages 01.05.2024 ist schon da");
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(gameState.moveCount, 1u);
    EXPECT_EQ(gameState.startTime, started);
    EXPECT_EQ(formatLevelString(), position);
    EXPECT_EQ(records().size(), 2u);
    EXPECT_EQ(pressesForgotten(), notices) << "no notice";
}

// The chooser's daily entry: today's level open or solved, and the days in
// a row whose level was solved, up to today or yesterday.
TEST_F(LevelMakingTest, ChooserCountsTheDaysInARow)
{
    const double day = 86400;
    start({StandardExample});
    const auto solveDaily = [&](double noon) {
        useVirtualClock(noon);
        ASSERT_TRUE(replay(Script().key("t")));
        solveByShortestMoves();
    };
    const auto dailyState = [&](double noon) {
        useVirtualClock(noon);
        EXPECT_TRUE(replay(Script().key(Tab).idle(10)));
        const std::string state = chooserContent().dailyState;
        EXPECT_TRUE(replay(Script().key(Tab)));
        return state;
    };
    EXPECT_EQ(dailyState(MayFirstNoon), "offen, 0 Tage in Folge");
    solveDaily(MayFirstNoon - 2 * day);
    solveDaily(MayFirstNoon - day);
    EXPECT_EQ(dailyState(MayFirstNoon), "offen, 2 Tage in Folge");
    solveDaily(MayFirstNoon);
    EXPECT_EQ(dailyState(MayFirstNoon), "gelöst, 3 Tage in Folge");
    EXPECT_EQ(dailyState(MayFirstNoon + 2 * day), "offen, 0 Tage in Folge") << "a day missed";
    EXPECT_EQ(dailyState(MayFirstNoon - 2 * day), "gelöst, 1 Tag in Folge");
}

// t in the chooser makes the daily level as F9 does.
TEST_F(LevelMakingTest, TInTheChooserMakesTheDailyLevel)
{
    useVirtualClock(MayFirstNoon);
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key(Tab).key("t")));
    EXPECT_FALSE(levelChooserShown());
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1], makeLevel(defaultLevelKind(), *dailySeed("2024-05-01"), 1).text);
    EXPECT_EQ(answerShown(), "Level des Tages 01.05.2024: Level 2");
}

// The chooser's streak makes today's level before t does: t then enters
// that copy and still keeps its date as its ID.
TEST_F(LevelMakingTest, DailyLevelMadeForTheStreakKeepsItsIdWhenEntered)
{
    useVirtualClock(MayFirstNoon);
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key(Tab).idle(10)));
    ASSERT_EQ(chooserContent().dailyState, "offen, 0 Tage in Folge");
    ASSERT_TRUE(replay(Script().key(Tab).key("t")));
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1], makeLevel(defaultLevelKind(), *dailySeed("2024-05-01"), 1).text);
    EXPECT_EQ(shownLevelId(), "Tag-2024-05-01");
}

TEST_F(LevelMakingTest, AnUnknownKindInItsFileIsMittel)
{
    std::ofstream(KindChoiceFileName) << "Unbekannt\n";
    EXPECT_STREQ(chosenKind().name, "Mittel");
    std::filesystem::remove(KindChoiceFileName);
    std::filesystem::create_directory(KindChoiceFileName);
    EXPECT_STREQ(chosenKind().name, "Mittel");
}

TEST_F(LevelMakingTest, DailyLevelTwiceInADayIsOneRecordAndTheChooserNamesTheDate)
{
    useVirtualClock(MayFirstNoon);
    ASSERT_EQ(localDate(), "2024-05-01");
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("t")));
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(gameState.currentLevel, 2u);
    const MadeLevel daily = makeLevel(defaultLevelKind(), *dailySeed("2024-05-01"), 1);
    ASSERT_EQ(daily.status, MadeLevel::Made);
    EXPECT_EQ(records()[1], daily.text) << "the same level for every player that day";

    // Back to level 1, then the daily level again from the chooser's row.
    ASSERT_TRUE(replay(Script().roll(1).key(Tab)));
    ASSERT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(chooserContent().choices.back(), "F9 Tag 01.05.2024");
    ASSERT_TRUE(replay(Script().key("\xff"
                                    "C")));
    EXPECT_EQ(records().size(), 2u) << "the stored copy is entered";
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(gameState.startLayout, daily.text);

    // The next day: another level.
    useVirtualClock(MayFirstNoon + 86400);
    ASSERT_TRUE(replay(Script().key("t")));
    ASSERT_EQ(records().size(), 3u);
    EXPECT_NE(records()[2], daily.text);
}

// The key after z waits when the search first asks whether to stop: no
// level is made, and the next pass takes that key.
TEST_F(LevelMakingTest, InputDuringTheSearchEndsItAndIsTaken)
{
    const struct {
        const char* name;
        std::string first;
    } cases[] = {{"z", "z"}, {"t", "t"}, {"F6 in the chooser", "\xff@"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameData();
        start({StandardExample});
        if (c.first[0] == '\xff') {
            ASSERT_TRUE(replay(Script().key(Tab)));
        }
        injectKey(c.first);
        injectKey("1");
        const double before = clockSeconds();
        ASSERT_TRUE(runPass());
        EXPECT_EQ(clockSeconds(), before) << "the pass that gave way skips its pause";
        EXPECT_EQ(records().size(), 1u);
        EXPECT_EQ(gameState.currentLevel, 1u);
        EXPECT_EQ(gameState.selection.selectedColumn, 0u);
        ASSERT_TRUE(runPass());
        EXPECT_EQ(gameState.selection.selectedColumn, 1u) << "the key was taken";
    }
    // A click ends it too and picks its column in the same pass.
    injectKey("z");
    injectMouse(columnMiddle(2), rowMiddle(2), 0, 1);
    ASSERT_TRUE(runPass());
    EXPECT_EQ(records().size(), 1u);
    EXPECT_EQ(gameState.selection.selectedColumn, 2u);
    injectKey("z");
    injectKey("\x1b");
    ASSERT_TRUE(runPass());
    EXPECT_FALSE(runPass()) << "Escape still ends the game";
}

} // namespace
