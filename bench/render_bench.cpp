// Frame cost on the fullest boards, eight columns of ten slots: Standard with
// a goal strip on every column, and Extended with the editor overlay and a
// picked slot, both with the clock running, and the help panel over a hint.
// Beside them, in the same run, one filled box over the whole 900 x 400
// surface: a full frame should cost no more than four such fills. Tiles are
// the shipped ones from data/ when they are there, otherwise a made-up set
// with transparent and half-transparent parts, so the blend takes every path.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/board.h"
#include "core/level_string.h"
#include "gfx/graphics_layer.h"
#include "play/key_table.h"
#include "view/board_view.h"
#include "view/game_window.h"
#include "view/help_panel.h"

namespace {

std::uint32_t madeUpPixel(int n, int x, int y)
{
    const std::uint32_t alpha = x < 6 ? 0 : x < 12 ? 128 : 255;
    return alpha << 24 | static_cast<std::uint32_t>(n * 9) << 16 | static_cast<std::uint32_t>(8 + 8 * y) << 8 |
        static_cast<std::uint32_t>(2 * x);
}

void loadTiles()
{
    const std::filesystem::path data = std::filesystem::path(FARBSTAPEL_SOURCE_DIR) / "data";
    if (std::filesystem::exists(data / "1.bmp")) {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(data);
        loadTileSet();
        std::filesystem::current_path(previous);
        return;
    }
    for (int n = 1; n <= TileCount; ++n) {
        Image& tile = tileSet[static_cast<std::size_t>(n)];
        tile = createImage(TileWidth, TileHeight, 0);
        for (int y = 0; y < TileHeight; ++y)
            for (int x = 0; x < TileWidth; ++x)
                tile.pixels[static_cast<std::size_t>(y * TileWidth + x)] = madeUpPixel(n, x, y);
    }
}

void openBenchWindow()
{
    ScreenWidth = 900;
    ScreenHeight = 400;
    openHeadlessScreen(900, 400);
    loadTiles();
    resetGameData();
    gameState.currentLevel = 1234;
    gameState.moveCount = 5678;
    gameState.startTime = clockSeconds() - 3725;
}

// Eight columns of capacity 10; column c has goal colour c and every slot a
// piece, so each column blends ten pieces, top, base and strip.
std::string fullStandard()
{
    std::string text = "8";
    for (int c = 1; c <= 8; ++c)
        text += std::to_string(c) + "9" + "1234567812";
    return text;
}

// Eight columns of capacity 10, every slot with a target and a piece.
std::string fullExtended()
{
    std::string text = "018";
    for (int c = 1; c <= 8; ++c) {
        text += "9";
        for (int s = 1; s <= 10; ++s)
            text += std::to_string((c + s) % 8 + 1) + std::to_string((c * s) % 8 + 1);
    }
    return text;
}

void BM_RenderStandardFull(benchmark::State& state)
{
    openBenchWindow();
    parseLevelString(fullStandard());
    gameState.selection.selectedColumn = 4;
    for (auto _ : state)
        renderFrame();
    closeScreen();
}
BENCHMARK(BM_RenderStandardFull);

void BM_RenderExtendedEditorFull(benchmark::State& state)
{
    openBenchWindow();
    parseLevelString(fullExtended());
    gameState.editMode = 1;
    gameState.selection = {5, 7, 0};
    for (auto _ : state)
        renderFrame();
    closeScreen();
}
BENCHMARK(BM_RenderExtendedEditorFull);

// The most text a frame draws: the help panel with the rules, umlauts
// included, over the full Standard board with a hint's frame and arrow.
void BM_RenderHelpPanelOverHint(benchmark::State& state)
{
    openBenchWindow();
    parseLevelString(fullStandard());
    gameState.selection.selectedColumn = 4;
    const HelpPanelText help{"Beste Lösung: höchstens 42 Schritte", "", 1, "", &helpPages()};
    for (auto _ : state)
        renderFrame({.hintColumn = 7, .help = &help});
    closeScreen();
}
BENCHMARK(BM_RenderHelpPanelOverHint);

void BM_FillWholeSurface(benchmark::State& state)
{
    openBenchWindow();
    for (auto _ : state)
        drawLine(0, 0, 899, 399, BackgroundColour, LineKindFilled);
    closeScreen();
}
BENCHMARK(BM_FillWholeSurface);

} // namespace
