// Whole-file replacement through a locked copy beside the target: the copy
// is named after the target and its writer's process, so that two writers
// never share one, and it stays locked while it has that name, so that a
// copy whose lock can be taken was left by a process that is gone.
#include "store/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/file_bytes.h"

namespace {

struct Place {
    std::string folder; // "." for a bare name
    std::string prefix; // ".NAME."
};

Place placeOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", "." + path + "."};
    return {slash == 0 ? "/" : path.substr(0, slash), "." + path.substr(slash + 1) + "."};
}

bool isCopyName(std::string_view name, std::string_view prefix)
{
    return name.size() > prefix.size() && name.starts_with(prefix) &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string_view::npos;
}

// Calls visit with the folder's descriptor and each copy's name.
template <typename Visit>
void forEachCopy(const Place& place, Visit visit)
{
    DIR* folder = ::opendir(place.folder.c_str());
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder))
        if (isCopyName(entry->d_name, place.prefix))
            visit(::dirfd(folder), entry->d_name);
    ::closedir(folder);
}

void sweepCopies(const Place& place)
{
    forEachCopy(place, [](int folder, const char* name) {
        const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            return;
        struct stat held {
        }, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            ::unlinkat(folder, name, 0);
        ::close(fd);
    });
}

// The copy made and locked; another process's sweep may take it away
// between the two, and then it is made again.
int makeCopy(const std::string& copy, std::optional<std::string>& fault)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
        if (fd < 0) {
            fault = systemError(errno);
            return -1;
        }
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    fault = "the new copy was taken away while it was written";
    return -1;
}

// Puts the written copy at path; IfMissing keeps a file that is there.
bool putInPlace(const std::string& copy, const std::string& path, Placement placement)
{
    if (placement == Placement::Replace)
        return ::rename(copy.c_str(), path.c_str()) == 0;
    const bool linked = ::link(copy.c_str(), path.c_str()) == 0 || errno == EEXIST;
    const int error = errno;
    ::unlink(copy.c_str());
    errno = error;
    return linked;
}

} // namespace

std::string systemError(int error)
{
    return std::strerror(error);
}

std::optional<std::string> takeModeAndOwner(int fd, const struct stat& like)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return systemError(errno);
    // Only root may give a file away; anyone else keeps the new copy.
    if ((st.st_uid != like.st_uid || st.st_gid != like.st_gid) && ::fchown(fd, like.st_uid, like.st_gid) != 0 &&
        errno != EPERM)
        return systemError(errno);
    if (::fchmod(fd, like.st_mode & 07777) != 0)
        return systemError(errno);
    return std::nullopt;
}

void sweepDeadCopies(const std::string& path)
{
    sweepCopies(placeOf(path));
}

std::uint64_t copiesSeen(const std::string& path)
{
    std::uint64_t seen = 0;
    forEachCopy(placeOf(path), [&seen](int folder, const char* name) {
        struct stat st {};
        if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            seen = seen * 1'000'003 + static_cast<std::uint64_t>(st.st_size) * 31 + st.st_ino;
    });
    return seen;
}

void syncFolderOf(const std::string& path)
{
    const int fd = ::open(placeOf(path).folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes, Placement placement)
{
    const Place place = placeOf(path);
    sweepCopies(place);
    const std::string copy =
        (place.folder == "." ? "" : place.folder + "/") + place.prefix + std::to_string(::getpid());
    std::optional<std::string> fault;
    const int fd = makeCopy(copy, fault);
    if (fd < 0)
        return fault;
    struct stat like {};
    if (::stat(path.c_str(), &like) == 0 && S_ISREG(like.st_mode))
        fault = takeModeAndOwner(fd, like);
    if (!fault && (!writeAll(fd, bytes) || ::fsync(fd) != 0))
        fault = systemError(errno);
    if (!fault && !putInPlace(copy, path, placement))
        fault = systemError(errno);
    // Closed only once it has its final name: until then its lock says a
    // process is writing it. Its bytes are on disk already.
    if (fault)
        ::unlink(copy.c_str());
    ::close(fd);
    if (!fault)
        syncFolderOf(path);
    return fault;
}
