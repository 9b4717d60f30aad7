// Writing a 0xAARRGGBB picture as an 8-bit PNG, for the tools. The
// bytes depend only on the picture and the zlib in use, so files written
// again compare equal.
#pragma once

#include <string>

#include "gfx/image.h"

enum class PngForm { Rgb, Rgba };

// Rgb drops the alpha, as the window shows a frame; Rgba keeps it
// (straight, not premultiplied). False, with a message, when the file
// cannot be written.
bool writePng(const Image& image, PngForm form, const std::string& path, std::string& error);
