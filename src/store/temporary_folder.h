// The mark the launcher leaves in a folder it made for one game alone, when
// the player has no folder of its own: the folder and all that is saved in
// it go when the game ends.
#pragma once

// The launcher writes a file of this name; its content means nothing. The
// build gives the name, so the launcher and the game spell it alike.
constexpr const char* TemporaryFolderMark = FARBSTAPEL_TEMPORARY_MARK;

// True when the working directory holds the mark.
bool inTemporaryFolder();
