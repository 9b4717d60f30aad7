// Solves recorded in the progress file by the main loop on the headless
// layer: moves as the counter shows them, the notice's whole seconds, the
// hint mark, solves added up, and the optimum searched for while the notice
// holds the loop, which it holds exactly as long as before.
#include "play/loop_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "play/answers.h"
#include "play/hints.h"
#include "play/level_chooser.h"
#include "play/progress.h"
#include "store/progress_file.h"
#include "store/stored_progress.h"
#include "view/level_chooser.h"

namespace {

// The layout text itself is the key of an entry, so a record belongs to a start layout and not to
// a level number.
std::string progressLine(const std::string& layout, const std::string& fields)
{
    return layout + " " + fields + "\n";
}

std::string progressFile(const std::string& lines)
{
    // The first line carries the number of the format. With no lines given, the header alone
    // remains, which is what a file with no solve stored compares equal to.
    return "farbstapel progress 1\n" + lines;
}

std::string readProgress()
{
    return storedProgress();
}

// The file as the player left it, with no journal of solves since.
void writeProgress(const std::string& bytes)
{
    // remove does nothing when there is no journal; one left by an earlier case would add that
    // case's solves to the bytes written here. The stream is a temporary, closed at the end of its
    // statement, so the bytes are in the file before a start reads them.
    std::filesystem::remove(std::string(ProgressFileName) + ".journal");
    std::ofstream(ProgressFileName, std::ios::binary) << bytes;
}

class ProgressTest : public SolverLoopTest {
protected:
    void SetUp() override
    {
        SolverLoopTest::SetUp();
        setOptimumLimits(SolveLimits{});
    }
    void TearDown() override
    {
        setOptimumLimits(gameOptimum_);
        SolverLoopTest::TearDown();
    }

    // Plays the three moves that solve the Standard example, 1-3, 2-1 and 3-2. The inputs in
    // `before` run first and must leave the board at its start layout. Returns false when a replay
    // fails, so callers assert it.
    bool solveStandardIn65(Script before = Script())
    {
        if (!replay(before.move(1, 3).move(2, 1).pick(3)))
            return false;
        // Set between picking up the last piece and dropping it, since the earlier moves have
        // started the clock and the drop ends the solve. The extra 0.2 keeps the reading clear of
        // the whole second, so that it is recorded as 65 and not 64.
        gameState.startTime = clockSeconds() - 65.2;
        return replay(Script().moveTo(2));
    }

    // Read while the fixture is constructed, which gtest does before SetUp, so it holds the limits
    // from before the change and TearDown can put them back.
    const SolveLimits gameOptimum_ = optimumLimits();
};

struct RecordCase {
    const char* name;
    Script before; // inputs before the three solving moves
    std::string line;
    // Notices that the inputs in `before` bring up by themselves; the solve adds one more.
    long long noticesBefore = 0;
};

class RecordTest : public ProgressTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, SolveIsRecordedForTheStartLayout)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(solveStandardIn65(Script(GetParam().before)));
    // The solve has moved on to level 2 by now, yet the record must stand under the layout that
    // was solved.
    EXPECT_EQ(gameState.currentLevel, 2u);
    EXPECT_EQ(noticesShown(), GetParam().noticesBefore + 1);
    EXPECT_EQ(readProgress(), progressFile(progressLine(StandardExample, GetParam().line)));
}

// The inputs of each row end on the start layout. ExtraMovesCount plays 1-3 and back, so 2 + 3 = 5
// moves, while an undone 1-3 leaves the count at 3. The optimum stays 3 even then, as it belongs
// to the layout and not to the way it was solved. Browsing away and back drops the hint mark;
// reloading with l keeps it and accounts for the one extra notice.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordTest,
    testing::Values(RecordCase{"Plain", Script(), "moves=3 time=65 fastest=65 solves=1 hint=no optimum=proven:3"},
                    RecordCase{"UndoneMovesAreNotCounted", Script().move(1, 3).key("u"),
                               "moves=3 time=65 fastest=65 solves=1 hint=no optimum=proven:3"},
                    RecordCase{"HintMarked", Script().key("h"),
                               "moves=3 time=65 fastest=65 solves=1 hint=yes optimum=proven:3"},
                    RecordCase{"HintFromTheHelpPanelClosingKeyIsNoHint", Script().key("?").key("h"),
                               "moves=3 time=65 fastest=65 solves=1 hint=no optimum=proven:3"},
                    RecordCase{"HintMarkStaysWithReloading", Script().key("h").key("l"),
                               "moves=3 time=65 fastest=65 solves=1 hint=yes optimum=proven:3", 1},
                    RecordCase{"HintMarkGoesWithAnotherLevel", Script().key("h").roll(-1).roll(1),
                               "moves=3 time=65 fastest=65 solves=1 hint=no optimum=proven:3"},
                    RecordCase{"ExtraMovesCount", Script().move(1, 3).move(3, 1),
                               "moves=5 time=65 fastest=65 solves=1 hint=no optimum=proven:3"}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// A hint whose search the next key cut short showed nothing: the solve used
// no hint. Both keys wait before the pass, so the search yields at once.
TEST_F(ProgressTest, HintCutShortByTheNextKeyIsNoHint)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().idle()));
    injectKey("h");
    injectKey("0");
    ASSERT_TRUE(replay(Script().idle().idle()));
    ASSERT_EQ(hintFrameColumn(), 0) << "the hint showed nothing";
    ASSERT_TRUE(solveStandardIn65());
    EXPECT_EQ(
        readProgress(),
        progressFile(progressLine(StandardExample, "moves=3 time=65 fastest=65 solves=1 hint=no optimum=proven:3")));
}

