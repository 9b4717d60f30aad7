// farbstapel-tiles: draws the game's 27 tile images and writes them as BMP
// files into the given folder. The output depends on nothing but this code,
// so the shipped tiles in data/ can be checked against a fresh run.
#include <cstdio>
#include <string>

#include "bmp_writer.h"
#include "tile_art.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: farbstapel-tiles <output folder>\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    for (const TileArt& tile : drawTiles()) {
        const std::string path = folder + "/" + tile.fileName;
        if (!writeFile(path, encodeBitmap(tile.picture, tile.form))) {
            std::fprintf(stderr, "farbstapel-tiles: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
