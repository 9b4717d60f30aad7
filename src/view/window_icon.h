// The window's icon at 16, 32 and 64 pixels, built into the game so that it
// needs no image file of its own. The pixels come from the icon drawing of
// farbstapel-tiles (data/icons/window_icon_pixels.inc is what that tool
// writes).
#pragma once

#include <array>
#include <cstdint>

struct IconPicture {
    int width;
    int height;
    const std::uint32_t* argb; // width x height pixels 0xAARRGGBB, top row first
};

extern const std::array<IconPicture, 3> windowIconPictures;
