// A 32-bit 0xAARRGGBB picture: the drawing surface and every tile are one.
#pragma once

#include <cstdint>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // row-major, top row first
};

Image createImage(int width, int height, std::uint32_t fill);
