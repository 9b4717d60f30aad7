// The level chooser: the marks of every level from the level file and the
// progress book, read a step a pass from when it opens, then the daily
// level's state a day a pass; the cursor moved by its keys, and the row of
// new levels.
#include "play/level_chooser.h"

#include <algorithm>
#include <span>

#include "core/board.h"
#include "core/game_text.h"
#include "gfx/key_names.h"
#include "play/level_entry.h"
#include "play/level_ids.h"
#include "play/level_making.h"
#include "play/new_level_panel.h"
#include "play/play_aids.h"
#include "play/progress.h"
#include "store/level_file.h"
#include "view/level_chooser.h"

namespace {

// F5 to F8 make a level of each kind, F9 the daily level: the row's keys.
constexpr int FirstChoiceKey = 5;
constexpr char FirstChoiceCode = functionKey(FirstChoiceKey);
// Records read in one pass: about a megabyte, a few milliseconds, so that a
// key waits for one step at most.
constexpr std::uint32_t RecordsPerStep = 4096;

ChooserState& chooser()
{
    return playAids.run.chooser;
}

std::uint32_t levels()
{
    return chooser().content.levels;
}

std::uint8_t markOf(const LevelProgress* p)
{
    if (p && provenUnsolvable(*p))
        return MarkUnsolvable;
    if (!p || p->solves == 0)
        return 0;
    return static_cast<std::uint8_t>(MarkSolved | (hasStar(*p) ? MarkStar : 0) |
                                     (p->fewestMovesWithHint ? MarkHint : 0));
}

std::uint32_t pageSize()
{
    return levelsPerPage(chooser().content);
}

// "Level 123: ", with the level's ID after it when it has one.
std::string cursorLine(std::uint32_t level)
{
    const std::string id = recordLevelId(level);
    const std::string name = "Level " + std::to_string(level) + ": " + (id.empty() ? "" : id + ", ");
    const ChooserContent& content = chooser().content;
    const std::size_t run = chooserRunOf(content, level);
    if (content.marks[run].mark & MarkUnread)
        return name + "wird noch gelesen";
    const LevelProgress* p = chooser().entries[run];
    if (p && provenUnsolvable(*p))
        return name + "nicht lösbar";
    if (!p || p->solves == 0)
        return name + "noch nicht gelöst";
    std::string line = name + "gelöst in " + stepCount(p->fewestMoves, StepsCase::Dative) + " (" +
        formatSolveTime(p->fewestMovesSeconds) + ")";
    if (p->optimum == Optimum::Proven)
        line += ", Optimum " + std::to_string(p->optimumMoves);
    else if (p->optimum == Optimum::AtMost)
        line += ", Optimum höchstens " + std::to_string(p->optimumMoves);
    return line;
}

void moveCursor(std::uint32_t level)
{
    ChooserContent& shown = chooser().content;
    if (levels() == 0)
        return;
    shown.cursor = std::clamp<std::uint32_t>(level, 1, levels());
    shown.cursorLine = cursorLine(shown.cursor);
    gameState.redrawNeeded = true;
}

// Steps clamped to the first and the last level.
void stepCursor(long long step)
{
    const long long to = static_cast<long long>(chooser().content.cursor) + step;
    moveCursor(static_cast<std::uint32_t>(std::clamp<long long>(to, 1, levels())));
}

// The cursor jumps to the number typed so far; a digit that makes a number
// past the last level starts a new one.
void typeDigit(int digit)
{
    std::uint32_t& typedNumber = chooser().typedNumber;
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
    closeOverlay();
    enterLevel(level);
}

// The kinds easiest first, then the daily level with its date.
std::vector<std::string> choiceLabels()
{
    std::vector<std::string> labels;
    const auto key = [&] { return "F" + std::to_string(FirstChoiceKey + static_cast<int>(labels.size())) + " "; };
    for (const LevelKind& kind : levelKinds())
        labels.push_back(key() + kind.name);
    const std::string date = localDate();
    labels.push_back(key() + "Tag " + date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4));
    return labels;
}

// None for a custom kind, which the row does not hold.
int chosenKindIndex()
{
    const KindName chosen = chosenKindName();
    return chosen.tabled ? static_cast<int>(chosen.tabled - levelKinds().data()) : -1;
}

