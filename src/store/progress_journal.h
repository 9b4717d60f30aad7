// The progress file's journal: solves appended as lines under the lock,
// after a first line that names the file they extend by its mark, and read
// back merged into that file's levels.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "store/progress_records.h"

// Merges the journal's records into levels when it extends the file of this
// mark; one of another file, and lines not understood (a write torn by a
// crash, foreign bytes), count for nothing.
void mergeJournal(std::string_view journal, std::string_view mark, ProgressLevels& levels);

// The open file's mark: on its second line as this version writes it, else
// on whichever line is first to hold one. The fault of a file this version
// must not write.
std::optional<std::string> readFileMark(int fd, std::string& mark);

struct JournalAppend {
    std::optional<std::string> fault; // nothing was written then
    // The journal can take nothing more (it would grow over the cap, or it
    // may not be written): its records go into the file another way.
    bool full = false;
    off_t size = 0; // the journal's size after the append
};

// Appends the records to the journal at path, in one write flushed to disk,
// on a line of their own whatever its last line holds. A journal of
// another file is begun afresh, a new one with the file's owner and mode.
JournalAppend appendToJournal(const std::string& path, std::string_view mark, const struct stat& file,
                              const ProgressLevels& records);
