// Writes a canvas as a Windows bitmap with the 40-byte info header, rows
// stored bottom-up and no compression: 24 bits per pixel for opaque tiles,
// 32 bits (blue, green, red, alpha) for tiles that carry transparency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

enum class BitmapForm { Opaque24, Alpha32 };

std::vector<std::uint8_t> encodeBitmap(const Canvas& canvas, BitmapForm form);
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
