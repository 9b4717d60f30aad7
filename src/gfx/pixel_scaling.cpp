// Pixel replication for the scaled window. One source row is widened once,
// eight pixels a step with AVX2 where the CPU has it, compared with the
// image's first copy of it, and only when they differ written into all
// scale rows of it; the scale rows of a surface row are thus always alike.
#include "gfx/pixel_scaling.h"

#include <cstring>
#include <vector>

#include "gfx/cpu_features.h"
#include "gfx/scale_factor.h"

namespace {

void widenRowPlain(const std::uint32_t* from, std::size_t count, int scale, std::uint32_t* to)
{
    for (std::size_t i = 0; i < count; ++i)
        for (int k = 0; k < scale; ++k)
            *to++ = from[i];
}

#ifdef __x86_64__
// Eight source pixels make scale stores of eight; lane j of store k takes
// source pixel (8k + j) / scale.
__attribute__((target("avx2"))) void widenRowAvx2(const std::uint32_t* from, std::size_t count, int scale,
                                                  std::uint32_t* to)
{
    __m256i picks[MaxScale];
    for (int k = 0; k < scale; ++k) {
        alignas(32) int lanes[8];
        for (int j = 0; j < 8; ++j)
            lanes[j] = (8 * k + j) / scale;
        picks[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
    }
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        for (int k = 0; k < scale; ++k, to += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_permutevar8x32_epi32(source, picks[k]));
    }
    widenRowPlain(from + i, count - i, scale, to);
}
#endif

void widenRow(const std::uint32_t* from, std::size_t count, int scale, std::uint32_t* to)
{
#ifdef __x86_64__
    if (haveAvx2) {
        widenRowAvx2(from, count, scale, to);
        return;
    }
#endif
    widenRowPlain(from, count, scale, to);
}

} // namespace

std::vector<RowBand> scaleSurface(const Image& surface, int scale, char* to, std::size_t bytesPerLine)
{
    // Unchanged rows between two bands that cost less to send than a request.
    constexpr int JoinGap = 8;
    const std::size_t width = static_cast<std::size_t>(surface.width);
    const std::size_t rowBytes = width * static_cast<std::size_t>(scale) * 4;
    thread_local std::vector<std::uint32_t> wide;
    wide.resize(width * static_cast<std::size_t>(scale));
    std::vector<RowBand> bands;
    for (int y = 0; y < surface.height; ++y) {
        const std::uint32_t* from = surface.pixels.data() + static_cast<std::size_t>(y) * width;
        const std::uint32_t* row = from;
        if (scale > 1) {
            widenRow(from, width, scale, wide.data());
            row = wide.data();
        }
        char* first = to + static_cast<std::size_t>(y * scale) * bytesPerLine;
        if (std::memcmp(first, row, rowBytes) == 0)
            continue;
        for (int k = 0; k < scale; ++k)
            std::memcpy(first + static_cast<std::size_t>(k) * bytesPerLine, row, rowBytes);
        if (!bands.empty() && y - bands.back().last < JoinGap)
            bands.back().last = y + 1;
        else
            bands.push_back({y, y + 1});
    }
    return bands;
}
