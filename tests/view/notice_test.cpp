// Notice boxes over the last frame: ground, frame, title and second line at
// their positions, and the 2000 ms pause on the clock with input left queued.
#include <string>
#include <vector>

#include "core/level_string.h"
#include "view/board_view.h"
#include "view/making_level.h"
#include "view/notice.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

// One notice as a table row: form, moves and seconds go into showNotice, the rest is what must
// then stand on the screen. In the rows below moves is the step count of a solved level or the
// number in a verdict, and seconds counts only for Solved. A secondLine also makes the expected
// box 8 pixels taller.
struct NoticeCase {
    const char* name;
    NoticeForm form;
    std::uint32_t moves;
    std::uint32_t seconds;
    std::uint32_t fill;
    const char* title;
    int titleX;
    const char* secondLine; // nullptr: one line
};

// Titles are centred on x 450, half the window's width, at 8 pixels a character: GRATULATION! has
// 12, so it starts at 450 - 48 = 402, and LOESBAR IN HOECHSTENS 31 has 24 and starts at 354. The
// reloaded title is not placed by this rule; its leading blanks and its 402 are fixed values.
// Second lines are not centred, so they need no x here.
const std::vector<NoticeCase>& noticeCases()
{
    // Singular and plural differ by form: a verdict of 1 reads SCHRITT, while the solved line
    // keeps Schritte even for 1 move. The line past the box has 30 characters, so from x 342 it
    // reaches 342 + 240 = 582, beyond the box edge at 570, and is expected neither cut nor moved.
    static const std::vector<NoticeCase> cases = {
        {.name = "saved",
         .form = NoticeForm::Saved,
         .moves = 0,
         .seconds = 0,
         .fill = 0x00FF00,
         .title = "GESPEICHERT!",
         .titleX = 402,
         .secondLine = nullptr},
        {.name = "reloaded",
         .form = NoticeForm::Reloaded,
         .moves = 0,
         .seconds = 0,
         .fill = 0xFFFFFF,
         .title = "   GELADEN!",
         .titleX = 402,
         .secondLine = nullptr},
        {.name = "solved",
         .form = NoticeForm::Solved,
         .moves = 12,
         .seconds = 65,
         .fill = 0xFFFFFF,
         .title = "GRATULATION!",
         .titleX = 402,
         .secondLine = "12 Schritte in 00:01:05"},
        {.name = "solved_first_move",
         .form = NoticeForm::Solved,
         .moves = 1,
         .seconds = 0,
         .fill = 0xFFFFFF,
         .title = "GRATULATION!",
         .titleX = 402,
         .secondLine = "1 Schritte in 00:00:00"},
        {.name = "solved_line_past_the_box",
         .form = NoticeForm::Solved,
         .moves = 123456789,
         .seconds = 3725,
         .fill = 0xFFFFFF,
         .title = "GRATULATION!",
         .titleX = 402,
         .secondLine = "123456789 Schritte in 01:02:05"},
        {.name = "not_saved",
         .form = NoticeForm::NotSaved,
         .moves = 0,
         .seconds = 0,
         .fill = 0xFF0000,
         .title = "NICHT GESPEICHERT!",
         .titleX = 378,
         .secondLine = nullptr},
        {.name = "dead_end",
         .form = NoticeForm::DeadEnd,
         .moves = 0,
         .seconds = 0,
         .fill = 0xFFA000,
         .title = "SACKGASSE!",
         .titleX = 410,
         .secondLine = "Taste u: Zug zurueck"},
        {.name = "no_hint",
         .form = NoticeForm::NoHint,
         .moves = 0,
         .seconds = 0,
         .fill = 0xFFFFFF,
         .title = "KEIN HINWEIS",
         .titleX = 402,
         .secondLine = nullptr},
        {.name = "nothing_kept",
         .form = NoticeForm::NothingKept,
         .moves = 0,
         .seconds = 0,
         .fill = 0xFFA000,
         .title = "OHNE SPEICHERN",
         .titleX = 394,
         .secondLine = "Fortschritt geht verloren"},
        {.name = "unsolvable",
         .form = NoticeForm::Unsolvable,
         .moves = 0,
         .seconds = 0,
         .fill = 0xFFA000,
         .title = "NICHT LOESBAR!",
         .titleX = 394,
         .secondLine = "Taste e: Level bearbeiten"},
        {.name = "verdict_solvable",
         .form = NoticeForm::VerdictSolvable,
         .moves = 3,
         .seconds = 0,
         .fill = 0xFFFFFF,
         .title = "LOESBAR: 3 SCHRITTE",
         .titleX = 374,
         .secondLine = nullptr},
        {.name = "verdict_one_step",
         .form = NoticeForm::VerdictSolvable,
         .moves = 1,
         .seconds = 0,
         .fill = 0xFFFFFF,
         .title = "LOESBAR: 1 SCHRITT",
         .titleX = 378,
         .secondLine = nullptr},
        {.name = "verdict_at_most",
         .form = NoticeForm::VerdictAtMost,
         .moves = 31,
         .seconds = 0,
         .fill = 0xFFFFFF,
         .title = "LOESBAR IN HOECHSTENS 31",
         .titleX = 354,
         .secondLine = nullptr},
        {.name = "verdict_unsolvable",
         .form = NoticeForm::VerdictUnsolvable,
         .moves = 0,
         .seconds = 0,
         .fill = 0xFFFFFF,
         .title = "NICHT LOESBAR!",
         .titleX = 394,
         .secondLine = nullptr},
        {.name = "verdict_unknown",
         .form = NoticeForm::VerdictUnknown,
         .moves = 0,
         .seconds = 0,
         .fill = 0xFFFFFF,
         .title = "UNBEKANNT",
         .titleX = 414,
         .secondLine = nullptr},
    };
    return cases;
}

