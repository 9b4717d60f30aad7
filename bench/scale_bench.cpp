// Cost of one push of the surface into the window's image: the 900 x 400
// surface enlarged by each factor (1 is the plain copy), beside one filled
// box over the whole surface for reference.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/graphics_layer.h"
#include "gfx/pixel_scaling.h"

namespace {

constexpr int Width = 900;
constexpr int Height = 400;

void BM_ScaledPush(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    Image surface = createImage(Width, Height, 0);
    for (std::size_t i = 0; i < surface.pixels.size(); ++i)
        surface.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    const std::size_t bytesPerLine = static_cast<std::size_t>(Width * scale) * 4;
    std::vector<char> image(bytesPerLine * static_cast<std::size_t>(Height * scale));
    for (auto _ : state) {
        scaleSurface(surface, scale, image.data(), bytesPerLine);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_ScaledPush)->DenseRange(1, 4);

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
