// The one way the store puts a whole new file in place of another (the
// progress file's compaction, the kind chosen last, a repaired tile): a
// reader of the name sees the old file or the new one, never a part, and a
// crash leaves the old one.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Placement : std::uint8_t {
    Replace,   // over whatever file has the name
    IfMissing, // only where no file has the name; one that appears meanwhile is kept
};

// Writes bytes into a new copy beside path, named after it and this process
// (".NAME.PID", made with O_EXCL and locked while it has that name), flushes
// it, gives it the mode of the file it replaces and, where permitted, its
// owner, puts it in place and flushes the folder. Copies that a process
// which is gone left are swept first. Returns why it failed, leaving no
// copy behind; nothing on success (also when IfMissing found a file there).
std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes,
                                       Placement placement = Placement::Replace);

// Removes the copies for path that a process which is gone left.
void sweepDeadCopies(const std::string& path);

// Gives the open file like's mode and, where permitted, its owner.
// Returns the error of a mode that could not be set.
std::optional<std::string> takeModeAndOwner(int fd, const struct stat& like);

// Changes whenever a copy for path is made, grows or goes, so that a
// process waiting for the writer sees it at work.
std::uint64_t copiesSeen(const std::string& path);

// The folder path lies in, flushed so that a rename or link in it lasts.
void syncFolderOf(const std::string& path);

// strerror's text.
std::string systemError(int error);
