// Windows bitmap reader for tiles.
//
// The picture is copied into the image from its top left corner, cut to the
// image's size; pixels outside it keep their value. A file that breaks the
// accepted forms leaves the image untouched and gives false; one whose pixel
// data ends early keeps the whole rows it holds and also gives false. Every
// header field is checked before use, so no file reads or writes out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "gfx/image.h"

bool decodeBitmap(std::span<const std::uint8_t> bytes, Image& image);
bool loadBitmap(const std::string& fileName, Image& image);
