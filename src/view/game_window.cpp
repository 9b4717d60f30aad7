// The game window with its icon, and the tile set, loaded in the order of
// their files.
#include "view/game_window.h"

#include <iterator>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/graphics_layer.h"
#include "view/window_icon.h"

// Sets the window size, opens the real or the headless screen and fills the shared tile table that
// the view paints from. Width and height are 0 until one of the two open functions runs, so code
// that places things by them must come after. Both set the size first, because the screen is
// opened with it, and load the tiles last.
std::uint32_t ScreenWidth = 0;
std::uint32_t ScreenHeight = 0;
std::array<Image, TileCount + 1> tileSet;

namespace {

void loadTile(int number, const std::string& fileName)
{
    tileSet[number] = createImage(TileWidth, TileHeight, TileFill);
    loadBitmap(fileName, tileSet[number]);
}

std::vector<Image> windowIconImages()
{
    std::vector<Image> icons;
    icons.reserve(std::size(windowIconPictures));
    for (const IconPicture& picture : windowIconPictures)
        icons.push_back({picture.width,
                         picture.height,
                         {picture.argb, picture.argb + static_cast<std::ptrdiff_t>(picture.width) * picture.height}});
    return icons;
}

void setScreenSize()
{
    ScreenWidth = 900;
    ScreenHeight = 400;
}

} // namespace

void loadTileSet()
{
    // For k = 3, 3.bmp fills entry 3, a3.bmp entry 11 and c3.bmp entry 19; the loop covers 1 to
    // 24.
    for (int k = 1; k <= 8; ++k) {
        const std::string digits = std::to_string(k);
        loadTile(pieceTile(k), digits + ".bmp");
        loadTile(overlayPieceTile(k), "a" + digits + ".bmp");
        loadTile(targetTile(k), "c" + digits + ".bmp");
    }
    loadTile(baseTile, "b1.bmp");
    loadTile(emptySlotTile, "b2.bmp");
    loadTile(topTile, "b3.bmp");
}

bool openGameWindow()
{
    setScreenSize();
    setWindowIcons(windowIconImages());
    // On failure the size is already set, but no tile has been loaded.
    if (!openScreen(static_cast<int>(ScreenWidth), static_cast<int>(ScreenHeight), 32))
        return false;
    loadTileSet();
    return true;
}

void openHeadlessGameWindow()
{
    setScreenSize();
    openHeadlessScreen(static_cast<int>(ScreenWidth), static_cast<int>(ScreenHeight));
    loadTileSet();
}
