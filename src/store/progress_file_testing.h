// Test hooks of the progress file: a step of another process between a
// reader's two reads, and a compaction on demand.
#pragma once

#include <functional>
#include <string>

#include "store/progress_file.h"

// Called by readProgressFile between its read of the file and of the
// journal; empty for none.
void setBetweenReadsHook(std::function<void()> hook);

// Merges the journal into a new file now, under the lock. The warning line
// of a failure, else empty.
std::string compactProgressNow(const std::string& path = ProgressFileName);
