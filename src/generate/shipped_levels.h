// The shipped levels' strings, built in from data/levels.dat, for the
// generator to stay clear of.
#pragma once

#include <vector>

#include "core/board.h"

const std::vector<LevelString>& shippedLevelStrings();