// TEST_P needs a fixture that also carries the parameter, so this joins the window set-up of
// ViewTest with one NoticeCase per run.
class Notice : public ViewTest, public ::testing::WithParamInterface<NoticeCase> {};

// Over an editor frame, so the box must cover banner, slot box and columns
// and leave the rest of the frame as it was.
TEST_P(Notice, BoxAndTextsOverTheLastFrame)
{
    const NoticeCase& c = GetParam();
    parseLevelString("302205400999123456789");
    gameState.editMode = 1;
    // Column 3, row 9, piece layer: with editMode on, this puts a slot box and its tooltip into
    // the frame beneath the notice.
    gameState.selection = {3, 9, 0};
    renderFrame();
    // The reference starts as a copy of the real frame, so the comparison at the end also fails if
    // the notice changes a pixel outside its box.
    Reference ref(captureScreen());

    // The top edge stays at 184 for both heights. One line ends at 216, which is 16 below the
    // middle at 200, and a second line adds 8 at the bottom only.
    const int bottom = c.secondLine ? 224 : 216;
    ref.fill(330, 184, 570, bottom, c.fill);
    ref.text(c.titleX, 196, c.title, 0x000000);
    if (c.secondLine)
        ref.text(342, 206, c.secondLine, 0x000000);
    // The frame runs one pixel inside the ground, so a rim of the fill colour remains around it.
    ref.outline(331, 185, 569, bottom - 1, 0x000000);

    // Exact equality is possible only because the pause moves a clock that advances by just the
    // time asked for. On a real clock, scheduling delays would break it.
    const double before = clockSeconds();
    showNotice(c.form, c.moves, c.seconds);
    EXPECT_DOUBLE_EQ(clockSeconds() - before, 2.0);
    // The screen is read after showNotice has returned, so the box must outlast the pause; the
    // notice itself does not restore the board.
    EXPECT_TRUE(sameFrame(captureScreen(), ref.image()));
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Notice, ::testing::ValuesIn(noticeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using NoticeTest = ViewTest;

// The frame of a level being made is a one-line notice box that each frame
// paints over the board until it is hidden.
TEST_F(NoticeTest, MakingALevelShowsInANoticeBox)
{
    // The board is captured twice with nothing painted in between: ref gets the box painted into
    // it, while board stays as it was for the last comparison.
    parseLevelString("31212022210000");
    renderFrame();
    Reference ref(captureScreen());
    ref.fill(330, 184, 570, 216, 0xFFFFFF);
    ref.text(390, 196, "NEUES LEVEL ...", 0x000000);
    ref.outline(331, 185, 569, 215, 0x000000);
    const Image board = captureScreen();

    renderFrame({.makingLevel = true});
    EXPECT_TRUE(sameFrame(captureScreen(), ref.image()));
    // The default options leave makingLevel off, and this frame must cover the box completely,
    // without a trace of it in the pixels.
    renderFrame();
    EXPECT_TRUE(sameFrame(captureScreen(), board));
}

// A pause that polled or cleared the keyboard would swallow what the player typed ahead. Two
// different keys are used so that a change of order shows up as well as a loss.
TEST_F(NoticeTest, KeysPressedBeforeThePauseStayQueued)
{
    renderFrame();
    injectKey("l");
    injectKey("s");
    const double before = clockSeconds();
    showNotice(NoticeForm::Reloaded);
    EXPECT_DOUBLE_EQ(clockSeconds() - before, 2.0);
    EXPECT_EQ(pollKey(), "l");
    EXPECT_EQ(pollKey(), "s");
}

// Work done while the notice shows takes its time out of the pause, not on
// top of it; the box is painted before the work starts.
TEST_F(NoticeTest, WorkMeanwhileTakesItsTimeFromThePause)
{
    // The total is the longer of the work and 2000 ms. Work of 500 ms leaves 1500 ms to wait and
    // 1999 ms leaves 1 ms; 2500 ms leaves nothing, so the pause ends with the work at 2.5 s and
    // must not wait for a negative rest.
    const struct {
        int workMs;
        double pause; // seconds in all
    } cases[] = {{0, 2.0}, {500, 2.0}, {1999, 2.0}, {2500, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workMs);
        // A fresh frame removes the box of the round before; otherwise the pixel read in the
        // callback could be a leftover and prove nothing.
        renderFrame();
        const double before = clockSeconds();
        bool boxPainted = false;
        showNotice(NoticeForm::Solved, 3, 65, [&] {
            // (331, 185) is the upper left corner of the box's black frame. Reading it inside the
            // callback shows what is on the screen before the work has taken any time.
            boxPainted = pixelAt(captureScreen(), 331, 185) == 0x000000u;
            sleepMs(c.workMs);
        });
        EXPECT_TRUE(boxPainted);
        // A tolerance here, since the total can be the sum of the work's sleep and the rest of the
        // pause, which may round in floating point.
        EXPECT_NEAR(clockSeconds() - before, c.pause, 1e-6);
    }
}

// With W = 1000 and H = 500 the centre is (500, 250), so a box still placed for the usual window
// would miss these probes.
TEST_F(NoticeTest, CentredOnTheWindowSize)
{
    openWindow(1000, 500);
    // A level without columns leaves plain background around the box, so the pixels just outside
    // it have one known colour.
    parseLevelString("010");
    renderFrame();
    showNotice(NoticeForm::Saved);
    const Image shot = captureScreen();
    EXPECT_EQ(pixelAt(shot, 380, 234), 0x00FF00u); // ground from (W/2 - 120, H/2 - 16)
    EXPECT_EQ(pixelAt(shot, 620, 266), 0x00FF00u); // to (W/2 + 120, H/2 + 16)
    // One pixel beyond two opposite corners must still be background, which bounds the box from
    // outside as the two probes above do from inside.
    EXPECT_EQ(pixelAt(shot, 379, 234), 0x7B4612u);
    EXPECT_EQ(pixelAt(shot, 621, 266), 0x7B4612u);
    EXPECT_EQ(pixelAt(shot, 381, 235), 0x000000u); // frame one pixel inside
    EXPECT_EQ(pixelAt(shot, 619, 265), 0x000000u);
    // Two pixels in from the corner the fill colour is back, so the frame is a single pixel thick.
    EXPECT_EQ(pixelAt(shot, 382, 236), 0x00FF00u);
}

} // namespace
} // namespace viewtest
