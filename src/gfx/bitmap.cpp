// Windows bitmap reader for tiles: the uncompressed and bit-field forms with
// the 12-byte core header and the 40- to 124-byte info headers, 1 to 32 bits
// per pixel, rows bottom-up or top-down.
//
// The header is checked whole before a single pixel is written: an
// unsupported or inconsistent file leaves the image as it was. All reads go
// through ByteReader, which answers 0 outside the file and notes the
// failure, so no field value can lead a read out of bounds.
//
// Alpha follows the tile rules: up to 24 bits (and every 16-bit file) is
// opaque; 32-bit files without compression carry alpha in each pixel's
// fourth byte; 32-bit bit-field files take alpha from the alpha mask when
// the header is long enough to hold one (108 bytes and more), else alpha 0.
#include "gfx/bitmap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr std::uint64_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t MaskHeaderSize = 108; // V4 and longer carry an alpha mask
constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t BitFields = 3;
constexpr std::int64_t MaxDimension = 16384;
constexpr std::uint32_t MaxPaletteEntries = 256;
constexpr std::uint32_t OpaqueBlack = 0xFF000000u;
// Far above any sensible tile, and far below what could hurt to hold.
constexpr std::size_t MaxFileBytes = 64u << 20;

// Little-endian reads at absolute offsets. Outside the bytes a read gives 0
// and marks the reader failed; callers test failed() after a group of reads.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool holds(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    std::uint8_t u8(std::uint64_t offset)
    {
        if (!holds(offset, 1)) {
            failed_ = true;
            return 0;
        }
        return bytes_[static_cast<std::size_t>(offset)];
    }

    std::uint16_t u16(std::uint64_t offset) { return static_cast<std::uint16_t>(u8(offset) | u8(offset + 1) << 8); }

    std::uint32_t u32(std::uint64_t offset)
    {
        return static_cast<std::uint32_t>(u16(offset)) | static_cast<std::uint32_t>(u16(offset + 2)) << 16;
    }

    // The first `count` bytes (1 to 4) from offset as one little-endian value.
    std::uint32_t littleEndian(std::uint64_t offset, int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<std::uint32_t>(u8(offset + static_cast<std::uint64_t>(i))) << (8 * i);
        return value;
    }

    std::uint64_t size() const { return bytes_.size(); }
    bool failed() const { return failed_; }

private:
    std::span<const std::uint8_t> bytes_;
    bool failed_ = false;
};

// One colour channel of a bit-field pixel. The mask's bits from its lowest
// to its highest set bit form the field (holes read as 0); a field wider
// than 8 bits keeps its top 8. The n-bit value v becomes the 8-bit
// (v * 255 + max / 2) / max with max = 2^n - 1, the nearest 8-bit level:
// 5-bit 31 gives 255, 16 gives 132. A zero mask gives 0.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int drop = 0;
    std::uint32_t max = 0;
};

Channel makeChannel(std::uint32_t mask)
{
    Channel channel;
    if (mask == 0)
        return channel;
    channel.mask = mask;
    channel.shift = std::countr_zero(mask);
    const int width = std::bit_width(mask >> channel.shift);
    channel.drop = width > 8 ? width - 8 : 0;
    channel.max = (1u << (width - channel.drop)) - 1u;
    return channel;
}

std::uint32_t channelValue(const Channel& channel, std::uint32_t pixel)
{
    if (channel.max == 0)
        return 0;
    const std::uint32_t value = ((pixel & channel.mask) >> channel.shift) >> channel.drop;
    return (value * 255u + channel.max / 2u) / channel.max;
}

// How stored pixels become 0xAARRGGBB. Depths up to 8 look up the palette,
// whose unused entries are opaque black; the others read a little-endian
// value of bpp / 8 bytes and take it apart by the channel masks. Without an
// alpha channel every pixel gets fixedAlpha.
struct PixelFormat {
    int bpp = 0;
    std::array<std::uint32_t, MaxPaletteEntries> palette{};
    Channel red, green, blue, alpha;
    std::uint32_t fixedAlpha = 0;
};

struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0; // rows in the picture, always positive
    bool topDown = false;
    std::uint64_t dataOffset = 0;
    std::uint64_t stride = 0;   // bytes from one stored row to the next
    std::uint64_t rowBytes = 0; // bytes holding one row's pixels, without padding
};

