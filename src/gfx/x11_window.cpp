// X11 form of the layer (the window itself is not written yet).
#include "gfx/x11_window.h"

bool openX11Window(int, int)
{
    return false;
}

void closeX11Window() {}

void wakeX11Window() {}

std::string x11DisplayName()
{
    return {};
}
