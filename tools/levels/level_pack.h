// Level packs: levels handed on in order, as text (docs/packs.md). A header
// line with the format's version, optional title and author lines, then one
// line a level with an optional title of its own. Lines of any other form
// are kept, so a pack read and written again loses nothing.
#pragma once

#include <string>
#include <vector>

constexpr unsigned PackVersion = 1;
constexpr const char* PackHeader = "farbstapel pack ";

struct PackLevel {
    std::string text; // the level string as written
    std::string title;
};

struct LevelPack {
    unsigned version = PackVersion;
    std::string title;
    std::string author;
    std::vector<PackLevel> levels;
    std::vector<std::string> otherLines; // in their order, written after the author
};

// True when the file begins with the pack header.
bool isPackFile(const std::string& path);

// False, with a message, when the file cannot be read, does not begin with
// the header, or holds more levels than a level file report covers. A pack
// of a newer version is read for the lines this one knows; `warning` then
// says so.
bool readPack(const std::string& path, LevelPack& pack, std::string& warning, std::string& error);

// Written whole beside the path and renamed over it. False, with a message,
// when it cannot be written, or when a title or the author holds a line
// break.
bool writePack(const LevelPack& pack, const std::string& path, std::string& error);

// Replaces path with bytes written beside it, flushed, then renamed.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error);
