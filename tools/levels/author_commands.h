// The commands for handing levels on: pack, add, sort and sheet. Each writes
// its report to `out`, its complaints to `err`, and returns the exit status.
#pragma once

#include <ostream>

#include "levels/command_options.h"

int packCommand(const Options& o, std::ostream& out, std::ostream& err);
int addCommand(const Options& o, std::ostream& out, std::ostream& err);
int sortCommand(const Options& o, std::ostream& out, std::ostream& err);
int sheetCommand(const Options& o, std::ostream& out, std::ostream& err);
