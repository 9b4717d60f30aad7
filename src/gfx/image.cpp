// Image creation.
#include "gfx/image.h"

#include <cstddef>

Image createImage(int width, int height, std::uint32_t fill)
{
    Image image;
    // Leaves both sides 0, so no negative size reaches the casts below.
    if (width <= 0 || height <= 0)
        return image;
    image.width = width;
    image.height = height;
    // Widened before multiplying, as 65536 * 65536 overflows int.
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    return image;
}
