// What the progress file and its journal hold together, for the tests that
// check what a save kept: the text a compaction would write, without its
// mark.
#pragma once

#include <string>

#include "store/progress_file.h"

inline std::string storedProgress(const std::string& path = ProgressFileName)
{
    ProgressBook book = readProgressFile(path).book;
    book.mark.clear();
    return formatProgress(book);
}
