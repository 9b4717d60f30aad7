// An open-file-description lock on a whole file that waits about a second
// at most, for the level file and the progress file's lock file alike.
#pragma once

#include <cstdint>
#include <functional>

// type is F_RDLCK or F_WRLCK. False when another process held a conflicting
// lock all through the wait; where the file system refuses locks, true, so
// the access goes on unlocked.
bool lockWholeFile(int fd, short type);

// As above, but the second starts again each time activity gives another
// value: a holder that is seen writing is waited for.
bool lockWholeFile(int fd, short type, const std::function<std::uint64_t()>& activity);
