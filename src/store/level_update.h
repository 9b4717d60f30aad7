// Bringing the shipped tiles and levels into the player's folder (the
// working directory) before the game starts, beside any game or import
// running there: the level file only under the game's own exclusive lock,
// and no temporary file anywhere that a crash could leave behind.
#pragma once

#include <string>

// Copies a shipped file in under its own name where no file of that name
// is; one that appears meanwhile (another start) wins, without a word.
// The copy appears whole or not at all where the file system allows.
bool copyFileIfMissing(const std::string& source, const std::string& name);

// Appends the shipped records past the player's last whole record, each
// byte for byte as shipped, over a trailing partial record, and creates
// the file when there is none. Only a regular file is touched, never
// through a symbolic link. A failed write (a full disk) is cut back, so
// the file holds whole records only and the next start goes on from them.
// In a folder the player cannot write to, the file is left alone.
// False when not every record arrived.
bool appendShippedLevels(const std::string& shippedLevels);
