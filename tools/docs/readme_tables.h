// The README's generated tables in Markdown: the keys of play, from the main
// loop's key tables, and the kinds of level, from the generator's table.
// tools/docs/readme_tables.sh writes them into README.md.
#pragma once

#include <optional>
#include <string>

// The Markdown name of a key text as pollKey gives it ("`u`", "Ctrl+Z",
// "Page Up"), none for a key this file has no name for.
std::optional<std::string> keyName(const std::string& key);

// The key table: one row per line of play's keys, keys that share a line in
// one row ("`1` to `8`", "`u`, Ctrl+Z"). An error text instead when a key
// has no line or no name.
std::string keyTable(std::string& error);

// The table of the kinds of level, one row each, easiest first.
std::string kindsTable();
