// Opens the 900 x 400 window, shows one frame and then idles until Escape:
// each pass reads a key and the mouse and pauses, 100 ms by default so that
// mostly the layer itself is measured, or the given milliseconds (10 is the
// game's main loop). bench/process_figures.sh measures its CPU time and
// memory.
#include <cstdio>
#include <cstdlib>

#include "gfx/graphics_layer.h"

int main(int argc, char** argv)
{
    const int passMs = argc > 1 ? std::atoi(argv[1]) : 100;
    if (!openScreen(900, 400, 32)) {
        std::printf("gfx-idle: cannot open display \"%s\"\n", displayName().c_str());
        return 1;
    }
    lockScreen();
    fillBox(0, 0, 899, 399, 0x203040);
    drawText(10, 10, "gfx-idle: Escape ends", 0xFFFFFF);
    unlockScreen();
    for (;;) {
        if (pollKey() == "\x1b")
            break;
        int x = 0, y = 0, wheel = 0, buttons = 0;
        readMouse(x, y, wheel, buttons);
        sleepMs(passMs);
    }
    closeScreen();
    return 0;
}
