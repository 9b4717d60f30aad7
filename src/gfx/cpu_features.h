// What the CPU offers beyond the build's baseline, asked once at start-up.
// The AVX2 paths are built for every x86-64 and taken only where this holds.
#pragma once

#ifdef __x86_64__
#include <immintrin.h>

inline const bool haveAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif
