// Test hooks of the move history: how many moves it holds either way.
#pragma once

#include <cstddef>

std::size_t undoableMoves();
std::size_t redoableMoves();
