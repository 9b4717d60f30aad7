// BMP encoding of the tiles and writing them out.
#include "bmp_writer.h"

#include <cstddef>
#include <fstream>

// Builds a whole bitmap in memory and, as a separate step, writes a byte buffer to disk. The
// encoder works out the row and pixel sizes first, because the headers state them ahead of the
// pixels, then appends header fields and rows in file order. Shifting puts the lowest byte first
// whatever the host's byte order. The file writer replaces what is at the path and takes any
// bytes, not just bitmaps.
static void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> encodeBitmap(const Canvas& canvas, BitmapForm form)
{
    const int bytesPerPixel = form == BitmapForm::Alpha32 ? 4 : 3;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 3 bytes make 15, stored as 16.
    const std::uint32_t rowSize = static_cast<std::uint32_t>((canvas.width * bytesPerPixel + 3) / 4 * 4);
    const std::uint32_t pixelBytes = rowSize * static_cast<std::uint32_t>(canvas.height);
    constexpr std::uint32_t headerBytes = 14 + 40;

    std::vector<std::uint8_t> out;
    out.reserve(headerBytes + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    putLittleEndian(out, headerBytes + pixelBytes, 4);
    putLittleEndian(out, 0, 4);           // reserved
    putLittleEndian(out, headerBytes, 4); // offset of the pixels
    putLittleEndian(out, 40, 4);          // info header size
    putLittleEndian(out, static_cast<std::uint32_t>(canvas.width), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(canvas.height), 4); // positive: bottom-up
    putLittleEndian(out, 1, 2);                                         // planes
    putLittleEndian(out, static_cast<std::uint32_t>(bytesPerPixel * 8), 2);
    putLittleEndian(out, 0, 4); // no compression
    putLittleEndian(out, pixelBytes, 4);
    putLittleEndian(out, 2835, 4); // 72 dpi, both ways
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 0, 4); // colours used
    putLittleEndian(out, 0, 4); // important colours

    for (int y = canvas.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < canvas.width; ++x) {
            const Rgba& p = canvas.at(x, y);
            // A fully transparent pixel stores black, whatever was blended there.
            const bool clear = form == BitmapForm::Alpha32 && p.a == 0;
            out.push_back(clear ? 0 : p.b);
            out.push_back(clear ? 0 : p.g);
            out.push_back(clear ? 0 : p.r);
            if (form == BitmapForm::Alpha32)
                out.push_back(p.a);
        }
        // Zero-fills the padding; 32-bit rows already have their full size.
        out.resize(rowStart + rowSize, 0);
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Closing flushes the buffer, so checking afterwards catches a failed open, write or flush
    // alike.
    return !file.fail();
}
