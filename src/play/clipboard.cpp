// Copying and pasting levels and their IDs. What is pasted is checked as a
// whole, on a board of its own, before anything is stored, and never shown:
// only the answer says it was refused, and why.
#include "play/clipboard.h"

#include <limits>

#include "core/level_string.h"
#include "core/trimmed_text.h"
#include "gfx/graphics_layer.h"
#include "play/answers.h"
#include "play/giving_way.h"
#include "play/level_entry.h"
#include "play/level_ids.h"
#include "play/level_making.h"
#include "solve/solver.h"

namespace {

constexpr std::string_view WhiteSpace = " \t\r\n\f\v";
constexpr std::string_view Digits = "0123456789";

// "Level-", a number and a colon, as export begins its line.
std::string_view withoutExportLabel(std::string_view text)
{
    constexpr std::string_view Label = "Level-";
    if (!text.starts_with(Label))
        return text;
    const std::string_view rest = text.substr(Label.size());
    const auto end = rest.find_first_not_of(Digits);
    if (end == 0 || end == std::string_view::npos || rest[end] != ':')
        return text;
    return trimmed(rest.substr(end + 1), WhiteSpace);
}

std::string clipboardRefusal(ClipboardAnswer answer)
{
    switch (answer) {
    case ClipboardAnswer::NoOwner:
        return "Die Zwischenablage ist leer";
    case ClipboardAnswer::TooLong:
        return "Zu langer Text für ein Level: nichts eingefügt";
    case ClipboardAnswer::NotText:
        return "Kein Text in der Zwischenablage";
    default:
        return "Die Zwischenablage antwortet nicht";
    }
}

std::string addedAnswer(const AddedLevel& added)
{
    const std::string level = "Level " + std::to_string(added.level);
    return added.status == AddedLevel::Added ? level + " eingefügt" : "Schon vorhanden: " + level;
}

} // namespace

std::optional<LevelString> levelInText(std::string_view text)
{
    const std::string_view level = withoutExportLabel(trimmed(text, WhiteSpace));
    Board pasted;
    // Only digits, every field present and nothing after the last one.
    if (parseLevelString(pasted, level) != 1 || formatLevelString(pasted) != level)
        return std::nullopt;
    return LevelString(level);
}

std::string unplayableLevel(std::string_view normalForm)
{
    Board pasted;
    parseLevelString(pasted, normalForm);
    if (pasted.columnCount == 0)
        return "Level ohne Säule: nichts eingefügt";
    SolveLimits budget;
    budget.maxStates = PasteProofStates;
    budget.maxSeconds = std::numeric_limits<double>::infinity();
    if (solveBoard(pasted, budget).status == SolveStatus::Unsolvable)
        return "Level nicht lösbar: nichts eingefügt";
    return {};
}

void copyLevel()
{
    copyLayout(gameState.startLayout);
}

void copyLayout(const std::string& layout)
{
    offerClipboard(layout);
    showAnswer("Level als Text kopiert");
}

void pasteLevel()
{
    const ClipboardReading reading = readClipboard(clockSeconds() + PasteAnswerLimit);
    if (reading.answer == ClipboardAnswer::GaveWay) {
        noteGaveWay();
        return;
    }
    if (reading.answer != ClipboardAnswer::Text) {
        showAnswer(clipboardRefusal(reading.answer));
        return;
    }
    if (const std::optional<LevelString> level = levelInText(reading.text)) {
        if (const std::string refusal = unplayableLevel(*level); !refusal.empty()) {
            showAnswer(refusal);
            return;
        }
        const AddedLevel added = addAndEnterLevel(*level);
        if (added.status != AddedLevel::Failed)
            showAnswer(addedAnswer(added));
        return;
    }
    const std::optional<LevelId> id = parseLevelId(trimmed(reading.text, WhiteSpace));
    if (!id) {
        showAnswer("Kein Level in der Zwischenablage");
        return;
    }
    // Making the level answers for itself: its ID, or why it was not made.
    makeAndEnterLevelOfId(*id);
}

void copyLevelId()
{
    copyIdOf(gameState.startLayout);
}

void copyIdOf(const std::string& layout)
{
    const std::string id = idOrLayout(layout);
    offerClipboard(id);
    showAnswer(id == layout ? "Level als Text kopiert" : "ID kopiert: " + id);
}