bool knownHeaderSize(std::uint32_t size)
{
    switch (size) {
    case CoreHeaderSize:
    case InfoHeaderSize:
    case 52: // BITMAPV2INFOHEADER: adds the colour masks
    case 56: // BITMAPV3INFOHEADER: adds the alpha mask
    case MaskHeaderSize:
    case 124: // BITMAPV5HEADER
        return true;
    default:
        return false;
    }
}

bool knownDepth(int bpp)
{
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// The fields the two forms of the header place apart.
struct HeaderFields {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int planes = 0;
    std::uint32_t compression = Uncompressed;
    std::uint32_t colourCount = 0;
};

HeaderFields readFields(ByteReader& in, bool core, PixelFormat& format)
{
    HeaderFields fields;
    if (core) {
        fields.width = in.u16(18);
        fields.height = in.u16(20);
        fields.planes = in.u16(22);
        format.bpp = in.u16(24);
    } else {
        fields.width = static_cast<std::int32_t>(in.u32(18));
        fields.height = static_cast<std::int32_t>(in.u32(22));
        fields.planes = in.u16(26);
        format.bpp = in.u16(28);
        fields.compression = in.u32(30);
        fields.colourCount = in.u32(46);
    }
    return fields;
}

// The palette of a depth up to 8 bits, every entry inside the file.
bool readPalette(ByteReader& in, std::uint64_t headerEnd, bool core, std::uint32_t colourCount, PixelFormat& format)
{
    const std::uint32_t entries = colourCount != 0 ? colourCount : 1u << format.bpp;
    if (entries > MaxPaletteEntries)
        return false;
    const std::uint64_t entryBytes = core ? 3 : 4;
    if (!in.holds(headerEnd, entries * entryBytes))
        return false;
    format.palette.fill(OpaqueBlack);
    const std::uint32_t reachable = std::min(entries, 1u << format.bpp);
    for (std::uint32_t i = 0; i < reachable; ++i)
        format.palette[i] = OpaqueBlack | in.littleEndian(headerEnd + i * entryBytes, 3);
    return true;
}

// The channels of a depth above 8 bits: from the masks, or the depth's
// own. Masks that follow a 40-byte header move headerEnd past them.
bool readChannels(ByteReader& in, std::uint32_t headerSize, std::uint32_t compression, PixelFormat& format,
                  std::uint64_t& headerEnd)
{
    if (compression == BitFields) {
        // Masks follow a 40-byte header; the longer headers hold them.
        const std::uint64_t maskOffset = FileHeaderSize + InfoHeaderSize;
        if (headerSize == InfoHeaderSize)
            headerEnd += 12;
        const std::uint32_t redMask = in.u32(maskOffset);
        const std::uint32_t greenMask = in.u32(maskOffset + 4);
        const std::uint32_t blueMask = in.u32(maskOffset + 8);
        if ((redMask | greenMask | blueMask) == 0)
            return false;
        format.red = makeChannel(redMask);
        format.green = makeChannel(greenMask);
        format.blue = makeChannel(blueMask);
        if (format.bpp == 32 && headerSize >= MaskHeaderSize)
            format.alpha = makeChannel(in.u32(maskOffset + 12));
        format.fixedAlpha = format.bpp == 32 ? 0x00 : 0xFF;
    } else if (format.bpp == 16) {
        format.red = makeChannel(0x7C00);
        format.green = makeChannel(0x03E0);
        format.blue = makeChannel(0x001F);
        format.fixedAlpha = 0xFF;
    } else {
        format.red = makeChannel(0x00FF0000);
        format.green = makeChannel(0x0000FF00);
        format.blue = makeChannel(0x000000FF);
        if (format.bpp == 32)
            format.alpha = makeChannel(0xFF000000);
        format.fixedAlpha = 0xFF;
    }
    return true;
}

// Reads and checks every header field. On success the layout and format
// describe the pixel data exactly, and every row offset is computed from
// checked values in 64 bits.
bool readHeader(ByteReader& in, Layout& layout, PixelFormat& format)
{
    if (!in.holds(0, FileHeaderSize + 4) || in.u8(0) != 'B' || in.u8(1) != 'M')
        return false;
    const std::uint64_t dataOffset = in.u32(10);
    const std::uint32_t headerSize = in.u32(14);
    if (!knownHeaderSize(headerSize) || !in.holds(FileHeaderSize, headerSize))
        return false;

    const bool core = headerSize == CoreHeaderSize;
    const HeaderFields fields = readFields(in, core, format);
    if (fields.planes != 1 || !knownDepth(format.bpp))
        return false;
    const std::uint32_t compression = fields.compression;
    if (compression != Uncompressed && !(compression == BitFields && (format.bpp == 16 || format.bpp == 32)))
        return false;
    // 64-bit values: the magnitude of INT32_MIN is simply beyond the cap.
    layout.topDown = fields.height < 0;
    layout.width = fields.width;
    layout.height = fields.height < 0 ? -fields.height : fields.height;
    if (layout.width <= 0 || layout.width > MaxDimension || layout.height <= 0 || layout.height > MaxDimension)
        return false;

    std::uint64_t headerEnd = FileHeaderSize + headerSize;
    const bool read = format.bpp <= 8 ? readPalette(in, headerEnd, core, fields.colourCount, format)
                                      : readChannels(in, headerSize, compression, format, headerEnd);
    if (!read || in.failed() || dataOffset < headerEnd || dataOffset >= in.size())
        return false;

    layout.dataOffset = dataOffset;
    const std::uint64_t rowBits = static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(format.bpp);
    layout.stride = (rowBits + 31) / 32 * 4;
    layout.rowBytes = (rowBits + 7) / 8;
    return true;
}

std::uint32_t decodePixel(ByteReader& in, std::uint64_t rowOffset, std::int64_t x, const PixelFormat& format)
{
    const std::uint64_t bitOffset = static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(format.bpp);
    const std::uint64_t byteOffset = rowOffset + bitOffset / 8;
    if (format.bpp <= 8) {
        // Pixels fill each byte from its high bits down.
        const int shift = 8 - format.bpp - static_cast<int>(bitOffset % 8);
        const unsigned index = (in.u8(byteOffset) >> shift) & ((1u << format.bpp) - 1u);
        return format.palette[index];
    }
    const std::uint32_t value = in.littleEndian(byteOffset, format.bpp / 8);
    const std::uint32_t alpha = format.alpha.mask != 0 ? channelValue(format.alpha, value) : format.fixedAlpha;
    return alpha << 24 | channelValue(format.red, value) << 16 | channelValue(format.green, value) << 8 |
        channelValue(format.blue, value);
}

} // namespace

