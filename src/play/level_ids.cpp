// Level IDs by layout, in the play aids' progress, and the file beside it.
#include "play/level_ids.h"

#include "core/board.h"
#include "core/level_string.h"
#include "play/play_aids.h"
#include "store/level_file.h"
#include "store/level_ids.h"

namespace {

LevelIdBook& ids()
{
    return playAids.run.progress.levelIds;
}

} // namespace

void loadLevelIds()
{
    ids().clear();
    // Only an ID whose parsed form formats back to the same text is kept, so that IDs can be
    // compared as plain text, as makeDailyLevel does.
    for (auto& [layout, id] : readLevelIds())
        if (const std::optional<LevelId> parsed = parseLevelId(id); parsed && formatLevelId(*parsed) == id)
            ids().emplace(layout, std::move(id));
}

void keepLevelId(const LevelId& id, std::string_view layout)
{
    // The first ID of a layout stays: another ID that leads to the same layout neither replaces it
    // nor adds a line to the file.
    if (ids().contains(layout))
        return;
    const std::string text = formatLevelId(id);
    ids().emplace(layout, text);
    // A file that takes nothing leaves the ID for this run.
    appendLevelId(text, layout);
}

std::string levelIdOf(std::string_view layout)
{
    const auto found = ids().find(layout);
    return found == ids().end() ? std::string() : found->second;
}

std::string shownLevelId()
{
    return levelIdOf(gameState.startLayout);
}

std::string recordLevelId(std::uint32_t level)
{
    // Spares reading a record at every cursor move in the chooser while no ID is known.
    if (ids().empty())
        return {};
    Board stored;
    if (parseLevelString(stored, readRecordText(level)) != 1)
        return {};
    // Formatted again from the parsed board, so the lookup uses the form that startLayout has too,
    // not the record's raw text.
    return levelIdOf(formatLevelString(stored));
}

std::string idOrLayout(const std::string& layout)
{
    const std::string id = levelIdOf(layout);
    return id.empty() ? layout : id;
}
