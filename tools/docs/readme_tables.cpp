// The README's key and kinds tables, written from the tables the game runs
// on, so that the README cannot drift from them.
#include "docs/readme_tables.h"

#include <cstring>
#include <vector>

#include "generate/level_kinds.h"
#include "gfx/key_names.h"
#include "play/key_table.h"

namespace {

// Turns the game's key lines and level kinds into Markdown tables, returned as strings with
// nothing written to disk. For the keys, each raw key text is first turned into a printable name,
// then keys with the same description are gathered into one row, and last the rows are formatted.
// A key without a name or description stops the key table with an error text and an empty result.
// The kinds table has no such check and formats one row per kind. The functions share only
// constant lookup tables, so they can be called in any order.
struct NamedKey {
    char code;
    const char* name;
};

constexpr NamedKey ControlKeys[] = {{' ', "Space"}, {TabKey, "Tab"}, {EnterKey, "Enter"}, {EscapeKey, "Escape"}};

// Codes that follow NamedKeyPrefix. They are kept apart from ControlKeys because the same byte can
// mean another key when it comes alone.
constexpr NamedKey PrefixedKeys[] = {
    {UpKey, "Up"},
    {DownKey, "Down"},
    {LeftKey, "Left"},
    {RightKey, "Right"},
    {HomeKey, "Home"},
    {EndKey, "End"},
    {PageUpKey, "Page Up"},
    {PageDownKey, "Page Down"},
    {InsertKey, "Insert"},
    {DeleteKey, "Delete"},
    {F11Key, "F11"},
    {F12Key, "F12"},
    {ShiftCtrlCKey, "Shift+Ctrl+C"},
};

std::optional<std::string> nameIn(const NamedKey* begin, const NamedKey* end, char code)
{
    for (const NamedKey* key = begin; key != end; ++key)
        if (key->code == code)
            return key->name;
    return std::nullopt;
}

// One row: the keys that share a line, in table order.
struct KeyRow {
    // Borrowed from the key line, not copied.
    const char* says;
    std::vector<std::string> keys;
};

// A run of three or more single characters in a row of the character set
// reads "`1` to `8`"; other keys are listed.
std::string rowKeys(const KeyRow& row, const std::vector<std::string>& names)
{
    // The run is tested on the raw keys, since names carry backticks or words. Keys 1, 2, 3 give
    // "`1` to `3`", while 3, 2, 1 or just 1, 2 are listed with commas. names must run parallel to
    // row.keys.
    const std::vector<std::string>& keys = row.keys;
    bool run = keys.size() >= 3;
    for (std::size_t i = 1; run && i < keys.size(); ++i)
        run = keys[i].size() == 1 && keys[i - 1].size() == 1 && keys[i][0] == keys[i - 1][0] + 1;
    if (run)
        return names.front() + " to " + names.back();
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string range(int low, int high)
{
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

std::string kindRow(const LevelKind& kind)
{
    const bool standard = kind.mode == Standard;
    const std::string targets = standard ? "goal colours" : kind.pattern == 1 ? "stripes or turned rows" : "stripes";
    // The cells must keep the order of the header in kindsTable. The total of columns is derived:
    // 4-6 colours with 1-2 spares print as 5-8.
    const std::string spares =
        range(kind.minSpares, kind.maxSpares) + ", " + std::to_string(kind.minSpareHeight) + " slots to full height";
    return "| " + std::string(kind.name) + " | " + (standard ? "Standard" : "Extended") + " | " +
        range(kind.minColours, kind.maxColours) + " | " + range(kind.minHeight, kind.maxHeight) + " | " + spares +
        " | " + range(kind.minColours + kind.minSpares, kind.maxColours + kind.maxSpares) + " | " +
        range(kind.minScramble, kind.maxScramble) + " | " + range(0, kind.maxHoles) + " | " +
        range(kind.minMoves, kind.maxMoves) + " | " + std::to_string(kind.proofStates) + " positions | " + targets +
        " |\n";
}

} // namespace

std::optional<std::string> keyName(const std::string& key)
{
    if (key.size() == 2 && key[0] == NamedKeyPrefix) {
        for (int n = 1; n <= 10; ++n)
            if (key[1] == functionKey(n))
                return "F" + std::to_string(n);
        return nameIn(std::begin(PrefixedKeys), std::end(PrefixedKeys), key[1]);
    }
    if (key.size() != 1)
        return std::nullopt;
    // Looked up before the Ctrl range, so that a named key whose code lies within 1 to 26 keeps
    // its own name. Otherwise code 26 gives 'A' + 25, "Ctrl+Z".
    if (std::optional<std::string> name = nameIn(std::begin(ControlKeys), std::end(ControlKeys), key[0]))
        return name;
    if (key[0] >= 1 && key[0] <= 26)
        return "Ctrl+" + std::string(1, static_cast<char>('A' + key[0] - 1));
    // A backtick would end the code span and a bar would split the table cell, so neither gets a
    // name.
    if (key[0] > ' ' && key[0] < 127 && key[0] != '`' && key[0] != '|')
        return "`" + key + "`";
    return std::nullopt;
}

std::string keyTable(std::string& error)
{
    // Rows stand in the order their text first appears; a later key with equal text joins that row
    // even if other lines lie between. error is not cleared on success, so callers pass it in
    // empty.
    std::vector<KeyRow> rows;
    for (const KeyLine& line : keyLines()) {
        const std::optional<std::string> name = keyName(line.key);
        if (!name || !line.says) {
            error = "key " + std::to_string(static_cast<unsigned char>(line.key.back())) +
                (name ? " (" + *name + ") has no line: give it one in src/play/key_table.cpp"
                      : " has no name: give it one in tools/docs/readme_tables.cpp");
            return {};
        }
        KeyRow* row = nullptr;
        for (KeyRow& r : rows)
            if (std::strcmp(r.says, line.says) == 0)
                row = &r;
        // The pointer is used before the next emplace_back, which may move the rows.
        if (!row)
            row = &rows.emplace_back(KeyRow{line.says, {}});
        row->keys.push_back(line.key);
    }
    std::string table = "| Key | |\n|---|---|\n";
    for (const KeyRow& row : rows) {
        std::vector<std::string> names;
        // The first loop has already returned for a key without a name, so the optional holds a
        // value here.
        for (const std::string& key : row.keys)
            names.push_back(*keyName(key));
        table += "| " + rowKeys(row, names) + " | " + row.says + " |\n";
    }
    return table;
}

std::string kindsTable()
{
    std::string table = "| Kind | Mode | Colours | Column height | Spare columns | Columns | Scramble moves | Holes | "
                        "Fewest moves | Proof budget | Targets |\n"
                        "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (const LevelKind& kind : levelKinds())
        table += kindRow(kind);
    return table;
}
