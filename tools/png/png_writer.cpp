// PNG output through libpng.
#include "png/png_writer.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The picture's rows as PNG samples, 3 or 4 bytes a pixel.
std::vector<png_byte> samples(const Image& image, bool alpha)
{
    std::vector<png_byte> bytes;
    bytes.reserve(image.pixels.size() * (alpha ? 4 : 3));
    for (const std::uint32_t p : image.pixels) {
        // PNG wants red, green, blue, alpha: 0xFF102030 becomes 10 20 30, followed by FF when
        // alpha is kept.
        bytes.push_back(static_cast<png_byte>(p >> 16));
        bytes.push_back(static_cast<png_byte>(p >> 8));
        bytes.push_back(static_cast<png_byte>(p));
        if (alpha)
            bytes.push_back(static_cast<png_byte>(p >> 24));
    }
    return bytes;
}

// Nothing but libpng's own state lives across its error jump.
bool encode(std::FILE* file, const Image& image, int colourType, const std::vector<png_byte>& bytes)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both failures, since info stays null when png is null; libpng's destroy call accepts
    // a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in any libpng call below jumps back here with a nonzero value, so this must stand
    // before them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // A 2 by 2 RGB picture has 12 bytes, hence 6 per row. The test avoids dividing by zero.
    const std::size_t stride = image.height > 0 ? bytes.size() / static_cast<std::size_t>(image.height) : 0;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, bytes.data() + static_cast<std::size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePng(const Image& image, PngForm form, const std::string& path, std::string& error)
{
    // Set in advance so that every early return carries the message; only full success clears it.
    error = "cannot write " + path;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    const bool alpha = form == PngForm::Rgba;
    if (!encode(file.get(), image, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, samples(image, alpha)))
        return false;
    // release keeps the smart pointer from closing the file a second time. The close is checked
    // because buffered bytes are written out here, and a full disk may show only now.
    if (std::fclose(file.release()) != 0)
        return false;
    error.clear();
    return true;
}