bool decodeBitmap(std::span<const std::uint8_t> bytes, Image& image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return false;
    ByteReader in(bytes);
    Layout layout;
    PixelFormat format;
    if (!readHeader(in, layout, format))
        return false;

    // Only rows whose pixels are all in the file are copied, so a file cut
    // short keeps the rows it holds and the rest of the image its pixels.
    const std::int64_t columns = std::min<std::int64_t>(layout.width, image.width);
    const std::int64_t rows = std::min<std::int64_t>(layout.height, image.height);
    bool complete = true;
    for (std::int64_t y = 0; y < rows; ++y) {
        const std::int64_t storedRow = layout.topDown ? y : layout.height - 1 - y;
        const std::uint64_t rowOffset = layout.dataOffset + static_cast<std::uint64_t>(storedRow) * layout.stride;
        if (!in.holds(rowOffset, layout.rowBytes)) {
            complete = false;
            continue;
        }
        std::uint32_t* out = &image.pixels[static_cast<std::size_t>(y * image.width)];
        for (std::int64_t x = 0; x < columns; ++x)
            out[x] = decodePixel(in, rowOffset, x, format);
    }
    return complete;
}

namespace {

// Only a regular file is read. The open does not block, so a FIFO or a
// device in a tile's place cannot hold up the start.
std::FILE* openRegularFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    std::FILE* file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (file == nullptr)
        ::close(fd);
    return file;
}

} // namespace

bool loadBitmap(const std::string& fileName, Image& image)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openRegularFile(fileName), std::fclose);
    if (!file)
        return false;
    // One byte past the cap tells a file that is too large from one that fits.
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> chunk;
    while (bytes.size() <= MaxFileBytes) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        if (got < chunk.size())
            break;
    }
    if (std::ferror(file.get()) || bytes.size() > MaxFileBytes)
        return false;
    return decodeBitmap(bytes, image);
}
