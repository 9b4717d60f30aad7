// A fuzz target's check: a broken promise stops the run where libFuzzer
// sees it, as a crash with the input kept.
#pragma once

inline void require(bool holds)
{
    if (!holds)
        __builtin_trap();
}
