// A process that records one solve in the progress file of its working
// directory, as the game does after a solve, for the tests that run many at
// once or against a hostile file: progress_writer LAYOUT MOVES SECONDS.
// Prints each warning line the game would print.
#include <csignal>
#include <cstdio>
#include <string>

#include "store/progress_file.h"

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    // As in the game: past a file-size limit the write fails and warns.
    std::signal(SIGXFSZ, SIG_IGN);
    ProgressRead read = readProgressFile();
    if (!read.usable) {
        std::fprintf(stderr, "%s\n", read.warning.c_str());
        return 0;
    }
    ProgressLevels records{{argv[1],
                            progressOfSolve(static_cast<std::uint32_t>(std::stoul(argv[2])),
                                            static_cast<std::uint32_t>(std::stoul(argv[3])), false)}};
    const std::string warning = recordProgress(records);
    if (!warning.empty())
        std::fprintf(stderr, "%s\n", warning.c_str());
    return 0;
}
