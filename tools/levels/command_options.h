// The options of farbstapel-levels as its commands read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generate/board_batch.h"
#include "solve/solver.h"
#include "solve/usable_threads.h"

struct Options {
    std::vector<std::string> positional;
    SolveLimits limits;
    std::string tiles;
    std::uint32_t level = 1;
    unsigned threads = usableThreads();
    bool help = false;
    std::string kind;
    std::string seed;
    std::string daily;
    std::string output;
    std::string id;
    std::string title;
    std::string author;
    std::string proofs;
    std::uint32_t from = 1;
    std::uint32_t to = 0;           // 0: the last record
    bool progress = false;          // standard error is a terminal: check shows its progress line
    std::vector<std::string> given; // the options named, in order
};
