// The list written at build time by shipped_levels.cmake.
#include "generate/shipped_levels.h"

const std::vector<LevelString>& shippedLevelStrings()
{
    static const std::vector<LevelString> levels{
#include "shipped_levels.inc"
    };
    return levels;
}
