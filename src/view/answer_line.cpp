// The answer line: the text in the built-in font, centred, on a strip four
// pixels wider than it on each side.
#include "view/answer_line.h"

#include "gfx/font8x8.h"
#include "gfx/graphics_layer.h"
#include "view/game_window.h"

namespace {

constexpr int GlyphSize = 8;
constexpr int Margin = 4;

} // namespace

void drawAnswerLine(std::string_view text)
{
    const int width = GlyphSize * static_cast<int>(textCells(text));
    const int left = static_cast<int>(ScreenWidth) / 2 - width / 2;
    fillBox(left - Margin, AnswerTop, left + width + Margin - 1, AnswerBottom, AnswerFill);
    drawText(left, AnswerTop + (AnswerBottom - AnswerTop + 1 - GlyphSize) / 2, text, AnswerInk);
}
