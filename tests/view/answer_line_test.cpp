// The answer line: its text in white on a black strip four pixels wider
// each side, centred at the top of the board area, over the board.
#include <gtest/gtest.h>

#include "core/board.h"
#include "core/level_string.h"
#include "gfx/graphics_layer.h"
#include "view/answer_line.h"
#include "view/board_view.h"
#include "view/game_window.h"
#include "view/view_fixture.h"

namespace {

class AnswerLineTest : public testing::Test {
protected:
    void SetUp() override
    {
        viewtest::glyphs();
        resetGameData();
        openHeadlessGameWindow();
    }
    void TearDown() override { closeScreen(); }
};

TEST_F(AnswerLineTest, StripAtTheTopOverTheBoard)
{
    // Ten slots: the head of column 2 starts at y 22, below the strip.
    parseLevelString("2190000000000291111111111");
    renderFrame();
    const Image board = captureScreen();
    const struct {
        std::string text;
        int width; // in cells
    } cases[] = {{"Level als Text kopiert", 22}, {"Level 3 eingefügt", 17}, {"x", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        viewtest::Reference ref(board);
        const int left = 450 - 4 * c.width;
        ref.fill(left - 4, 3, left + 8 * c.width + 3, 18, 0x000000);
        ref.text(left, 7, c.text, 0xFFFFFF);
        renderFrame({.answer = c.text});
        EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
    }
    renderFrame();
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), board)) << "gone with the next frame without it";
}

} // namespace
