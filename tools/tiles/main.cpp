// farbstapel-tiles: draws the game's art into a source tree: the 27 tile
// images as BMP files in data/, the icon as PNG files in data/icons/, and the
// window's icon sizes as a table of pixels beside them there. The output depends
// on nothing but this code, so the shipped files can be checked against a
// fresh run into a scratch tree.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "icon_art.h"
#include "icon_output.h"
#include "png/png_writer.h"
#include "tile_art.h"

namespace {

namespace fs = std::filesystem;

bool fail(const std::string& message)
{
    std::fprintf(stderr, "farbstapel-tiles: %s\n", message.c_str());
    return false;
}

bool writeTiles(const fs::path& folder)
{
    for (const TileArt& tile : drawTiles()) {
        const fs::path path = folder / tile.fileName;
        if (!writeFile(path.string(), encodeBitmap(tile.picture, tile.form)))
            return fail("cannot write " + path.string());
    }
    return true;
}

bool writeIcons(const fs::path& folder, const fs::path& source)
{
    std::vector<Image> windowPictures;
    for (int size : IconSizes) {
        const Image picture = argbImage(drawIcon(size));
        std::string error;
        if (!writePng(picture, PngForm::Rgba, (folder / ("farbstapel-" + std::to_string(size) + ".png")).string(),
                      error))
            return fail(error);
        for (int windowSize : WindowIconSizes)
            if (windowSize == size)
                windowPictures.push_back(picture);
    }
    const std::string text = windowIconSource(windowPictures);
    if (!writeFile(source.string(), std::vector<std::uint8_t>(text.begin(), text.end())))
        return fail("cannot write " + source.string());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: farbstapel-tiles <source tree>\n", stderr);
        return 2;
    }
    const fs::path tree = argv[1];
    const fs::path data = tree / "data";
    const fs::path icons = data / "icons";
    std::error_code ignored;
    fs::create_directories(icons, ignored);
    return writeTiles(data) && writeIcons(icons, icons / "window_icon_pixels.inc") ? 0 : 1;
}
