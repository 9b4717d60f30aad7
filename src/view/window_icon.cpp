// The window's icon pictures, from the table farbstapel-tiles writes beside
// the icon's PNG files.
#include "view/window_icon.h"

#include "icons/window_icon_pixels.inc"
