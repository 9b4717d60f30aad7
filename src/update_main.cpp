// farbstapel-update: run by the launcher in the player's folder before the
// game starts, it brings in the shipped tiles that are missing or cut short
// and the shipped levels past the end of the player's level file.
//
//   farbstapel-update <folder of the shipped files>
//
// Silent; the exit status says whether everything arrived (1 if not, 2 for
// a wrong call). Nothing here stops the game from starting.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "store/level_file.h"
#include "store/level_update.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: farbstapel-update <folder of the shipped files>\n");
        return 2;
    }
    // Past a file-size limit a write fails like any other and is cut back.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::filesystem::path shipped = argv[1];
    std::error_code listError;
    bool complete = true;
    for (const auto& entry : std::filesystem::directory_iterator(shipped, listError)) {
        std::error_code ignored;
        if (entry.path().extension() == ".bmp" && entry.is_regular_file(ignored))
            complete = bringInTile(entry.path().string(), entry.path().filename().string()) && complete;
    }
    std::error_code ignored;
    const std::filesystem::path levels = shipped / LevelFileName;
    if (std::filesystem::is_regular_file(levels, ignored))
        complete = appendShippedLevels(levels.string()) && complete;
    return complete && !listError ? 0 : 1;
}
