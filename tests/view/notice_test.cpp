// Notice boxes over the last frame: ground, frame, title and second line at
// their positions, and the 2000 ms pause on the clock with input left queued.
#include <string>
#include <vector>

#include "core/level_string.h"
#include "view/board_view.h"
#include "view/notice.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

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

const std::vector<NoticeCase>& noticeCases()
{
    static const std::vector<NoticeCase> cases = {
        {"saved", NoticeForm::Saved, 0, 0, 0x00FF00, "GESPEICHERT!", 402, nullptr},
        {"reloaded", NoticeForm::Reloaded, 0, 0, 0xFFFFFF, "   GELADEN!", 402, nullptr},
        {"solved", NoticeForm::Solved, 12, 65, 0xFFFFFF, "GRATULATION!", 402, "12 Schritte in 00:01:05"},
        {"solved_first_move", NoticeForm::Solved, 1, 0, 0xFFFFFF, "GRATULATION!", 402, "1 Schritte in 00:00:00"},
        {"solved_line_past_the_box", NoticeForm::Solved, 123456789, 3725, 0xFFFFFF, "GRATULATION!", 402,
         "123456789 Schritte in 01:02:05"},
        {"not_saved", NoticeForm::NotSaved, 0, 0, 0xFF0000, "NICHT GESPEICHERT!", 378, nullptr},
        {"dead_end", NoticeForm::DeadEnd, 0, 0, 0xFFA000, "SACKGASSE!", 410, "Taste u: Zug zurueck"},
        {"no_hint", NoticeForm::NoHint, 0, 0, 0xFFFFFF, "KEIN HINWEIS", 402, nullptr},
        {"unsolvable", NoticeForm::Unsolvable, 0, 0, 0xFFA000, "NICHT LOESBAR!", 394, "Taste e: Level bearbeiten"},
        {"verdict_solvable", NoticeForm::VerdictSolvable, 3, 0, 0xFFFFFF, "LOESBAR: 3 SCHRITTE", 374, nullptr},
        {"verdict_one_step", NoticeForm::VerdictSolvable, 1, 0, 0xFFFFFF, "LOESBAR: 1 SCHRITT", 378, nullptr},
        {"verdict_at_most", NoticeForm::VerdictAtMost, 31, 0, 0xFFFFFF, "LOESBAR IN HOECHSTENS 31", 354, nullptr},
        {"verdict_unsolvable", NoticeForm::VerdictUnsolvable, 0, 0, 0xFFFFFF, "NICHT LOESBAR!", 394, nullptr},
        {"verdict_unknown", NoticeForm::VerdictUnknown, 0, 0, 0xFFFFFF, "UNBEKANNT", 414, nullptr},
    };
    return cases;
}

class Notice : public ViewTest, public ::testing::WithParamInterface<NoticeCase> {};

// Over an editor frame, so the box must cover banner, slot box and columns
// and leave the rest of the frame as it was.
TEST_P(Notice, BoxAndTextsOverTheLastFrame)
{
    const NoticeCase& c = GetParam();
    parseLevelString("302205400999123456789");
    gameState.editMode = 1;
    gameState.selection = {3, 9, 0};
    renderFrame();
    Reference ref(captureScreen());

    const int bottom = c.secondLine ? 224 : 216;
    ref.fill(330, 184, 570, bottom, c.fill);
    ref.text(c.titleX, 196, c.title, 0x000000);
    if (c.secondLine)
        ref.text(342, 206, c.secondLine, 0x000000);
    ref.outline(331, 185, 569, bottom - 1, 0x000000);

    const double before = clockSeconds();
    showNotice(c.form, c.moves, c.seconds);
    EXPECT_DOUBLE_EQ(clockSeconds() - before, 2.0);
    EXPECT_TRUE(sameFrame(captureScreen(), ref.image()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Notice, ::testing::ValuesIn(noticeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using NoticeTest = ViewTest;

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
    const struct {
        int workMs;
        double pause; // seconds in all
    } cases[] = {{0, 2.0}, {500, 2.0}, {1999, 2.0}, {2500, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workMs);
        renderFrame();
        const double before = clockSeconds();
        bool boxPainted = false;
        showNotice(NoticeForm::Solved, 3, 65, [&] {
            boxPainted = pixelAt(captureScreen(), 331, 185) == 0x000000u;
            sleepMs(c.workMs);
        });
        EXPECT_TRUE(boxPainted);
        EXPECT_NEAR(clockSeconds() - before, c.pause, 1e-6);
    }
}

TEST_F(NoticeTest, CentredOnTheWindowSize)
{
    openWindow(1000, 500);
    parseLevelString("010");
    renderFrame();
    showNotice(NoticeForm::Saved);
    const Image shot = captureScreen();
    EXPECT_EQ(pixelAt(shot, 380, 234), 0x00FF00u); // ground from (W/2 - 120, H/2 - 16)
    EXPECT_EQ(pixelAt(shot, 620, 266), 0x00FF00u); // to (W/2 + 120, H/2 + 16)
    EXPECT_EQ(pixelAt(shot, 379, 234), 0x7B4612u);
    EXPECT_EQ(pixelAt(shot, 621, 266), 0x7B4612u);
    EXPECT_EQ(pixelAt(shot, 381, 235), 0x000000u); // frame one pixel inside
    EXPECT_EQ(pixelAt(shot, 619, 265), 0x000000u);
    EXPECT_EQ(pixelAt(shot, 382, 236), 0x00FF00u);
}

} // namespace
} // namespace viewtest
