// The admissible lower bound the search steers and prunes by; the reasoning
// that it never overestimates is in bound.cpp beside the code.
#pragma once

#include <limits>

#include "solve/position.h"

constexpr int Infinite = std::numeric_limits<int>::max();

// The bound, exact with limit Infinite; else possibly lower, but above
// `limit` exactly when the exact bound is, which is all a pruning test needs.
int boundOf(const Shape& sh, const Board& b, int limit = Infinite);
