// Bringing the shipped tiles and levels into the player's folder (the
// working directory) before the game starts, beside any game or import
// running there: the level file only under the game's own exclusive lock,
// and each tile whole under its name or not there at all.
#pragma once

#include <string>

// Copies a shipped tile in under its own name where no file of that name
// is, or over a regular file whose size or header is not the shipped one's
// (a copy a crash cut short). A tile of the shipped size and header, a
// link or anything else the player put there is kept; so is one that
// appears meanwhile (another start). The tile is written unnamed, or by
// replaceFile (file_replace.h), so that its name never shows a part of it;
// a copy that a killed run left is removed. False when the tile could not be put in place.
bool bringInTile(const std::string& source, const std::string& name);

// Appends the shipped records past the player's last whole record, each
// byte for byte as shipped, over a trailing partial record, and creates
// the file when there is none. Only a regular file is touched, never
// through a symbolic link. A failed write (a full disk) is cut back, so
// the file holds whole records only and the next start goes on from them.
// In a folder the player cannot write to, the file is left alone.
// False when not every record arrived.
bool appendShippedLevels(const std::string& shippedLevels);
