// libFuzzer target for the bitmap reader: any bytes are decoded into a tile
// of the game's size, which must keep that size; the sanitizers catch every
// read or write out of bounds and every undefined shift or overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gfx/bitmap.h"
#include "gfx/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Image tile = createImage(92, 28, 0x20);
    decodeBitmap(std::span<const std::uint8_t>(data, size), tile);
    if (tile.width != 92 || tile.height != 28 || tile.pixels.size() != 92u * 28u)
        std::abort();
    return 0;
}
