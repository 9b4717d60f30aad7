// The making-level box: black on white, centred on its 8-pixel characters,
// framed one pixel inside as the notices are.
#include "view/making_level.h"

#include <cstdint>

#include "view/notice.h"

namespace {

constexpr std::uint32_t Fill = 0xFFFFFF;

} // namespace

void drawMakingLevel()
{
    drawNoticeBox(Fill, MakingLevelTitle, centredTitleOffset(MakingLevelTitle));
}
