// Test hook of the updater: the path taken where the file system has no
// unnamed files.
#pragma once

// False: tiles are written under a temporary name even where unnamed
// files would work.
void useUnnamedFiles(bool use);
