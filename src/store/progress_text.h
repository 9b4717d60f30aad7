// The lines of the progress file's text form that its journal shares: a
// level's lines written and read back, the version line and the mark that
// ties a journal to the file it extends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/progress_records.h"

constexpr std::string_view VersionLine = "farbstapel progress 1";

// A level's line, or two when its best used a hint and a solve without one
// is known; each ends in a newline.
void appendLevel(std::string& out, std::string_view layout, const LevelProgress& p);

struct ParsedLine {
    std::string_view layout;
    LevelProgress progress;
};

// A line (without its newline) in exactly the form appendLevel writes, else
// nothing. scratch spares an allocation a line.
std::optional<ParsedLine> parseLine(std::string_view line, std::string& scratch);

void mergeInto(ProgressLevels& levels, const ParsedLine& parsed);

// "farbstapel progress N" of a version after this one.
bool isNewerVersionLine(std::string_view line);

// The mark line's hex digits, or nothing when line is none.
std::optional<std::string_view> markOf(std::string_view line);

// The first mark line of text, one ended by its newline: the mark of the
// file that text is. Empty for none.
std::string_view firstMark(std::string_view text);

// The line that begins the journal of a file with this mark.
std::string journalHeader(std::string_view mark);

// A new mark of random hex digits.
std::string newMark();

// Splits off the next line, without its newline; hadNewline tells.
std::string_view nextLine(std::string_view& text, bool& hadNewline);
