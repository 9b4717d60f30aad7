// The making-level box: black on white, centred on its 8-pixel characters,
// framed one pixel inside as the notices are.
#include "view/making_level.h"

#include <cstdint>
#include <string_view>

#include "view/notice.h"

namespace {

constexpr std::uint32_t Fill = 0xFFFFFF;

} // namespace

void drawMakingLevel()
{
    drawNoticeBox(Fill, MakingLevelTitle, 4 * static_cast<int>(std::string_view(MakingLevelTitle).size()));
}
