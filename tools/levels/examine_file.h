// A level file or pack examined record by record for the commands, through
// the proof file of --proofs when one is named, with check's progress line
// on a terminal.
#pragma once

#include <ostream>
#include <vector>

#include "levels/command_options.h"
#include "levels/level_check.h"

struct Examined {
    LevelSource source;
    std::size_t trailingBytes = 0;
};

// Hands every finding of o.positional[0] to take, in order, as soon as it
// is known. With o.progress, err shows a line that each report overwrites,
// cleared before each finding is taken. False, with a message on err, when
// a file cannot be read or the proof file cannot be read or written.
bool examineFile(const Options& o, const LevelExaminer::Take& take, Examined& examined, std::ostream& err);

// All findings at once.
bool examineAll(const Options& o, std::vector<LevelFinding>& findings, Examined& examined, std::ostream& err);
