// PNG output on zlib alone: the programs that ship (farbstapel-levels) then
// need no image library at run time. Every row is stored unfiltered and the
// whole is deflated at full strength.
#include "png/png_writer.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

// Appends the word high byte first, the order PNG uses for its integers: 0x00000102 goes out as 00
// 00 01 02. Chunk lengths, CRCs and the picture's size pass through here.
void putWord(std::string& out, std::uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(word >> shift));
}

void putChunk(std::string& out, std::string_view type, std::string_view data)
{
    // The length counts the data alone, not the four type letters, so IEND gets 0.
    putWord(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type);
    out.append(data);
    // The CRC covers type and data but not the length. The pointer is taken after the appends,
    // since they may move the string's buffer.
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    putWord(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

// The picture's rows, each behind its filter byte 0, 3 or 4 bytes a pixel.
std::vector<Bytef> scanlines(const Image& image, bool alpha)
{
    std::vector<Bytef> bytes;
    // For 2x2 pixels with alpha: 4 * 4 + 2 filter bytes = 18.
    bytes.reserve(image.pixels.size() * (alpha ? 4 : 3) + static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        bytes.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            // Alpha is the top byte of a pixel but comes last in the file: 0x80FF0000 becomes FF
            // 00 00 80.
            bytes.push_back(static_cast<Bytef>(p >> 16));
            bytes.push_back(static_cast<Bytef>(p >> 8));
            bytes.push_back(static_cast<Bytef>(p));
            if (alpha)
                bytes.push_back(static_cast<Bytef>(p >> 24));
        }
    }
    return bytes;
}

} // namespace

bool writePng(const Image& image, PngForm form, const std::string& path, std::string& error)
{
    // Set up front so that every early return carries it; only success clears it.
    error = "cannot write " + path;
    const bool alpha = form == PngForm::Rgba;
    const std::vector<Bytef> raw = scanlines(image, alpha);
    // Goes in as the buffer's capacity, the worst case, and comes back as the length used, to
    // which packed is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string header;
    putWord(header, static_cast<std::uint32_t>(image.width));
    putWord(header, static_cast<std::uint32_t>(image.height));
    header +=
        std::string{8, static_cast<char>(alpha ? 6 : 2), 0, 0, 0}; // depth, colour type, deflate, filters, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The flush brings out a failure of bytes still buffered before success is reported.
    if (!file.write(png.data(), static_cast<std::streamsize>(png.size())) || !file.flush())
        return false;
    error.clear();
    return true;
}