// Three solves: 5 moves with a hint in under a second, 3 moves in 65 seconds without one, and 3
// moves in 65 seconds with one. The second supplies moves, time and hint, because fewer moves beat
// the first and the hinted third does not replace an equal. fastest is kept apart from these,
// hence the 0 from the first.
TEST_F(ProgressTest, SolvesAddUpAndTheBestIsKept)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("h").move(1, 3).move(3, 1).move(1, 3).move(2, 1).move(3, 2)));
    ASSERT_TRUE(solveStandardIn65());
    ASSERT_TRUE(solveStandardIn65(Script().key("h")));
    EXPECT_EQ(noticesShown(), 3);
    EXPECT_EQ(
        readProgress(),
        progressFile(progressLine(StandardExample, "moves=3 time=65 fastest=0 solves=3 hint=no optimum=proven:3")));
    const LevelProgress* p = findProgress(progressBook(), StandardExample);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->solves, 3u);
}

// The proven fewest moves with a hint: solved with its h, no star. More
// moves without one: still none, and kept across a start. The fewest moves
// without a hint: the star.
TEST_F(ProgressTest, StarOnlyForTheFewestMovesWithoutAHint)
{
    // The order matters, as the three solves share one record: with the last one first, the star
    // would be there throughout. The second takes 5 moves and leaves the stored 3 with its hint;
    // the third equals those 3 and takes over because it used no hint.
    const struct {
        const char* name;
        Script before; // the solving moves follow
        std::uint8_t mark;
        std::string summary;
    } solves[] = {
        {"fewest with a hint", Script().key("h"), MarkSolved | MarkHint, "1 von 1 gelöst, 0 davon mit Stern"},
        {"more without a hint", Script().move(1, 3).move(3, 1), MarkSolved | MarkHint,
         "1 von 1 gelöst, 0 davon mit Stern"},
        {"fewest without a hint", Script(), MarkSolved | MarkStar, "1 von 1 gelöst, 1 davon mit Stern"},
    };
    start({StandardExample});
    for (const auto& solve : solves) {
        SCOPED_TRACE(solve.name);
        ASSERT_TRUE(solveStandardIn65(Script(solve.before)));
        for (const bool restarted : {false, true}) {
            SCOPED_TRACE(restarted ? "after a new start" : "in the same game");
            if (restarted)
                startGame();
            // Tab opens the chooser and the second Tab closes it, so that the next solve is played
            // on the board again.
            ASSERT_TRUE(replay(Script().key("\t")));
            EXPECT_EQ(chooserContent().marks[chooserRunOf(chooserContent(), 1)].mark, solve.mark);
            EXPECT_EQ(chooserContent().summaryLine, solve.summary);
            ASSERT_TRUE(replay(Script().key("\t")));
        }
    }
    EXPECT_EQ(findProgress(progressBook(), StandardExample)->solves, 3u);
}

