// The icon in the forms the game and the desktop take: 0xAARRGGBB pictures
// (written as PNG files), and the C++ source that embeds the window's icon
// sizes in the game, which reads no file but its level file and tiles.
#pragma once

#include <string>
#include <vector>

#include "gfx/image.h"
#include "raster.h"

// Straight alpha; a fully transparent pixel is 0, whatever was blended there.
Image argbImage(const Canvas& canvas);

// The text of data/icons/window_icon_pixels.inc for these pictures, in order.
std::string windowIconSource(const std::vector<Image>& pictures);
