// Cost of one push of the surface into the window's image: the 900 x 400
// surface enlarged by each factor (1 is the plain copy), every row changed
// since the push before, and with a band of 20 rows changed, as a key
// showing the editor banner does; beside one filled box over the whole
// surface for reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/graphics_layer.h"
#include "gfx/pixel_scaling.h"

namespace {

constexpr int Width = 900;
constexpr int Height = 400;

Image noise(std::uint32_t seed)
{
    Image surface = createImage(Width, Height, 0);
    for (std::size_t i = 0; i < surface.pixels.size(); ++i)
        surface.pixels[i] = static_cast<std::uint32_t>((i + seed) * 2654435761u) & 0xFFFFFF;
    return surface;
}

// Pushes two frames in turn: each differs from the other in the rows given.
void pushInTurns(benchmark::State& state, int scale, int changedRows)
{
    const Image first = noise(0);
    Image second = first;
    const Image other = noise(1);
    const std::size_t rowPixels = Width;
    std::copy(other.pixels.begin(), other.pixels.begin() + static_cast<std::ptrdiff_t>(rowPixels * changedRows),
              second.pixels.begin());
    const std::size_t bytesPerLine = static_cast<std::size_t>(Width * scale) * 4;
    std::vector<char> image(bytesPerLine * static_cast<std::size_t>(Height * scale));
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scaleSurface(odd ? second : first, scale, image.data(), bytesPerLine));
        benchmark::ClobberMemory();
        odd = !odd;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image.size()));
}

void BM_ScaledPush(benchmark::State& state)
{
    pushInTurns(state, static_cast<int>(state.range(0)), Height);
}
BENCHMARK(BM_ScaledPush)->DenseRange(1, 4);

void BM_ScaledPushOfABand(benchmark::State& state)
{
    pushInTurns(state, static_cast<int>(state.range(0)), 20);
}
BENCHMARK(BM_ScaledPushOfABand)->DenseRange(1, 2);

void BM_WholeSurfaceFill(benchmark::State& state)
{
    openHeadlessScreen(Width, Height);
    std::uint32_t colour = 0;
    for (auto _ : state)
        drawLine(0, 0, Width - 1, Height - 1, colour++ & 0xFFFFFF, LineKindFilled);
    benchmark::DoNotOptimize(captureScreen().pixels[0]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Width * Height * 4);
    closeScreen();
}
BENCHMARK(BM_WholeSurfaceFill);

} // namespace
