// The making-level box: black on white, centred on its 8-pixel characters,
// framed one pixel inside as the notices are.
#include "view/making_level.h"

#include <cstdint>
#include <string_view>

#include "gfx/graphics_layer.h"
#include "view/game_window.h"

namespace {

constexpr std::uint32_t Fill = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;

bool shown = false;

} // namespace

void showMakingLevel()
{
    shown = true;
}

void hideMakingLevel()
{
    shown = false;
}

bool makingLevelShown()
{
    return shown;
}

void drawMakingLevel()
{
    if (!shown)
        return;
    const int halfW = static_cast<int>(ScreenWidth / 2);
    const int halfH = static_cast<int>(ScreenHeight / 2);
    const int titleOffset = 4 * static_cast<int>(std::string_view(MakingLevelTitle).size());
    drawLine(halfW - 120, halfH - 16, halfW + 120, halfH + 16, Fill, LineKindFilled);
    drawText(halfW - titleOffset, halfH - 4, MakingLevelTitle, Black);
    drawLine(halfW - 119, halfH - 15, halfW + 119, halfH + 15, Black, LineKindOutline);
}
