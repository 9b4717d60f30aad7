// Test hook of the move history: how many undone moves redo can make again.
#pragma once

#include <cstddef>

std::size_t redoableMoves();
