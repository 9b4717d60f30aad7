// Answers in the main loop: each of the game's own actions that says what
// it did shows its line over the board at once, holds nothing, and goes by
// itself about two seconds later, when the loop wakes for it and draws the
// frame it would draw without it.
#include "play/loop_fixture.h"

#include <functional>

#include "gfx/graphics_layer.h"
#include "play/answers.h"
#include "play/level_ids.h"
#include "play/level_making.h"
#include "play/play_aids.h"
#include "view/answer_line.h"

namespace {

struct AnswerCase {
    const char* name;
    std::function<void()> before; // the clipboard or the keys before
    std::string key;
    std::function<std::string()> text;
    bool boardStays; // the frame once it went is the one before the key
};

std::string germanToday()
{
    const std::string date = localDate();
    return date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

const AnswerCase answerCases[] = {
    {"CtrlC", [] {}, "\x03", [] { return std::string("Level als Text kopiert"); }, true},
    {"CtrlVAdded", [] { injectClipboard("211122100"); }, "\x16", [] { return std::string("Level 3 eingefügt"); },
     false},
    {"CtrlVRefused", [] { injectClipboard("abc"); }, "\x16",
     [] { return std::string("Kein Level in der Zwischenablage"); }, true},
    {"NewLevel", [] {}, "z", [] { return "Neues Level 3: " + shownLevelId(); }, false},
    {"DailyLevelOnScreen", [] { injectKey("t"); }, "t",
     [] { return "Level des Tages " + germanToday() + " ist schon da"; }, true},
};

class AnswerTest : public LoopTable<AnswerCase> {};

TEST_P(AnswerTest, ShowsAtOnceAndGoesByItselfHoldingNothing)
{
    const AnswerCase& c = param();
    start({StandardExample, ExtendedExample});
    c.before();
    // Longer than an answer of the keys before stays.
    ASSERT_TRUE(replay(Script().idle(250)));
    const Image before = captureScreen();
    ASSERT_TRUE(answerShown().empty());

    ASSERT_TRUE(replay(Script().key(c.key)));
    EXPECT_EQ(answerShown(), c.text());
    EXPECT_EQ(noticesShown(), 0) << "no pause beyond the passes";
    const Image shown = captureScreen();
    EXPECT_EQ(viewtest::pixelAt(shown, 450, AnswerTop), AnswerFill);
    const double until = answerDeadline();
    EXPECT_NEAR(until - clockSeconds(), AnswerSeconds, 0.05);

    // Nothing else comes: the loop rests until the answer is due to go,
    // or polls on.
    for (int pass = 0; pass < 300 && !answerShown().empty(); ++pass)
        ASSERT_TRUE(runPass());
    EXPECT_TRUE(answerShown().empty());
    EXPECT_GE(clockSeconds(), until);
    EXPECT_LT(clockSeconds(), until + 0.05);
    const Image gone = captureScreen();
    EXPECT_EQ(viewtest::pixelAt(gone, 450, AnswerTop), BackgroundColour);
    renderFrame(aidsOnScreen());
    EXPECT_TRUE(viewtest::sameFrame(gone, captureScreen())) << "the frame drawn without the answer";
    if (c.boardStays) {
        EXPECT_TRUE(viewtest::sameFrame(gone, before));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AnswerTest, testing::Combine(bothLoops, testing::ValuesIn(answerCases)),
                         tableName<AnswerCase>);

// A new answer takes the place of the one before, with its own two seconds.
TEST_F(MainLoopTest, ANewAnswerReplacesTheOneBefore)
{
    start({StandardExample});
    ASSERT_TRUE(replay(Script().key("\x03").idle(150)));
    injectClipboard("abc");
    ASSERT_TRUE(replay(Script().key("\x16").idle(150)));
    EXPECT_EQ(answerShown(), "Kein Level in der Zwischenablage") << "1.5 s after the second";
    ASSERT_TRUE(replay(Script().idle(60)));
    EXPECT_TRUE(answerShown().empty());
}

} // namespace