void fillChoices()
{
    ChooserContent& content = chooser().content;
    content.choicesShown = true;
    content.choices = choiceLabels();
    content.chosenChoice = chosenKindIndex();
    gameState.redrawNeeded = true;
}

// Choice index of the row: the chooser goes, so the level is made over the board.
void makeChoice(std::size_t index)
{
    const std::span<const LevelKind> kinds = levelKinds();
    if (index > kinds.size())
        return;
    closeOverlay();
    if (index < kinds.size())
        makeLevelOfKind(kinds[index]);
    else
        makeDailyLevel();
}

bool namedKey(char code)
{
    if (code >= FirstChoiceCode && code <= FirstChoiceCode + static_cast<char>(levelKinds().size())) {
        makeChoice(static_cast<std::size_t>(code - FirstChoiceCode));
        return true;
    }
    switch (code) {
    case functionKey(10):
        openNewLevelPanel();
        return true;
    case LeftKey:
        stepCursor(-1);
        return true;
    case RightKey:
        stepCursor(1);
        return true;
    case UpKey:
        stepCursor(-chooserColumns(chooser().content));
        return true;
    case DownKey:
        stepCursor(chooserColumns(chooser().content));
        return true;
    case PageUpKey:
        stepCursor(-static_cast<long long>(pageSize()));
        return true;
    case PageDownKey:
        stepCursor(pageSize());
        return true;
    case HomeKey:
        moveCursor(1);
        return true;
    case EndKey:
        moveCursor(levels());
        return true;
    default:
        return false;
    }
}

// Adds levels first .. first + records - 1 after those read so far.
void addRun(std::uint32_t first, std::uint32_t records, const LevelProgress* p)
{
    ChooserContent& content = chooser().content;
    std::vector<const LevelProgress*>& entries = chooser().entries;
    ChooserReading& reading = chooser().reading;
    const std::uint8_t mark = markOf(p);
    reading.solved += (mark & MarkSolved) ? records : 0;
    reading.stars += (mark & MarkStar) ? records : 0;
    reading.unsolvable += (mark & MarkUnsolvable) ? records : 0;
    // The cursor does not open on a level that cannot be solved.
    if (reading.firstUnsolved == 0 && !(mark & (MarkSolved | MarkUnsolvable)))
        reading.firstUnsolved = first;
    if (!entries.empty() && entries.back() == p) {
        content.marks.back().count += records;
        return;
    }
    content.marks.push_back({first, records, mark});
    entries.push_back(p);
}

// Levels proven unsolvable are not among those to solve.
std::string summaryLine()
{
    const ChooserReading& reading = chooser().reading;
    std::string done = std::to_string(reading.solved) + " von " + std::to_string(levels() - reading.unsolvable) +
        " gelöst, " + std::to_string(reading.stars) + " davon mit Stern";
    if (reading.unsolvable > 0)
        done += ", " + std::to_string(reading.unsolvable) + " nicht lösbar";
    if (!reading.running)
        return done;
    return done + ", Level 1 bis " + std::to_string(reading.next - 1) + " gelesen";
}

// One step of the reading: the runs read so far grow, the levels not yet
// read stay one run at the end.
void readStep()
{
    ChooserContent& content = chooser().content;
    ChooserReading& reading = chooser().reading;
    if (!content.marks.empty() && (content.marks.back().mark & MarkUnread)) {
        content.marks.pop_back();
        chooser().entries.pop_back();
    }
    const ProgressBook& book = progressBook();
    const OpenLevelFile file = openLevelFile(LevelAccess::Read);
    reading.next = scanLevels(file, reading.board, reading.next, reading.stored, RecordsPerStep,
                              [&](std::uint32_t first, std::uint32_t records, const LevelString& form) {
                                  addRun(first, records, findProgress(book, form));
                                  return false;
                              });
    closeLevelFile(file);
    if (reading.next > reading.stored) {
        reading.running = false;
        // Levels past the file's records have no layout and count as unsolved.
        if (reading.stored < levels())
            addRun(reading.stored + 1, levels() - reading.stored, nullptr);
    } else {
        content.marks.push_back({reading.next, levels() - reading.next + 1, MarkUnread});
        chooser().entries.push_back(nullptr);
    }
    content.summaryLine = summaryLine();
    if (!reading.cursorSettled && reading.firstUnsolved != 0) {
        reading.cursorSettled = true;
        moveCursor(reading.firstUnsolved);
    } else if (levels() != 0) {
        moveCursor(content.cursor);
    }
    gameState.redrawNeeded = true;
}

