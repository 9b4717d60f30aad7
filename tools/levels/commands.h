// The subcommands of farbstapel-levels. Each writes its report to `out`,
// its complaints to `err`, and returns the process exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit statuses shared by the subcommands.
constexpr int ExitProven = 0; // everything asked for was proven
constexpr int ExitFailed = 1; // unsolvable, unproven, malformed, duplicated or alike levels
constexpr int ExitUsage = 2;  // bad arguments, unreadable or unwritable files

// errIsTerminal: check shows a progress line on err.
int runLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool errIsTerminal = false);
