// The kind of level the player chose last: "farbstapel.kind" in the working
// directory, beside the progress file, holding the kind's name (for a kind
// of one's own its level ID without the seed) and a newline. A file of its own, so that the progress file stays as every
// version of the game reads and compacts it.
#pragma once

#include <string>
#include <string_view>

constexpr const char* KindChoiceFileName = "farbstapel.kind";

// The name stored, empty when there is no regular file or it cannot be read.
// At most a line's worth is read; the caller checks that it names a kind.
std::string readKindChoice();

// Replaces the file whole (file_replace.h), so that a reader sees the old
// name or the new one, never a part. False when that failed.
bool writeKindChoice(std::string_view name);
