// Whether the working directory is a folder the launcher made for one game.
#include "store/temporary_folder.h"

#include <sys/stat.h>

bool inTemporaryFolder()
{
    struct stat st {};
    return ::lstat(TemporaryFolderMark, &st) == 0;
}
