// The progress file: "progress.txt" in the working directory, beside the
// level file. Plain text, one line per level ever solved, keyed by the normal
// form of the level's start layout:
//
//   farbstapel progress 1
//   farbstapel journal 3f09a1c27b5e6d48
//   31212022210000 moves=23 time=65 fastest=60 solves=3 hint=no optimum=proven:21
//
// moves and time: the fewest moves of any solve and that solve's whole
// seconds; fastest: the shortest time of any solve; hint: whether the
// fewest-moves solve used a hint; optimum: proven:N, atmost:N, unknown, or
// none for a start layout the solver proved unsolvable, on a line of no
// solves ("moves=0 time=0 fastest=0 solves=0 hint=no optimum=none").
// Two lines for one level merge. A level whose fewest-moves solve used a
// hint, and which was also solved without one, has two: its fewest-moves
// solve without a hint as a line of one solve, and the rest of its solves
// on the line before it. Each is in the form older versions read, so they
// still see the level as it was; only the star needs the second line. A line that is not exactly in this form (a
// damaged one, a comment) is kept verbatim, after the known ones, with no
// byte added, not even a last newline the file did not have. A file headed
// by a newer version ("farbstapel progress 2") is read for the lines
// understood here and never written.
//
// A solve does not rewrite the file: under an exclusive lock on
// "progress.txt.lock" (never renamed) its line is appended, in one write
// and flushed to disk, to the journal "progress.txt.journal", in the same
// form and always at the start of a line. The journal's first line names
// the file it extends: the file's mark (this version writes it on the
// second line; an older one keeps it among the lines it does not know, and
// the first mark line counts), or a bare "farbstapel journal" for a file
// without one; a journal that names another file is left from a crash and
// read as empty. Once the journal has grown past the file, the two are
// merged into a new file with a new mark, put in place by replaceFile
// (file_replace.h), and the journal removed: at every moment the one file
// names the journal that extends it. The old file stays whole when any
// step fails. A journal that can take no more is merged into the file at
// once and set aside as "progress.txt.journal.bad".
//
// A waiting writer gives up only when the lock's holder wrote nothing for
// about a second. Symbolic links to the file and to the journal are
// followed: the lock, journal and new copy sit beside the file's target,
// which keeps its mode and owner. Only regular files of at most the cap
// are read, opened without blocking.
#pragma once

#include <string>

#include "store/progress_records.h"

constexpr const char* ProgressFileName = "progress.txt";

// A file that may be read; warning is empty then. usable false: the file is
// not a regular file, is over the cap or cannot be read, and progress is not
// kept this run; warning is the one line that says so. writable false with
// usable: a newer version's file, read and never written; warning says that
// progress is kept for this run only.
struct ProgressRead {
    bool usable = false;
    bool writable = false;
    ProgressBook book;
    std::string warning;
};

// The file and its journal merged, as one state: a compaction between the
// two reads has both read again, for up to a second. A missing file reads
// as no progress yet.
ProgressRead readProgressFile(const std::string& path = ProgressFileName);

// Appends the records (solves by layout, not yet in the file) to the
// journal, compacting it into the file once it has grown past it. On
// failure nothing is written, the records stay and the answer is the
// warning line. On success the records are emptied and the answer is
// empty, or a line to show all the same: a compaction that failed (told
// once, and tried again at the next save) or a journal set aside.
std::string recordProgress(ProgressLevels& records, const std::string& path = ProgressFileName);