TEST_F(ProgressTest, OptimumSearchedOnlyUntilProven)
{
    // The true optimum is 3, so a stored 2 survives only if nothing searches again. atmost:9 is no
    // proof and is searched like unknown. time goes with the fewest moves and so rises from 9 to
    // 65, while fastest keeps the 9.
    const struct {
        const char* name;
        std::string stored;
        std::string after;
    } cases[] = {
        // A stored proof is trusted: no search, so the wrong figure stays.
        {"proven", "moves=9 time=9 fastest=9 solves=1 hint=no optimum=proven:2",
         "moves=3 time=65 fastest=9 solves=2 hint=no optimum=proven:2"},
        {"at most", "moves=9 time=9 fastest=9 solves=1 hint=no optimum=atmost:9",
         "moves=3 time=65 fastest=9 solves=2 hint=no optimum=proven:3"},
        {"unknown", "moves=9 time=9 fastest=9 solves=1 hint=no optimum=unknown",
         "moves=3 time=65 fastest=9 solves=2 hint=no optimum=proven:3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeProgress(progressFile(progressLine(StandardExample, c.stored)));
        start({StandardExample});
        ASSERT_TRUE(solveStandardIn65());
        EXPECT_EQ(readProgress(), progressFile(progressLine(StandardExample, c.after)));
    }
}

TEST_F(ProgressTest, SolveInTheEditorIsNotRecorded)
{
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(replay(Script().key("e").move(1, 3).move(2, 1).move(3, 2)));
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_FALSE(std::filesystem::exists(ProgressFileName));
}

TEST_F(ProgressTest, UnusableFileWarnsOnceAndTheGameGoesOn)
{
    // Opening a FIFO for reading normally waits for a writer, so a game that opened it without
    // looking at its kind could hang here.
    ASSERT_EQ(::mkfifo(ProgressFileName, 0644), 0);
    testing::internal::CaptureStderr();
    start({StandardExample, ExtendedExample});
    ASSERT_TRUE(solveStandardIn65());
    // 2-1 alone solves the Extended example. This second solve must add no second warning, and it
    // brings the game round to level 1.
    ASSERT_TRUE(replay(Script().move(2, 1)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "farbstapel: progress.txt: not a regular file; progress is not kept this run\n");
    EXPECT_EQ(noticesShown(), 2);
    EXPECT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(std::filesystem::status(ProgressFileName).type(), std::filesystem::file_type::fifo);
}

// Another game keeping the lock stands in for any failed save.
class HeldLock {
public:
    HeldLock() : fd_(::open((std::string(ProgressFileName) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // An open file description lock belongs to this one open and not to the process, so it
        // also conflicts with a lock taken through another descriptor in the same process. The
        // zeroed l_start and l_len make it cover the whole file.
        EXPECT_EQ(::fcntl(fd_, F_OFD_SETLK, &lock), 0);
    }
    ~HeldLock() { release(); }
    void release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // Closing the descriptor drops the lock. The -1 lets the destructor run after a test's own
        // release without closing a number that may be in use again.
        fd_ = -1;
    }

private:
    int fd_;
};

// A solve whose save failed is shown as it is and goes with the next save.
// One level, so that a solve brings it back.
TEST_F(ProgressTest, FailedSaveIsKeptForTheNext)
{
    start({StandardExample});
    HeldLock lock;
    testing::internal::CaptureStderr();
    // Kept in a variable and asserted once the capture has ended: an assertion returning earlier
    // would leave stderr captured for the tests that follow.
    const bool solved = solveStandardIn65();
    const std::string warning = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(solved);
    EXPECT_NE(warning.find("progress not saved: another process keeps the lock"), std::string::npos) << warning;
    EXPECT_EQ(readProgress(), progressFile(""));
    ASSERT_NE(findProgress(progressBook(), StandardExample), nullptr) << "the chooser shows it";

    lock.release();
    testing::internal::CaptureStderr();
    // Five moves this time, so the 3 found in the file can only come from the solve whose save
    // failed, and solves=2 shows that both arrived.
    const bool solvedAgain = solveStandardIn65(Script().move(1, 3).move(3, 1));
    finishProgress();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(solvedAgain);
    EXPECT_EQ(
        readProgress(),
        progressFile(progressLine(StandardExample, "moves=3 time=65 fastest=65 solves=2 hint=no optimum=proven:3")));
    EXPECT_EQ(findProgress(progressBook(), StandardExample)->solves, 2u);
}

// The answer over the next level says that the solve is not in the file;
// a solve saved says nothing.
TEST_F(ProgressTest, FailedSaveAnswersOverTheNextLevel)
{
    start({StandardExample});
    {
        HeldLock lock;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(solveStandardIn65());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(answerShown(), "Lösung nicht gespeichert");
        EXPECT_EQ(noticesShown(), 1) << "the solved notice alone";
    }
    ASSERT_TRUE(replay(Script().idle(250)));
    ASSERT_TRUE(answerShown().empty());
    ASSERT_TRUE(solveStandardIn65());
    EXPECT_TRUE(answerShown().empty());
}

TEST_F(ProgressTest, GameEndingWithUnsavedSolvesSaysSo)
{
    start({StandardExample, ExtendedExample});
    HeldLock lock;
    testing::internal::CaptureStderr();
    const bool solved = solveStandardIn65();
    finishProgress();
    const std::string lines = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(solved);
    const std::string last = "farbstapel: progress.txt: the game ends with the solves of 1 level not saved\n";
    ASSERT_TRUE(lines.ends_with(last)) << lines;
    // Two lines: the warning of the failed save, then the closing one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
}

// A newer version's file: one warning at the start, the solve shown in the
// game, and the file left byte for byte.
TEST_F(ProgressTest, NewerVersionKeepsProgressForThisRunOnly)
{
    const std::string file = "farbstapel progress 2\nsomething newer\n";
    writeProgress(file);
    testing::internal::CaptureStderr();
    start({StandardExample, ExtendedExample});
    const bool solved = solveStandardIn65();
    finishProgress();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "farbstapel: progress.txt: written by a newer version; progress is kept for this run only\n");
    ASSERT_TRUE(solved);
    ASSERT_NE(findProgress(progressBook(), StandardExample), nullptr);
    EXPECT_EQ(findProgress(progressBook(), StandardExample)->fewestMoves, 3u);
    std::ifstream in(ProgressFileName, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
    EXPECT_FALSE(std::filesystem::exists(std::string(ProgressFileName) + ".journal"));
}

} // namespace
