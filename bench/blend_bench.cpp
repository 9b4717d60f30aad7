// Cost of the layer's drawing: one 92 x 28 tile blended with varying alpha,
// the same tile through a source rectangle, a line of text, and a filled box
// over the whole 900 x 400 surface for reference.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gfx/graphics_layer.h"

namespace {

Image alphaTile()
{
    Image tile = createImage(92, 28, 0);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 92; ++x)
            tile.pixels[static_cast<std::size_t>(y * 92 + x)] =
                static_cast<std::uint32_t>(((x * 11 + y * 7) & 0xFF) << 24 | (x * 2) << 16 | (y * 9) << 8 | 0x60);
    return tile;
}

void BM_BlendTile(benchmark::State& state)
{
    openHeadlessScreen(900, 400);
    const Image tile = alphaTile();
    for (auto _ : state)
        blendImage(400, 200, tile);
    benchmark::DoNotOptimize(captureScreen().pixels[200 * 900 + 400]);
    state.SetItemsProcessed(state.iterations() * 92 * 28);
    closeScreen();
}
BENCHMARK(BM_BlendTile);

void BM_BlendTileStrip(benchmark::State& state)
{
    openHeadlessScreen(900, 400);
    const Image tile = alphaTile();
    for (auto _ : state)
        blendImage(400, 343, tile, 0, 5, 92, 10);
    state.SetItemsProcessed(state.iterations() * 92 * 6);
    closeScreen();
}
BENCHMARK(BM_BlendTileStrip);

void BM_DrawText(benchmark::State& state)
{
    openHeadlessScreen(900, 400);
    for (auto _ : state)
        drawText(10, 10, "LEVEL: 12   Schritte: 345   Zeit: 01:23", 0xFFFFFF);
    closeScreen();
}
BENCHMARK(BM_DrawText);

void BM_FillSurface(benchmark::State& state)
{
    openHeadlessScreen(900, 400);
    for (auto _ : state)
        drawLine(0, 0, 899, 399, 0x203040, LineKindFilled);
    state.SetItemsProcessed(state.iterations() * 900 * 400);
    closeScreen();
}
BENCHMARK(BM_FillSurface);

} // namespace
