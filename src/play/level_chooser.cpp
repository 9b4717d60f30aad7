// The level chooser: the marks of every level from the level file and the
// progress book, taken when it opens, and the cursor moved by its keys.
#include "play/level_chooser.h"

#include <algorithm>

#include "core/board.h"
#include "play/level_entry.h"
#include "play/progress.h"
#include "store/level_file.h"
#include "view/level_chooser.h"

namespace {

constexpr int TabKey = 9;
constexpr int EnterKey = 13;
constexpr int NamedKeyPrefix = 255;

// The entries of the runs of the chooser's marks, one a run, for the
// cursor's line; valid while it is open, as the book changes only with a
// solve.
std::vector<const LevelProgress*> entries;
// The digits typed so far.
std::uint32_t typedNumber = 0;

std::uint32_t levels()
{
    return chooserContent().levels;
}

std::uint8_t markOf(const LevelProgress* p)
{
    if (!p || p->solves == 0)
        return 0;
    return static_cast<std::uint8_t>(MarkSolved | (hasStar(*p) ? MarkStar : 0) |
                                     (p->fewestMovesWithHint ? MarkHint : 0));
}

std::string cursorLine(std::uint32_t level)
{
    const std::string name = "Level " + std::to_string(level) + ": ";
    const LevelProgress* p = entries[chooserRunOf(level)];
    if (!p || p->solves == 0)
        return name + "noch nicht gelöst";
    std::string line = name + "gelöst in " + std::to_string(p->fewestMoves) +
                       (p->fewestMoves == 1 ? " Schritt (" : " Schritten (") +
                       formatSolveTime(p->fewestMovesSeconds) + ")";
    if (p->optimum == Optimum::Proven)
        line += ", Optimum " + std::to_string(p->optimumMoves);
    else if (p->optimum == Optimum::AtMost)
        line += ", Optimum höchstens " + std::to_string(p->optimumMoves);
    return line;
}

void moveCursor(std::uint32_t level)
{
    ChooserContent& shown = chooserContent();
    if (levels() == 0)
        return;
    shown.cursor = std::clamp<std::uint32_t>(level, 1, levels());
    shown.cursorLine = cursorLine(shown.cursor);
    gameState.redrawNeeded = true;
}

// Steps clamped to the first and the last level.
void stepCursor(long long step)
{
    const long long to = static_cast<long long>(chooserContent().cursor) + step;
    moveCursor(static_cast<std::uint32_t>(std::clamp<long long>(to, 1, levels())));
}

// The cursor jumps to the number typed so far; a digit that makes a number
// past the last level starts a new one.
void typeDigit(int digit)
{
    const std::uint64_t longer = std::uint64_t{typedNumber} * 10 + static_cast<std::uint64_t>(digit);
    typedNumber = longer <= levels() ? static_cast<std::uint32_t>(longer) : static_cast<std::uint32_t>(digit);
    if (typedNumber > levels())
        typedNumber = 0;
    if (typedNumber > 0)
        moveCursor(typedNumber);
}

void openLevel(std::uint32_t level)
{
    if (level == 0)
        return;
    closeChooser();
    enterLevel(level);
}

bool namedKey(char code)
{
    switch (code) {
    case 'K':
        stepCursor(-1);
        return true;
    case 'M':
        stepCursor(1);
        return true;
    case 'H':
        stepCursor(-ChooserColumns);
        return true;
    case 'P':
        stepCursor(ChooserColumns);
        return true;
    case 'I':
        stepCursor(-static_cast<long long>(LevelsPerPage));
        return true;
    case 'Q':
        stepCursor(LevelsPerPage);
        return true;
    case 'G':
        moveCursor(1);
        return true;
    case 'O':
        moveCursor(levels());
        return true;
    default:
        return false;
    }
}

} // namespace

void openChooser()
{
    const std::uint32_t count = gameState.levelCount;
    const ProgressBook& book = progressBook();
    ChooserContent& content = chooserContent();
    content.levels = count;
    content.marks.clear();
    entries.clear();
    const auto add = [&](std::uint32_t first, std::uint32_t records, const LevelProgress* p) {
        if (!entries.empty() && entries.back() == p) {
            content.marks.back().count += records;
            return;
        }
        content.marks.push_back({first, records, markOf(p)});
        entries.push_back(p);
    };
    const Board shown = board;
    const OpenLevelFile file = openLevelFile(LevelAccess::Read);
    const std::uint32_t stored = std::min(count, countRecords(file));
    scanLevels(file, stored, [&](std::uint32_t first, std::uint32_t records, const LevelString& form) {
        add(first, records, findProgress(book, form));
        return false;
    });
    closeLevelFile(file);
    board = shown;
    // Levels past the file's records have no layout and count as unsolved.
    if (stored < count)
        add(stored + 1, count - stored, nullptr);

    std::uint32_t solved = 0, stars = 0, firstUnsolved = 0;
    for (const MarkRun& run : content.marks) {
        solved += (run.mark & MarkSolved) ? run.count : 0;
        stars += (run.mark & MarkStar) ? run.count : 0;
        if (firstUnsolved == 0 && !(run.mark & MarkSolved))
            firstUnsolved = run.first;
    }
    content.currentLevel = gameState.currentLevel;
    content.summaryLine =
        std::to_string(solved) + " von " + std::to_string(count) + " gelöst, " + std::to_string(stars) + " davon mit Stern";
    content.cursor = 0;
    content.cursorLine.clear();
    moveCursor(firstUnsolved != 0 ? firstUnsolved : gameState.currentLevel);
    typedNumber = 0;
    showLevelChooser();
    gameState.redrawNeeded = true;
}

bool chooserKey(const std::string& key)
{
    const int code = static_cast<unsigned char>(key[0]);
    const bool digit = code >= '0' && code <= '9';
    if (!digit)
        typedNumber = 0;
    if (digit)
        typeDigit(code - '0');
    else if (code == TabKey)
        closeChooser();
    else if (code == EnterKey || code == ' ')
        openLevel(chooserContent().cursor);
    else if (code != NamedKeyPrefix || key.size() < 2 || !namedKey(key[1]))
        return false;
    return true;
}

bool closeChooser()
{
    if (!levelChooserShown())
        return false;
    hideLevelChooser();
    gameState.redrawNeeded = true;
    return true;
}

void chooserPress(int x, int y)
{
    openLevel(chooserLevelAt(x, y));
}

void chooserWheelStep(bool rolledUp)
{
    stepCursor(rolledUp ? -static_cast<long long>(LevelsPerPage) : LevelsPerPage);
}
