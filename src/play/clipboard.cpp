// Copying and pasting levels. What is pasted is checked as a whole before
// anything is stored, and never shown: only the notice says it was refused.
#include "play/clipboard.h"

#include "core/level_string.h"
#include "core/trimmed_text.h"
#include "gfx/graphics_layer.h"
#include "play/giving_way.h"
#include "play/level_entry.h"
#include "view/notice.h"

namespace {

constexpr std::string_view WhiteSpace = " \t\r\n\f\v";
constexpr std::string_view Digits = "0123456789";

// "Level-", a number and ": ", as export begins its line.
std::string_view withoutExportPrefix(std::string_view text)
{
    constexpr std::string_view Prefix = "Level-";
    if (!text.starts_with(Prefix))
        return text;
    const std::string_view rest = text.substr(Prefix.size());
    const auto end = rest.find_first_not_of(Digits);
    if (end == 0 || end == std::string_view::npos || rest.substr(end, 2) != ": ")
        return text;
    return trimmed(rest.substr(end + 2), WhiteSpace);
}

} // namespace

std::optional<LevelString> levelInText(std::string_view text)
{
    const std::string_view level = withoutExportPrefix(trimmed(text, WhiteSpace));
    Board pasted;
    const bool whole = parseLevelString(pasted, level) == 1;
    const LevelString normalForm = formatLevelString(pasted);
    // Only digits, every field present and nothing after the last one.
    if (!whole || normalForm != level)
        return std::nullopt;
    return normalForm;
}

void copyLevel()
{
    offerClipboard(gameState.startLayout);
}

void pasteLevel()
{
    const ClipboardReading reading = readClipboard(clockSeconds() + PasteAnswerLimit);
    if (reading.answer == ClipboardAnswer::GaveWay) {
        noteGaveWay();
        return;
    }
    const std::optional<LevelString> level =
        reading.answer == ClipboardAnswer::Text ? levelInText(reading.text) : std::nullopt;
    if (!level) {
        showNotice(NoticeForm::NoLevel);
        gameState.redrawNeeded = true;
        return;
    }
    addAndEnterLevel(*level);
}
