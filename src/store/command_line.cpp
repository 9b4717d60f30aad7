// The console commands: import adds a level to the level file, export prints
// one. Each returns its one line and exit status; main prints and exits.
#include "store/command_line.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/board.h"
#include "core/level_string.h"
#include "core/trimmed_text.h"
#include "store/level_file.h"

namespace {

const char* const UsageLine = "Command not found! Avaible commands are: 'import <leveldata>' and 'export <level id>'";

// Only the space character counts; tabs stay part of the text.
std::string_view trimSpaces(std::string_view text)
{
    return trimmed(text, " ");
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

constexpr int NotADigit = 36; // above the digits of every base

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return NotADigit;
}

int basePrefix(std::string_view text)
{
    if (text.size() < 2 || text[0] != '&')
        return 0;
    switch (text[1]) {
    case 'H':
    case 'h':
        return 16;
    case 'O':
    case 'o':
        return 8;
    case 'B':
    case 'b':
        return 2;
    default:
        return 0;
    }
}

// The level id as an unsigned 32-bit number: leading spaces, an optional sign
// and decimal digits, or "&H", "&O", "&B" and digits of that base. No digits
// read as 0. A negative or overflowing number gives no value, which callers
// treat as beyond every level.
std::optional<std::uint32_t> levelNumber(std::string_view text)
{
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    int base = basePrefix(text);
    bool negative = false;
    if (base != 0) {
        text.remove_prefix(2);
    } else {
        base = 10;
        if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
            negative = text[0] == '-';
            text.remove_prefix(1);
        }
    }
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = digitValue(c);
        if (digit >= base)
            break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

CommandOutcome finish(std::string line, int exitStatus)
{
    return CommandOutcome{false, std::move(line), exitStatus};
}

CommandOutcome importLevel(std::string_view levelData)
{
    if (levelData.empty())
        return finish("Nothing to import!", -1);
    parseLevelString(levelData);
    const AddedLevel added = addLevel(formatLevelString());
    gameState.levelCount = added.records;
    if (added.status == AddedLevel::Stored)
        return finish("Level alright exist!", -1);
    gameState.currentLevel = added.records + 1;
    if (added.status == AddedLevel::Failed)
        return finish("Import failed!", -1);
    gameState.levelCount = added.level;
    return finish("Import success!", 0);
}

CommandOutcome exportLevel(std::string_view levelId)
{
    const std::optional<std::uint32_t> number = levelNumber(levelId);
    if (!number || *number == 0 || *number > gameState.levelCount)
        return finish("Level not found!", 0);
    gameState.currentLevel = *number;
    loadLevel();
    return finish("Level-" + std::to_string(*number) + ": " + formatLevelString(), 0);
}

} // namespace

std::string joinArguments(int argc, const char* const* argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

CommandOutcome runCommandLine(const std::string& commandLine)
{
    const std::string_view text(commandLine);
    const auto space = text.find(' ');
    const std::string word = asciiLower(trimSpaces(text.substr(0, space)));
    const std::string_view argument =
        space == std::string_view::npos ? std::string_view() : trimSpaces(text.substr(space + 1));

    if (word.empty())
        return CommandOutcome{true, {}, 0};
    if (word == "import")
        return importLevel(argument);
    if (word == "export")
        return exportLevel(argument);
    return finish(UsageLine, -1);
}