std::string dailyStateText(const DailyReading& daily)
{
    const std::string days = daily.streak == 1 ? "1 Tag" : std::to_string(daily.streak) + " Tage";
    return std::string(daily.todaySolved ? "gelöst" : "offen") + ", " + days + " in Folge";
}

// One day of the daily level's state: today's level, then each day before
// while its level was solved. A day cut short by input is looked at again.
void dailyStep()
{
    DailyReading& daily = chooser().daily;
    bool cut = false;
    const std::optional<std::string> layout = dailyLevelOf(dateBefore(localDate(), daily.day), cut);
    if (cut)
        return;
    const LevelProgress* p = layout ? findProgress(progressBook(), *layout) : nullptr;
    const bool solved = p && p->solves > 0;
    if (daily.day == 0)
        daily.todaySolved = solved;
    daily.streak += solved ? 1 : 0;
    // No streak is longer than the levels solved.
    daily.running = (solved || daily.day == 0) && daily.streak < progressBook().levels.size();
    ++daily.day;
    if (!daily.running)
        chooser().content.dailyState = dailyStateText(daily);
    gameState.redrawNeeded = true;
}

} // namespace

void openChooser()
{
    // Counted again at each opening, so that levels imported meanwhile show;
    // the wheel keeps the count of start-up.
    const OpenLevelFile file = openLevelFile(LevelAccess::Read);
    const std::uint32_t records = countRecords(file);
    closeLevelFile(file);
    const std::uint32_t count = std::max(gameState.levelCount, records);
    ChooserContent& content = chooser().content;
    content.levels = count;
    content.marks.assign(1, {1, count, MarkUnread});
    chooser().entries.assign(1, nullptr);
    chooser().reading = ChooserReading{.running = true, .next = 1, .stored = records, .board = board};
    content.currentLevel = gameState.currentLevel;
    content.cursor = 0;
    content.cursorLine.clear();
    // With every level solved, the cursor stays on the current one.
    moveCursor(gameState.currentLevel);
    content.summaryLine = summaryLine();
    chooser().typedNumber = 0;
    chooser().daily = {.running = true, .day = 0, .todaySolved = false, .streak = 0};
    content.dailyState.clear();
    fillChoices();
    playAids.frame.overlay = Overlay::Chooser;
    gameState.redrawNeeded = true;
}

bool readChooserStep()
{
    if (!levelChooserShown())
        return false;
    if (chooser().reading.running)
        readStep();
    else if (chooser().daily.running)
        dailyStep();
    else
        return false;
    return true;
}

bool chooserKey(const std::string& key)
{
    const int code = static_cast<unsigned char>(key[0]);
    const bool digit = code >= '0' && code <= '9';
    if (!digit)
        chooser().typedNumber = 0;
    if (digit)
        typeDigit(code - '0');
    else if (code == TabKey)
        closeOverlay();
    else if (code == EnterKey || code == ' ')
        openLevel(chooser().content.cursor);
    else if (code == 'z')
        makeChoice(static_cast<std::size_t>(chosenKindIndex()));
    else if (code == 't')
        makeChoice(levelKinds().size());
    else if (key[0] != NamedKeyPrefix || key.size() < 2 || !namedKey(key[1]))
        return false;
    chooser().reading.cursorSettled = true;
    return true;
}

bool levelChooserShown()
{
    return playAids.frame.overlay == Overlay::Chooser;
}

const ChooserContent& chooserContent()
{
    return chooser().content;
}

void chooserPress(int x, int y)
{
    const ChooserContent& content = chooser().content;
    if (const int choice = chooserChoiceAt(content, x, y); choice >= 0)
        makeChoice(static_cast<std::size_t>(choice));
    else
        openLevel(chooserLevelAt(content, x, y));
}

void chooserWheelStep(bool rolledUp)
{
    chooser().reading.cursorSettled = true;
    stepCursor(rolledUp ? -static_cast<long long>(pageSize()) : pageSize());
}
