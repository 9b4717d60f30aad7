// The making-level box: black on white, centred on its 8-pixel characters,
// framed one pixel inside as the notices are.
#include "view/making_level.h"

#include <cstdint>

#include "view/notice.h"
#include "view/palette.h"

void drawMakingLevel()
{
    drawNoticeBox(PanelFill, MakingLevelTitle, centredTitleOffset(MakingLevelTitle));
}
