// The contact sheet's grid, thumbnails and captions.
#include "levels/contact_sheet.h"

#include <algorithm>

#include "gfx/font8x8.h"
#include "gfx/raster.h"

namespace {

// Draws levels as one picture: each level's rendered frame is shrunk, copied into its grid cell
// and captioned. drawContactSheet hands paintLevels a callback that takes one frame at a time and
// counts them with a shared index. That index picks both the cell and the caption, so frames must
// arrive in the order of the levels. The sheet is created at the first frame, because the cell
// size is known only then.
constexpr int LineHeight = 10;

// A cell: its thumbnail, the caption under it, the gap to the next.
struct Cell {
    int width = 0, height = 0;
    explicit Cell(const Image& thumb)
        : width(thumb.width + SheetPadding), height(thumb.height + 4 + SheetCaptionLines * LineHeight + SheetPadding)
    {
    }
    // Index 5 with 4 columns gives 5 % 4 = 1 and 5 / 4 = 1: the second cell of the second row.
    int x(std::size_t index) const { return SheetPadding + static_cast<int>(index % SheetColumns) * width; }
    int y(std::size_t index) const { return SheetPadding + static_cast<int>(index / SheetColumns) * height; }
};

// The text's first code points that take at most `cells` cells.
std::string cut(const std::string& text, std::size_t cells)
{
    std::size_t at = 0;
    for (std::size_t taken = 0; at < text.size() && taken < cells; ++taken)
        nextCodePoint(text, at);
    // at stands where nextCodePoint left it, so the cut does not split a character of several
    // bytes.
    return text.substr(0, at);
}

std::uint32_t meanOf(const Image& frame, int x0, int y0)
{
    std::uint32_t sum[3] = {0, 0, 0};
    for (int y = y0; y < y0 + SheetScale; ++y)
        for (int x = x0; x < x0 + SheetScale; ++x) {
            const std::uint32_t p = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
            sum[0] += (p >> 16) & 0xFF;
            sum[1] += (p >> 8) & 0xFF;
            sum[2] += p & 0xFF;
        }
    constexpr std::uint32_t n = SheetScale * SheetScale;
    // Adding n / 2 = 4 before dividing by 9 rounds to the nearest value: a sum of 13 gives 1, a
    // sum of 14 gives 2.
    return ((sum[0] + n / 2) / n) << 16 | ((sum[1] + n / 2) / n) << 8 | ((sum[2] + n / 2) / n);
}

} // namespace

Image scaledDown(const Image& frame)
{
    Image small = createImage(frame.width / SheetScale, frame.height / SheetScale, 0);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            small.pixels[static_cast<std::size_t>(y) * small.width + x] = meanOf(frame, x * SheetScale, y * SheetScale);
    return small;
}

bool drawContactSheet(const std::vector<SheetLevel>& levels, const std::string& tiles, Image& sheet, std::string& error)
{
    // Rounded up, so 4 levels take one row and 5 take two.
    const std::size_t rows = std::max<std::size_t>(1, (levels.size() + SheetColumns - 1) / SheetColumns);
    // Fewer levels than a full row make a narrower sheet: 2 levels give 2 columns, 9 give 4.
    const std::size_t columns = std::clamp<std::size_t>(levels.size(), 1, SheetColumns);
    std::vector<NumberedBoard> boards;
    boards.reserve(levels.size());
    for (const SheetLevel& level : levels)
        boards.push_back(level.level);
    std::size_t index = 0;
    // The sheet's size follows from the first frame's, the window's own.
    const auto place = [&](const Image& frame) {
        const Image thumb = scaledDown(frame);
        const Cell cell(thumb);
        // Sized once only, so every later frame must have the first one's size for its cell to
        // land inside the sheet.
        if (index == 0)
            sheet = createImage(SheetPadding + static_cast<int>(columns) * cell.width,
                                SheetPadding + static_cast<int>(rows) * cell.height, SheetBackground);
        const int x = cell.x(index), y = cell.y(index);
        for (int row = 0; row < thumb.height; ++row)
            std::copy_n(thumb.pixels.begin() + static_cast<long>(row) * thumb.width, thumb.width,
                        sheet.pixels.begin() + static_cast<long>(y + row) * sheet.width + x);
        // A glyph is 8 pixels wide, so a thumbnail 100 pixels wide has room for 12.
        const auto fits = static_cast<std::size_t>(thumb.width / 8);
        for (int line = 0; line < SheetCaptionLines; ++line)
            drawGlyphs(sheet, x, y + thumb.height + 4 + line * LineHeight, cut(levels[index].caption[line], fits),
                       SheetText);
        ++index;
    };
    if (!paintLevels(boards, tiles, place, error))
        return false;
    // With no levels there is no frame to take a size from, so the sheet becomes a blank square of
    // SheetPadding a side.
    if (levels.empty())
        sheet = createImage(SheetPadding, SheetPadding, SheetBackground);
    return true;
}
