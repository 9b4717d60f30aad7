// Turning the icon canvases into ARGB pictures and into C++ source.
#include "icon_output.h"

#include <cstdint>
#include <cstdio>

Image argbImage(const Canvas& canvas)
{
    Image image{canvas.width, canvas.height, {}};
    image.pixels.reserve(canvas.pixels.size());
    for (const Rgba& p : canvas.pixels)
        image.pixels.push_back(p.a == 0
                                   ? 0
                                   : static_cast<std::uint32_t>(p.a) << 24 | static_cast<std::uint32_t>(p.r) << 16 |
                                       static_cast<std::uint32_t>(p.g) << 8 | p.b);
    return image;
}

std::string windowIconSource(const std::vector<Image>& pictures)
{
    std::string text = "// The window's icon, written by farbstapel-tiles from tools/tiles/icon_art.cpp:\n"
                       "// do not edit. The test tools_tiles_regenerate fails when this file is not\n"
                       "// what the tool writes. Pixels are 0xAARRGGBB, straight alpha, top row first.\n"
                       "// Included by src/view/window_icon.cpp.\n"
                       "\n"
                       "namespace {\n";
    std::string table;
    char word[16];
    for (const Image& picture : pictures) {
        const std::string name = "icon" + std::to_string(picture.width);
        text += "\nconstexpr std::uint32_t " + name + "[] = {\n";
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            std::snprintf(word, sizeof word, "0x%08X,", picture.pixels[i]);
            text += (i % 8 == 0 ? "    " : " ") + std::string(word) + (i % 8 == 7 ? "\n" : "");
        }
        if (picture.pixels.size() % 8 != 0)
            text += "\n";
        text += "};\n";
        table += (table.empty() ? "" : ", ") + std::string("{") + std::to_string(picture.width) + ", " +
            std::to_string(picture.height) + ", " + name + "}";
    }
    text += "\n} // namespace\n\nconst std::array<IconPicture, " + std::to_string(pictures.size()) +
        "> windowIconPictures = {{" + table + "}};\n";
    return text;
}
